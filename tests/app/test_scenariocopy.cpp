/*
 * Checks how a scenario folder is copied, how the paths inside the copy are rewritten, and how
 * unfinished copies are cleared away. The tests build small folder trees in temporary directories,
 * call the copying code and compare the resulting file names and contents. RetargetScenarioFiles
 * works on files that already lie in the target folder, so copying comes first and retargeting
 * second. CopyScenarioFromProject does both in one call and reports what it left out as notes.
 */
#include "app/scenariocopy.h"

#include "app/ipnames.h"
#include "shared/fileio.h"
#include "shared/paths.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace nivor;

namespace {

// Lists plain files at the top level only. The names are sorted because directory_iterator gives
// no fixed order; the sort is by byte, so "Scenario.qvp" comes before "b.qvq".
std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file())
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the lines without their line ends, so a CRLF list can be compared with plain strings.
std::vector<std::string> lines(const std::string& path)
{
    std::vector<std::string> out;
    ReadTextLines(path, out);
    return out;
}

// A run-file list as a scenario "Field" of project root writes it.
std::string ipnamesOf(const std::string& root, const std::string& name)
{
    // The weather files and the analysis folder lie beside the scenario folder under root, not
    // inside it. Retargeting therefore has to handle two kinds of path: those in the scenario and
    // those in the project around it.
    IpnamesInput in;
    in.scenarioDir = root + "/" + name;
    in.analysisDir = root + "/Analysis";
    in.dailyWeatherPath = root + "/Meteorology/site.met";
    in.breakpointRainPath = root + "/Meteorology/site.brk";
    in.snowPath = root + "/Meteorology/site.sno";
    return IpnamesText(in);
}

} // namespace

TEST(ScenarioCopy, CopyScenarioFilesTakesTheScenarioPatternsOnly)
{
    TempDir src, dst;
    // Each file holds its own name as its content, so a later read can tell whether the right file
    // was copied.
    for (const char* f : {"Scenario.qvp", "state.bin", "comp2exp.out", "dssat.qvx", "b.qvq", "ipnames.dat",
                          "x.backup", "y.cul", "qvzzzz.000", "qvzzzz.004", "out.03A", "t.ss2", "expdssat.1",
                          "NIVOR2.LOG", "foo.OUT", "keep.txt", "cntrl.tmp"})
        src.write(f, f);
    src.write("pest/case1.pst", "p");
    ASSERT_TRUE(CopyScenarioFiles(src.path(), dst.path()).ok);
    // Of the 17 names 13 are taken; NIVOR2.LOG, foo.OUT, keep.txt and cntrl.tmp stay behind.
    // comp2exp.out goes along although foo.OUT does not.
    EXPECT_EQ(filesIn(dst.path()),
              (std::vector<std::string>{"Scenario.qvp", "b.qvq", "comp2exp.out", "dssat.qvx", "expdssat.1",
                                        "ipnames.dat", "out.03A", "qvzzzz.000", "qvzzzz.004", "state.bin", "t.ss2",
                                        "x.backup", "y.cul"}));
    EXPECT_EQ(dst.read("qvzzzz.004"), "qvzzzz.004");

    TempDir stores;
    ASSERT_TRUE(CopyStoreFiles(src.path(), stores.path()).ok);
    EXPECT_EQ(filesIn(stores.path()), (std::vector<std::string>{"qvzzzz.000", "qvzzzz.004"}));
}

TEST(ScenarioCopy, PestAndDistInputFolders)
{
    TempDir src, dst;
    for (const char* f : {"pest/cov.mat", "pest/pstchk.txt", "pest/case1.pst", "pest/main.rec", "pest/a.in",
                          "pest/b.tpl", "pest/params.unc", "pest/other.log", "DistInput/x.in", "DistInput/y.tpl",
                          "DistInput/z.out"})
        src.write(f, f);
    // Both calls take the scenario folders, not the subfolders, and make "pest" and "DistInput" in
    // the target themselves.
    ASSERT_TRUE(CopyPestFiles(src.path(), dst.path()).ok);
    ASSERT_TRUE(CopyDistInputDir(src.path(), dst.path()).ok);
    // other.log is the one pest file left behind, and z.out the one left in DistInput.
    EXPECT_EQ(filesIn(dst.file("pest")), (std::vector<std::string>{"a.in", "b.tpl", "case1.pst", "cov.mat",
                                                                    "main.rec", "params.unc", "pstchk.txt"}));
    EXPECT_EQ(filesIn(dst.file("DistInput")), (std::vector<std::string>{"x.in", "y.tpl"}));
}

TEST(ScenarioCopy, RetargetPointsTheListIntoTheCopy)
{
    TempDir oldRoot, newRoot;
    const std::string target = newRoot.file("Field B");
    // The list starts out in the state a plain copy leaves it in: it lies in the new folder but
    // its paths still point into the old project.
    newRoot.write("Field B/ipnames.dat", ipnamesOf(oldRoot.path(), "Field"));
    // A Windows-spelled line is read with either separator.
    std::vector<std::string> l = lines(newRoot.file("Field B/ipnames.dat"));
    l[5] = "C:\\Old\\Field\\plgen.dat";
    WriteFileAtomic(newRoot.file("Field B/ipnames.dat"), JoinLines(l, LineEnd::CRLF));

    // The third argument is the new scenario name; it becomes the analysis file's name, as in
    // "Field B.ana" below.
    ASSERT_TRUE(RetargetScenarioFiles(oldRoot.file("Field"), target, "Field B").ok);
    const std::vector<std::string> out = lines(newRoot.file("Field B/ipnames.dat"));
    ASSERT_EQ(out.size(), 36u);
    const std::string p = newRoot.path();
    EXPECT_EQ(out[0], p + "/Field B/cntrl.dat");
    EXPECT_EQ(out[1], p + "/Field B/nivor.dat");
    // The weather path moves to the Meteorology folder of the new project, the one that holds the
    // target folder, and keeps only its file name from the old path.
    EXPECT_EQ(out[2], p + "/Meteorology/site.met");
    EXPECT_EQ(out[3], p + "/Meteorology/site.brk");
    EXPECT_EQ(out[4], p + "/Field B/qvinit.dat");
    // The line "C:\Old\Field\plgen.dat" does not start with the old folder given in the call, yet
    // it is retargeted too: its file name is kept and the new folder put before it.
    EXPECT_EQ(out[5], p + "/Field B/plgen.dat");
    EXPECT_EQ(out[6], p + "/Meteorology/site.sno");
    EXPECT_EQ(out[7], p + "/Analysis/Field B.ana");
    // This line holds dates, not a path, and must not be turned into one.
    EXPECT_EQ(out[8], "1  1  2000  31  12  2000");
    EXPECT_NE(newRoot.read("Field B/ipnames.dat").find("\r\n"), std::string::npos);
}

TEST(ScenarioCopy, RetargetLeavesAMissingListAbsentAndFixesControlFiles)
{
    TempDir root;
    // The old folder in this block, /OLD/FIELD/, is not the one passed to the call. The line is
    // thus replaced for its place in the block and not for its value, while the database path
    // above it stays.
    root.write("Copy/dssat.qvx", "HEADER\r\n====\r\n= DATABASE FILE LOCATIONS\r\n====\r\n/DB/DSSAT/\r\n/OLD/FIELD/\r\n29\r\n");
    root.write("Copy/other.qvx", "no block here\n");
    ASSERT_TRUE(RetargetScenarioFiles("/elsewhere/Field", root.file("Copy"), "Copy").ok);
    // A missing list is no error, and none is made up for the copy.
    EXPECT_FALSE(fs::exists(root.file("Copy/ipnames.dat")));
    EXPECT_EQ(root.read("Copy/dssat.qvx"), "HEADER\r\n====\r\n= DATABASE FILE LOCATIONS\r\n====\r\n/DB/DSSAT/\r\n" +
                                               root.path() + "/Copy/\r\n29\r\n");
    // A .qvx file without the block keeps its bytes, down to the bare LF.
    EXPECT_EQ(root.read("Copy/other.qvx"), "no block here\n");
}

TEST(ScenarioCopy, CopyFromAnotherProject)
{
    TempDir other, project;
    other.write("Field/Scenario.qvp", "Field\nd\n1\n1\n1\n");
    other.write("Field/qvzzzz.000", "store");
    other.write("Field/pest/case1.pst", "p");
    other.write("Field/ipnames.dat", ipnamesOf(other.path(), "Field"));
    other.write("Plain/readme.txt", "no scenario");
    // A FIFO is left out and told of, never waited on.
    ASSERT_EQ(::mkfifo(other.file("Field/pest/pipe.dat").c_str(), 0644), 0);

    // The folder has no Scenario.qvp, so it is refused before anything is created in the project.
    ScenarioImportResult none = CopyScenarioFromProject(other.file("Plain"), project.path());
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(fs::exists(project.file("Plain")));

    ScenarioImportResult r = CopyScenarioFromProject(other.file("Field"), project.path());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.newDir, project.file("Field"));
    EXPECT_EQ(project.read("Field/qvzzzz.000"), "store");
    EXPECT_EQ(project.read("Field/pest/case1.pst"), "p");
    // Shows that the import also retargets the list, which named the other project when it was
    // written.
    EXPECT_EQ(lines(project.file("Field/ipnames.dat"))[0], project.path() + "/Field/cntrl.dat");
    // Leaving an entry out does not fail the import. All of it is one note: a heading, then the
    // entry with its kind.
    EXPECT_EQ(r.notes, std::vector<std::string>{"The copy of the scenario leaves out these entries, which are not "
                                                "plain files and are never read:\n" +
                                                other.file("Field/pest/pipe.dat") + ": a FIFO (named pipe)"});
    // symlink_status looks at the entry itself, so even a dangling link left here would count as
    // present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(project.file("Field/pest/pipe.dat"))));

    EXPECT_FALSE(CopyScenarioFromProject(project.file("Field"), project.path()).ok); // onto itself
}

// A hidden copy a crash cut goes at the next open; a link of such a name
// goes only as a link, and the note calls it one. What it points to, and a
// copy still going (locked), stay.
TEST(ScenarioCopy, CutCopiesGoAndALinkOfThatNameIsNamedAsALink)
{
    TempDir project, outside;
    outside.write("Precious/Scenario.qvp", "keep\n");
    // The hidden folder holds the copy under the scenario's real name, which is where the first
    // note gets "Loam Maize" from.
    project.write(".scenariocopy.cutAAA/Loam Maize/Scenario.qvp", "half\n");
    // The target lies outside the project and holds a file, so a removal that followed the link
    // would show as a lost Scenario.qvp.
    std::filesystem::create_directory_symlink(outside.file("Precious"), project.file(".scenariocopy.linkBB"));
    std::vector<std::string> notes;
    nivor::RemoveCutScenarioCopies(project.path(), notes);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "An unfinished copy of the scenario \"Loam Maize\", cut short when the workbench stopped, was "
                        "removed (" + project.file(".scenariocopy.cutAAA") + ").");
    EXPECT_EQ(notes[1], "A link named like an unfinished copy of a scenario was removed (" +
                            project.file(".scenariocopy.linkBB") + ", which pointed to " + outside.file("Precious") +
                            "); what it pointed to was not touched.");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(project.file(".scenariocopy.linkBB"))));
    EXPECT_EQ(outside.read("Precious/Scenario.qvp"), "keep\n");
}
