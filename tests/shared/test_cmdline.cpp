/*
 * Checks how command lines written for the Windows interpreter are taken apart and run without a
 * shell. ParseCmdText turns the text into arguments, redirections and flags, or into an error
 * message. CmdToProcessSpec then resolves the program and the log file against an executable
 * folder and a working folder, and RunAndWait starts the result. The first two tests only parse;
 * the last one takes a text through all three steps and reads what the child wrote.
 */
#include "shared/cmdline.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using nivor::ParseCmdText;

namespace {

// One row of the parse table. The constructor's defaults let a row name only what it expects
// beyond the arguments; whatever it leaves out is expected empty or false, so a stray redirection
// or flag fails too.
struct Case {
    Case(std::string t, std::vector<std::string> a, std::string i = "", std::string o = "", std::string e = "",
         bool m = false, bool k = false, bool ap = false)
        : text(std::move(t)), argv(std::move(a)), in(std::move(i)), out(std::move(o)), err(std::move(e)), merge(m),
          keep(k), append(ap)
    {
    }
    std::string text;
    std::vector<std::string> argv;
    std::string in, out, err;
    bool merge, keep, append;
};

} // namespace

TEST(CmdLine, CommandTextsBecomeArgumentsAndRedirections)
{
    const std::string X = "/x/bin";
    // Backslashes and .exe are expected unchanged, as parsing does not translate paths. A
    // redirection sign ends a word even without a blank before it, so arg>out.txt gives arg and a
    // file, and a 1 or 2 right before the sign picks stdout or stderr. A pair of quotes alone is
    // an empty argument, while quotes inside a word vanish and join its pieces.
    const Case cases[] = {
        {"cmd.exe /C \"pest.exe main.pst > NIVOR2.LOG 2>&1\"", {"pest.exe", "main.pst"}, "", "NIVOR2.LOG", "", true},
        // The runner's close switch with the engine: three quotes, the last open.
        {" /C\" \"" + X + "\\DIRIRirudazu.exe\"", {X + "\\DIRIRirudazu.exe"}},
        {" /C\" \"" + X + "\\pest\\PARREP\" \".\\pest\\case3.par\" \".\\pest\\main.pst\" \".\\pest\\case.pst\"\"",
         {X + "\\pest\\PARREP", ".\\pest\\case3.par", ".\\pest\\main.pst", ".\\pest\\case.pst"}},
        {" /C\" \"" + X + "\\pest\\pest\" \".\\pest\\case\" /i < \".\\pest\\pestIn.txt\"\"",
         {X + "\\pest\\pest", ".\\pest\\case", "/i"}, ".\\pest\\pestIn.txt"},
        {" /K\" \"" + X + "\\pest\\pest\" \".\\pest\\main\"\"", {X + "\\pest\\pest", ".\\pest\\main"},
         "", "", "", false, true},
        {" /C\" \"" + X + "\\pest\\pestchek\" pest\\main.pst > pest\\pstchk.txt\"",
         {X + "\\pest\\pestchek", "pest\\main.pst"}, "", "pest\\pstchk.txt"},
        {" /C\" \"" + X + "\\pest\\PWTADJ2\" pest\\main.pst pest\\main2.pst g 2\"",
         {X + "\\pest\\PWTADJ2", "pest\\main.pst", "pest\\main2.pst", "g", "2"}},
        {" /C \"\"" + X + "\\pest\\RUNLHS\" DistInput\\lhslayer.dat\"", {X + "\\pest\\RUNLHS", "DistInput\\lhslayer.dat"}},
        {" /C \"\"" + X + "\\DIRIRirudazu.exe\" > NIVOR2.LOG 2>&1\"", {X + "\\DIRIRirudazu.exe"}, "", "NIVOR2.LOG", "", true},
        {" /C \"\"" + X + "\\pest\\TEMPCHEK\" \"Par2Par.tpl\" \"Par2Par.in\" \"layercase3.par\"\"",
         {X + "\\pest\\TEMPCHEK", "Par2Par.tpl", "Par2Par.in", "layercase3.par"}},
        {" /C \"\"" + X + "\\NIVOR2_PEST_RUN.BAT\" \"/p/My Proj\\A&B\\pest\\pestargs2.txt\"\"",
         {X + "\\NIVOR2_PEST_RUN.BAT", "/p/My Proj\\A&B\\pest\\pestargs2.txt"}},
        // Scenario names hold shell characters: they stay literal, quoted or not.
        {" /C \"\"" + X + "\\pest\\pest\" \".\\pest\\a$b;c&d%e%(f)\"\"", {X + "\\pest\\pest", ".\\pest\\a$b;c&d%e%(f)"}},
        {"/C \"prog a&b $x;y %PATH% (z) a|b ^c\"", {"prog", "a&b", "$x;y", "%PATH%", "(z)", "a|b", "^c"}},
        // One quoted program with blanks keeps its quotes, as the interpreter does.
        {"/C \"/opt/my prog/x\"", {"/opt/my prog/x"}},
        {"/c prog >>run.log 2> err.txt", {"prog"}, "", "run.log", "err.txt", false, false, true},
        {"/C prog arg>out.txt <in.txt", {"prog", "arg"}, "in.txt", "out.txt"},
        {"prog \"\" \"a \"\"b\"", {"prog", "", "a b"}},
        {"CMD /C \"prog\" 1> o.txt", {"prog"}, "", "o.txt"},
    };
    for (const Case& c : cases) {
        const nivor::CmdParseResult r = ParseCmdText(c.text);
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
        EXPECT_EQ(r.command.argv, c.argv) << c.text;
        EXPECT_EQ(r.command.stdinFile, c.in) << c.text;
        EXPECT_EQ(r.command.stdoutFile, c.out) << c.text;
        EXPECT_EQ(r.command.stderrFile, c.err) << c.text;
        EXPECT_EQ(r.command.stderrToStdout, c.merge) << c.text;
        EXPECT_EQ(r.command.keepWindow, c.keep) << c.text;
        EXPECT_EQ(r.command.stdoutAppend, c.append) << c.text;
    }
}

TEST(CmdLine, BadTextsAreRefusedWithAMessage)
{
    // In turn: no text, a switch without a command, an empty quoted command, a redirection without
    // a file, one with an empty name, and a merge into a descriptor other than 1.
    for (const std::string text : {"", "cmd.exe /C", "/C \"\"", "/C prog >", "/C prog < \"\"", "/C prog 2>&3"}) {
        const nivor::CmdParseResult r = ParseCmdText(text);
        EXPECT_FALSE(r.ok) << text;
        // The message has to quote the whole text as given, so that the reader can tell which
        // command was refused.
        EXPECT_NE(r.error.find("\"" + text + "\""), std::string::npos) << r.error;
    }
}

TEST(CmdLine, ParsedCommandRunsWithoutAShell)
{
    // An executable directory holding the "engine" (our test child), and a
    // case folder whose log already exists in another spelling.
    TempDir exe, work;
    // The copy has no .exe although the command below names one, so the program has to be found
    // without its suffix.
    fs::copy_file(NIVOR_CHILDPROG, exe.file("DIRIRirudazu"));
    work.write("nivor2.log", "old");
    // The child writes the --err text to stderr without a line end, then each argument after
    // --args to stdout on a line of its own. With 2>&1 both reach the same log in that order.
    const std::string text = " /C \"\"" + exe.path() + "\\DIRIRirudazu.exe\" --err \"a$b;c&d%e%(f)\" " +
                             "--args \"x y\" .\\pest\\m.pst > NIVOR2.LOG 2>&1\"";
    const nivor::CmdParseResult parsed = ParseCmdText(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const nivor::ProcessSpec spec = nivor::CmdToProcessSpec(parsed.command, exe.path(), work.path());
    EXPECT_EQ(spec.program, exe.file("DIRIRirudazu"));
    // NIVOR2.LOG must resolve to the file already there in lower case rather than to a second one
    // beside it.
    EXPECT_EQ(spec.outFile, work.file("nivor2.log"));
    const nivor::RunResult r = nivor::RunAndWait(spec, 10000);
    ASSERT_TRUE(r.ok()) << r.message;
    // The exact match also shows that > replaced the old content, that the blank in "x y" did not
    // split the argument, and that the backslashes of the path became slashes on the way to the
    // child.
    EXPECT_EQ(work.read("nivor2.log"), "a$b;c&d%e%(f)x y\n./pest/m.pst\n");
    // Where file names ignore case, both spellings exist and are one file, which is fine; only a
    // separate second log fails.
    EXPECT_FALSE(fs::exists(work.file("NIVOR2.LOG")) && !fs::equivalent(work.file("NIVOR2.LOG"), work.file("nivor2.log")));
}
