// A project calibration run end to end through the suite stand-ins: two scenarios the engine
// stand-in runs, joined by the write step, PEST over both copies through the project model-run
// program, with and without weight balancing.

#include "estimation/pestrunner.h"
#include "estimation/projectpestrunfolder.h"
#include "estimation/projectpestwrite.h"

#include "shared/checkednumbers.h"
#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/words.h"
#include "standins/pest/pestcontrol.h"
#include "standins/pest/pestfiles.h"
#include "standins/pest/pesttools.h"
#include "tests/standins/scenariofixture.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// The text between the @ signs is the marker searched for in COMP2EXP.OUT. From there l4 goes four
// lines on, the eight w's step from column to column, and the number reached becomes soilwat_1;
// each l1 takes the following line for the next observation.
const char* kIns = "pif @\n@COMPARED CONCENTRATION OF SWC@\nl4 w w w w w w w w !soilwat_1!\n"
                   "l1 w w w w w w w w !soilwat_2!\nl1 w w w w w w w w !soilwat_3!\n";

// The result of the read is not looked at here, so callers notice a failed read only through what
// they search for or compare in the text.
std::string readFile(const std::string& path)
{
    std::string s;
    nivor::ReadFileBytes(path, s);
    return s;
}

// Finds the marker, then the first "(ie phi)" behind it, and parses the number after the next
// equals sign, so the same label can be read for different sections of one record. A marker or
// label that is not found gives -1, which no sum of squares can be.
double phiAfter(const std::string& rec, const char* marker)
{
    const std::size_t at = rec.find(marker);
    const std::size_t line = rec.find("(ie phi)", at == std::string::npos ? 0 : at);
    double phi = -1;
    if (at != std::string::npos && line != std::string::npos)
        ParseLeadingDouble(rec.substr(rec.find('=', line) + 1), phi);
    return phi;
}

// A project whose two scenarios move one soil number of "nivor.dat" through par2par; the
// observations are what x = 0.62 gives, the files start from 0.47.
class ProjectPestRun : public ::testing::Test {
protected:
    // A fatal check in addScenario leaves only that function, so the loop still goes on to the
    // next name; googletest then skips the test body because SetUp recorded a fatal failure.
    void SetUp() override
    {
        // Blanks, a dollar sign, a semicolon and parentheses in the folder name would break any
        // path that reached a shell unquoted.
        m_project = m_root.file("Proj $x;y (1)");
        m_runner.SetExecutableDir(NIVOR_BIN_DIR);
        for (const char* name : {"Field A", "Field B"})
            addScenario(name);
    }

    void write(const std::string& dir, const std::string& rel, const std::string& text)
    {
        // rel may lead into a subfolder, as pest/main.ins does, and that folder has to exist
        // before the file can be written.
        nivor::MakeDirectory(nivor::PathFolder(nivor::JoinPath(dir, rel)));
        nivor::WriteFileAtomic(nivor::JoinPath(dir, rel), text);
    }

    // `calib`: the calibration folder as a scenario made on Windows may spell it.
    void addScenario(const std::string& name, const std::string& calib = "pest")
    {
        const std::string dir = nivor::JoinPath(m_project, name);
        nivor::MakeDirectory(dir);
        FixtureOptions o;
        o.beginYear = 2021;
        o.days = 300;
        WriteScenarioInputs(dir, o);
        // The scenarios share one Meteorology folder at project level. The first call moves its
        // met folder there; later calls find it in place and delete their own, since a rename onto
        // a filled folder would fail.
        const std::string met = nivor::JoinPath(m_project, "Meteorology");
        if (nivor::PathExists(met))
            nivor::DeleteFolderTree(nivor::JoinPath(dir, "met"));
        else
            fs::rename(nivor::JoinPath(dir, "met"), met);
        std::string ip = readFile(nivor::JoinPath(dir, "ipnames.dat"));
        // The length dir.size() + 4 covers the folder and "/met". The search starts from the top
        // after each replacement and still ends, because the new path does not contain the text
        // searched for.
        for (std::size_t p; (p = ip.find(dir + "/met")) != std::string::npos;)
            ip.replace(p, dir.size() + 4, met);
        write(dir, "ipnames.dat", ip);
        CMastero control{};
        control.breakthroughNode = 1;
        WriteControlFile(dir, control);
        write(dir, "expdata.dat", readFile(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize/expdata.dat"));
        write(dir, "Scenario.qvp", name + "\nx\n0\n0\n1   0\n");
        // The true file, the starting file and the template all come from this one layout and
        // differ only in the fourth number of the soil line, so a filled template matches the
        // hand-written file in everything else.
        const auto nivorDat = [](const std::string& x) {
            return "= site\n1.0  300.0  0.0  0.69  0.0\n= soil\n0  2.65  1.4  " + x + "  0.4  0.4  0.2\n";
        };
        write(dir, "NIVOR.DAT", nivorDat("0.62"));
        // The engine has to run while NIVOR.DAT still holds 0.62, and its output has to be read
        // into truth before 0.47 is written below. With the order turned round, the observations
        // would fit the starting value and the estimation would have nothing to lower.
        ASSERT_EQ(RunStandinEngine(dir).status.code, 0);
        std::map<std::string, double> truth;
        ASSERT_TRUE(nivor::pest::ReadByInstructions(kIns, "main.ins", readFile(nivor::JoinPath(dir, "COMP2EXP.OUT")),
                                                    "COMP2EXP.OUT", truth).ok);
        write(dir, "NIVOR.DAT", nivorDat("0.47"));
        // The value travels in two steps: PEST puts x into par2par.tpl to make par2par.in, and
        // that file tells par2par to fill qvdat.tpl and write NIVOR.DAT. The blanks between the @
        // signs are part of the field and set the room for the number.
        write(dir, calib + "/qvdat.tpl", "ptf @\n" + nivorDat("@x      @"));
        write(dir, calib + "/par2par.tpl", "ptf @\n* parameter data\nx = @x    @\n* template and model input data\n"
                                       "\"./" + calib + "/qvdat.tpl\"    \"./NIVOR.DAT\"\n");
        write(dir, calib + "/par2par.in", "* parameter data\nx = 0.47\n* template and model input data\n"
                                      "\"./" + calib + "/qvdat.tpl\"    \"./NIVOR.DAT\"\n");
        write(dir, calib + "/main.ins", kIns);
        std::string obs;
        // Each line holds name, value, weight and group. The weights are 10, 20 and 30, so the
        // second line reads soilwat_2, its value, 20, soilwat.
        for (int k = 1; k <= 3; ++k) {
            const std::string n = "soilwat_" + std::to_string(k);
            obs += n + " " + nivor::pest::FormatNumber(truth[n]) + " " + std::to_string(10 * k) + " soilwat\n";
        }
        // The counts in "1 3 1 0 1" have to agree with the sections below: one parameter, three
        // observations, one parameter group, no prior information and one observation group. The
        // bounds 0.05 and 0.95 enclose both the start 0.47 and the true 0.62.
        write(dir, calib + "/main.pst",
              "pcf\n* control data\nrestart estimation\n1 3 1 0 1\n1 1 single point\t1\t0\t0\n"
              "10 -3.0  0.3  0.03 10 0 lamforgive derforgive\n5 5   .001\n0.1 1\n3 0.01 3 3   .01   3 \n1   1   1\n"
              "* parameter groups\ng relative\t0.01\t0.001\tswitch\t2\tparabolic\n"
              "* parameter data\nx none factor 0.47 0.05 0.95 g 1 0 1\n"
              "* observation groups\nsoilwat\n* observation data\n" + obs +
              "* model command line\n./pest/runmodel.sh\n"
              "* model input/output\n./" + calib + "/par2par.tpl     ./" + calib + "/par2par.in\n./" + calib +
                  "/main.ins    ./COMP2EXP.OUT\n"
              "* prior information\n");
    }

    std::string folder() const { return nivor::ProjectPestFolder(m_project); }

    TempDir m_root;
    std::string m_project;
    CPestRunner m_runner;
};

} // namespace

TEST_F(ProjectPestRun, OneRunOverBothScenariosLowersTheJointPhi)
{
    nivor::CProjectPestWriter writer(m_project, NIVOR_BIN_DIR);
    // OnWrite returns its error text, so an empty string means that the joined files were written.
    ASSERT_EQ(writer.OnWrite({"Field A", "Field B"}, false), "");
    const std::string list = readFile(nivor::JoinPath(folder(), "Field_A/ipnames.dat"));
    // The suite works in a folder of the run's own beside the folder, and
    // the engine on the run's copies: the folder gets the results.
    const nivor::ProjectPestRun r = nivor::RunProjectPest(writer, m_runner, false, false);
    ASSERT_TRUE(r.report.ok) << r.report.message;
    const std::string rec = readFile(nivor::JoinPath(folder(), "pest/main.rec"));
    // Phi has to fall to less than a tenth: an initial 50 would have to end below 5.
    EXPECT_LT(phiAfter(rec, "OPTIMISATION RESULTS"), phiAfter(rec, "INITIAL CONDITIONS") / 10) << rec;
    // Six observations, both copies run with the estimate; the scenarios themselves untouched.
    EXPECT_NE(rec.find("sw_s2_3"), std::string::npos);
    for (const char* name : {"Field A", "Field B"}) {
        std::string copy = name;
        // Index 5 is the blank in "Field A" and "Field B", which the writer turns into an
        // underscore in the names of the copies.
        copy[5] = '_';
        EXPECT_NE(readFile(nivor::JoinPath(folder(), copy + "/NIVOR.DAT")).find("0.6"), std::string::npos);
        EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(folder(), copy + "/COMP2EXP.OUT")));
        EXPECT_NE(readFile(nivor::JoinPath(m_project, std::string(name) + "/NIVOR.DAT")).find("0.47"), std::string::npos);
    }
    EXPECT_EQ(readFile(nivor::JoinPath(folder(), "Field_A/ipnames.dat")), list);
    EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(folder(), "pest/main.par")));
    EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(folder(), "pest/pestcheck.txt")));
    // With position 0, rfind looks only at the start of the name, so this fails for an entry that
    // begins with the prefix of a run folder, meaning one was left behind.
    for (const std::string& name : nivor::FindFilesToList(m_project, ".*", nivor::FindKind::Both))
        EXPECT_NE(name.rfind(".~ProjectPEST.run.", 0), 0u) << name;

    // With the weights balanced first in the run's folder: the balanced
    // control file comes with the run's files, its NOPTMAX as it was.
    const std::string pst = nivor::JoinPath(folder(), "pest/main.pst");
    const std::string unbalanced = readFile(pst);
    const nivor::ProjectPestRun balanced = nivor::RunProjectPest(writer, m_runner, true, false);
    ASSERT_TRUE(balanced.report.ok) << balanced.report.message;
    EXPECT_NE(readFile(pst), unbalanced);
    // Index 8 is the ninth line of the control file, "3 0.01 3 3 ..." in the scenarios' own files,
    // whose first number is NOPTMAX.
    EXPECT_EQ(nivor::SplitLines(readFile(pst))[8], nivor::SplitLines(unbalanced)[8]);
}

// The example's scenario name holds a blank, and its calibration folder is
// spelt "PEST" as a scenario made on Windows has it. The suite parts a
// control file's lines at blanks, quoted or not: the joined file names the
// copies by names without blanks and every file in its own "pest" folder,
// and the calibration runs through.
TEST_F(ProjectPestRun, AScenarioNameWithABlankAndAnUpperCaseCalibrationFolderRunThrough)
{
    addScenario("Loam Maize", "PEST");
    nivor::CProjectPestWriter writer(m_project, NIVOR_BIN_DIR);
    ASSERT_EQ(writer.OnWrite({"Loam Maize", "Field B"}, false), "");
    std::string message;
    // The model-run program takes its scenario names from pestargs.txt, so this file has to be
    // there before PEST is started directly further down.
    ASSERT_TRUE(writer.WritePestArgs(message)) << message;
    EXPECT_EQ(readFile(nivor::JoinPath(folder(), "pest/pestargs.txt")), "\"Loam_Maize\"\n\"Field_B\"\n");
    const std::string pst = readFile(nivor::JoinPath(folder(), "pest/main.pst"));
    const std::vector<std::string> lines = nivor::SplitLines(pst);
    const auto io = std::find(lines.begin(), lines.end(), "* model input/output");
    ASSERT_NE(io, lines.end()) << pst;
    // Walks the section up to the next line that starts with an asterisk. Two words but no blank
    // on a line means that a tab parts the names and neither name holds a blank.
    for (auto l = io + 1; l != lines.end() && l->rfind("*", 0) != 0; ++l) {
        EXPECT_EQ(SplitWords(*l).size(), 2u) << *l;
        EXPECT_EQ(l->find(' '), std::string::npos) << *l;
        EXPECT_EQ(l->find("PEST/"), std::string::npos) << *l;
    }
    EXPECT_NE(pst.find("./pest/par2par.tpl\t./pest/par2par.in\n"), std::string::npos) << pst;
    EXPECT_NE(pst.find("\"./Loam_Maize/COMP2EXP.OUT\""), std::string::npos) << pst;
    EXPECT_EQ(readFile(nivor::JoinPath(folder(), "pest/par2par.in")).find("PEST"), std::string::npos);
    // The S1 prefix marks the template of the first scenario in the list. Both scenarios bring a
    // qvdat.tpl into the one pest folder, where equal names would collide.
    EXPECT_NE(readFile(nivor::JoinPath(folder(), "pest/par2par.in")).find("./pest/S1qvdat.tpl\t\"./Loam_Maize/NIVOR.DAT\""),
              std::string::npos);

    const nivor::PestRunReport r = m_runner.RunPestNoCheck(1, "main", false, folder(), -1, false);
    ASSERT_TRUE(r.ok) << r.message;
    const std::string rec = readFile(nivor::JoinPath(folder(), "pest/main.rec"));
    EXPECT_LT(phiAfter(rec, "OPTIMISATION RESULTS"), phiAfter(rec, "INITIAL CONDITIONS") / 10) << rec;
    EXPECT_NE(readFile(nivor::JoinPath(folder(), "Loam_Maize/NIVOR.DAT")).find("0.6"), std::string::npos);

    // The suite stand-in refuses a name with a blank as the suite does.
    std::string blank = pst;
    // 25 is the length of "./Loam_Maize/COMP2EXP.OUT", so only the underscore changes. The quotes
    // around the name stay, and the line still falls into three words instead of two.
    blank.replace(blank.find("./Loam_Maize/COMP2EXP.OUT"), 25, "./Loam Maize/COMP2EXP.OUT");
    nivor::WriteFileAtomic(nivor::JoinPath(folder(), "pest/main.pst"), blank);
    nivor::ProcessSpec spec;
    spec.program = nivor::JoinPath(NIVOR_BIN_DIR, "pest/pest");
    spec.args = {"./pest/main.pst"};
    spec.workDir = folder();
    spec.out = nivor::StreamTarget::Pipe;
    // The error stream joins the piped output, so the refusal is found whichever stream carries
    // it.
    spec.err = nivor::StreamTarget::Stdout;
    const nivor::RunResult run = nivor::RunAndWait(spec);
    ASSERT_TRUE(run.started) << run.message;
    EXPECT_NE(run.status.code, 0);
    EXPECT_NE(run.output.find("wrong number of tokens"), std::string::npos) << run.output;
}

TEST_F(ProjectPestRun, BalancedWeightsAreTakenAndNoptmaxRestored)
{
    nivor::CProjectPestWriter writer(m_project, NIVOR_BIN_DIR);
    ASSERT_EQ(writer.OnWrite({"Field A", "Field B"}, false), "");
    std::string message;
    ASSERT_TRUE(writer.WritePestArgs(message)) << message;
    const std::string pst = nivor::JoinPath(folder(), "pest/main.pst");
    const std::string before = readFile(pst);
    // A file of an earlier balancing must not pass for this one's.
    nivor::WriteFileAtomic(nivor::JoinPath(folder(), "pest/newweights.pst"), "stale\n");
    const nivor::PestRunReport r = writer.BalanceWeights(m_runner);
    ASSERT_TRUE(r.ok) << r.message;
    const std::string after = readFile(pst);
    EXPECT_NE(after, before);
    // The first word of this line is NOPTMAX, 3 as addScenario wrote it; the next check compares
    // the whole line with its state before balancing.
    EXPECT_EQ(SplitWords(nivor::SplitLines(after)[8])[0], "3");
    EXPECT_EQ(nivor::SplitLines(after)[8], nivor::SplitLines(before)[8]);

    // PWTADJ1 failing: the control file keeps its weights and its NOPTMAX.
    nivor::WriteFileAtomic(nivor::JoinPath(folder(), "pest/main.res"), "");
    const std::string kept = readFile(pst);
    // This launcher starts no process and writes no files. It reports each tool as started and
    // ended normally, with exit code 1 for PWTADJ1 alone, so balancing gets past the other tools
    // and fails at that step.
    CPestRunner::SetLauncher([](const nivor::ProcessSpec& s, const nivor::ToolStart&) {
        nivor::RunResult res;
        res.started = true;
        res.status.exited = true;
        res.status.code = nivor::PathName(s.program) == "PWTADJ1" ? 1 : 0;
        return res;
    });
    const nivor::PestRunReport failed = writer.BalanceWeights(m_runner);
    // The launcher is set on the class, not on m_runner, and would otherwise stay in force for
    // later tests. It is cleared before the checks.
    CPestRunner::SetLauncher({});
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(readFile(pst), kept);
}

TEST(ProjectPestRunProgram, ScenarioNamesAreTakenAsData)
{
    // An empty name stands for a refused line. Accepted names stand in quotes, with leading blanks
    // and a trailing carriage return allowed and a dollar sign kept as it is; separators, "..", a
    // missing pair of quotes and an empty name are refused.
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"\"Field A\"", "Field A"}, {"  \"Field $x\"\r", "Field $x"}, {"\"../Field A\"", ""}, {"\"a/b\"", ""},
        {"\"a\\b\"", ""},           {"\"..\"", ""},                   {"Field A", ""},       {"\"\"", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(nivor::pest::ProjectRunScenarioName(c.line, error), c.name) << c.line;
        // An error text has to come exactly with an empty name: "a/b" must give one, "Field A"
        // none. The std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(error.empty(), std::string(c.name) != "") << c.line;
    }
    // The program refuses such a file and runs nothing.
    TempDir dir;
    dir.write("pest/pestargs.txt", "\"../outside\"\n");
    nivor::ProcessSpec spec;
    spec.program = std::string(NIVOR_BIN_DIR) + "/NIVOR2_PROJPEST_RUN";
    spec.args = {"./pest/pestargs.txt"};
    spec.workDir = dir.path();
    spec.err = nivor::StreamTarget::Null;
    const nivor::RunResult r = nivor::RunAndWait(spec);
    EXPECT_EQ(r.status.code, 1);
}
