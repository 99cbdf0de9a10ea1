// What a run sets aside and puts back: its own new outputs go, any other
// new file is moved beside the scenario and named, the project's analysis
// file goes back by one rename, and a run that completes keeps what it made.

#include "shared/runaside.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace nivor;

namespace {

ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A scenario "Field" that ran before: its stamp, a store image, an input,
// an output and a plot, and the project's analysis file of it.
const std::pair<const char*, const char*> kLastRun[] = {{"Field/Scenario.qvp", "stamp\n"},
                                                        {"Field/qvzzzz.000", "image\n"},
                                                        {"Field/plgen.dat", "saved input\n"},
                                                        {"Field/NIVOR.OUT", "last summary\n"},
                                                        {"Field/nutri.plt", "last plot\n"},
                                                        {"Analysis/Field.ana", "last run's days\n"}};

struct Project {
    TempDir dir;
    const std::string scenario = dir.file("Field");
    const std::string ana = dir.file("Analysis/Field.ana");
    const std::string analysis = AnalysisFileOf(dir.path(), "Field");
    Project()
    {
        for (const auto& [name, bytes] : kLastRun)
            dir.write(name, bytes);
    }
    std::vector<std::string> AddedFolders() const
    {
        std::vector<std::string> found;
        for (const std::string& name : FindFilesToList(dir.path(), ".~Field.added.*", FindKind::Folders))
            found.push_back(dir.file(name));
        return found;
    }
};

} // namespace

TEST(RunAside, APutBackRemovesOnlyTheRunsOutputsAndMovesTheUsersFilesBeside)
{
    Project p;
    const ino_t anaInode = InodeOf(p.ana);
    RunAside aside;
    ASSERT_TRUE(aside.SetAside(p.scenario, {{"*"}, AsideHow::Copy, "", p.analysis}).ok);
    // The project's analysis file waits in the folder, moved there.
    EXPECT_FALSE(PathExists(p.ana));
    EXPECT_EQ(InodeOf(JoinPath(aside.Folder(), ".analysis.ana")), anaInode);
    // The runs, and the user meanwhile.
    p.dir.write("Field/plgen.dat", "trial input\n");
    p.dir.write("Field/NIVOR.OUT", "trial summary\n");
    p.dir.write("Field/COMP2EXP.OUT", "trial comparison\n");
    p.dir.write("Field/cntrl.dat", "trial controls\n");
    p.dir.write("Field/notes.txt", "the user's notes\n");
    p.dir.write("Field/measured.dat", "the user's measurements\n");
    p.dir.write("Analysis/Field.ana", "trial days\n");

    ASSERT_TRUE(aside.PutBack().ok);
    for (const auto& [name, bytes] : kLastRun)
        EXPECT_EQ(p.dir.read(name), bytes) << name;
    // Back by one rename: the very file, not its bytes written again.
    EXPECT_EQ(InodeOf(p.ana), anaInode);
    EXPECT_FALSE(PathExists(p.dir.file("Field/COMP2EXP.OUT")));
    EXPECT_FALSE(PathExists(p.dir.file("Field/cntrl.dat")));
    EXPECT_FALSE(PathExists(p.dir.file("Field/notes.txt")));
    EXPECT_TRUE(FindFilesToList(p.scenario, "inputs-aside.*", FindKind::Both).empty());
    const std::vector<std::string> beside = p.AddedFolders();
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_EQ(p.dir.read(PathName(beside[0]) + "/notes.txt"), "the user's notes\n");
    EXPECT_EQ(p.dir.read(PathName(beside[0]) + "/measured.dat"), "the user's measurements\n");
    EXPECT_EQ(aside.Told(), "The run's own outputs that were not there before it were removed from " + p.scenario +
                                " (2): COMP2EXP.OUT, cntrl.dat.\nFiles that appeared in " + p.scenario +
                                " while the run went, and that no run makes, were moved to " + beside[0] +
                                " (2): measured.dat, notes.txt.");
}

// Outputs set aside by renames: the folder holds none of them while the
// run goes; a cut run's go and the last ones come back, the very files; a
// long list is cut at a dozen names.
TEST(RunAside, OutputsMovedAsideComeBackAndACutRunsAreNamedAtADozen)
{
    Project p;
    const ino_t plot = InodeOf(p.dir.file("Field/nutri.plt"));
    RunAside aside;
    // A name two patterns match goes once.
    ASSERT_TRUE(aside.SetAside(p.scenario, {{"*.out", "*.plt", "nutri.plt"}, AsideHow::Move, "", p.analysis}).ok);
    EXPECT_FALSE(PathExists(p.dir.file("Field/nutri.plt")));
    EXPECT_FALSE(PathExists(p.dir.file("Field/NIVOR.OUT")));
    EXPECT_EQ(p.dir.read("Field/plgen.dat"), "saved input\n");
    p.dir.write("Field/nutri.plt", "cut plot\n");
    for (int k = 1; k <= 14; ++k)
        p.dir.write("Field/plant" + std::to_string(k) + ".plt", "cut\n");
    ASSERT_TRUE(aside.PutBack().ok);
    EXPECT_EQ(p.dir.read("Field/nutri.plt"), "last plot\n");
    EXPECT_EQ(InodeOf(p.dir.file("Field/nutri.plt")), plot);
    EXPECT_EQ(p.dir.read("Field/NIVOR.OUT"), "last summary\n");
    EXPECT_EQ(p.dir.read("Analysis/Field.ana"), "last run's days\n");
    EXPECT_TRUE(FindFilesToList(p.scenario, "plant*.plt", FindKind::Files).empty());
    EXPECT_NE(aside.Told().find(" (14): plant1.plt, plant10.plt, "), std::string::npos) << aside.Told();
    EXPECT_NE(aside.Told().find(", plant7.plt and 2 more."), std::string::npos) << aside.Told();
    EXPECT_TRUE(p.AddedFolders().empty());
}

// A complete run keeps what it made; the analysis file it did not write is
// the last one, and one the scenario did not have before goes with a cut run.
TEST(RunAside, ACompleteRunKeepsItsFilesAndTheAnalysisFileFollowsTheRun)
{
    {
        Project p;
        RunAside aside;
        ASSERT_TRUE(aside.SetAside(p.scenario, {{"*"}, AsideHow::Copy, "", p.analysis}).ok);
        p.dir.write("Field/NIVOR.OUT", "new summary\n");
        p.dir.write("Analysis/Field.ana", "new days\n");
        ASSERT_TRUE(aside.Discard().ok);
        EXPECT_EQ(p.dir.read("Field/NIVOR.OUT"), "new summary\n");
        EXPECT_EQ(p.dir.read("Analysis/Field.ana"), "new days\n");
        EXPECT_TRUE(FindFilesToList(p.scenario, "inputs-aside.*", FindKind::Both).empty());
    }
    {
        Project p;
        RunAside aside;
        ASSERT_TRUE(aside.SetAside(p.scenario, {{"*.dat"}, AsideHow::Copy, "", p.analysis}).ok);
        ASSERT_TRUE(aside.Discard().ok);
        EXPECT_EQ(p.dir.read("Analysis/Field.ana"), "last run's days\n");
    }
    {
        Project p;
        ASSERT_TRUE(DeleteOneFile(p.ana).ok);
        RunAside aside;
        ASSERT_TRUE(aside.SetAside(p.scenario, {{"*.dat"}, AsideHow::Copy, "", p.analysis}).ok);
        p.dir.write("Analysis/Field.ana", "cut run's days\n");
        ASSERT_TRUE(aside.PutBack().ok);
        EXPECT_FALSE(PathExists(p.ana));
    }
}

TEST(RunAside, RunOutputNames)
{
    for (const char* name : {"NIVOR.OUT", "layer.plt", "Nutri-2.plt", "CNTRL.DAT", "main.rec", "case3.par",
                             "main.jco", "main.pst", "p2pcul1.in", "rmse.unc", "pestargs.txt", "lhs.dat",
                             "plgen.dat.tmpA1b2C3"})
        EXPECT_TRUE(IsRunOutputName(name)) << name;
    for (const char* name : {"notes.txt", "measured.dat", "expdata.dat", "Scenario.qvp", "qvzzzz.000", "old.cul",
                             "field.csv", "plgen.dat"})
        EXPECT_FALSE(IsRunOutputName(name)) << name;
}

// Two set-asides waiting in one folder after a kill (Generate Sets moves
// its case files aside, resamples, and its run of the sets copies the
// whole calibration folder, new sample included): the open puts the later
// one back first, so the last complete sample is what stays, whatever the
// random names.
TEST(RunAside, NestedSetAsidesLeftByAKillGoBackLatestFirst)
{
    for (int round = 0; round < 8; ++round) {
        Project p;
        const std::string pest = p.dir.file("Field/pest");
        p.dir.write("Field/pest/case1.par", "last complete sample\n");
        p.dir.write("Field/pest/case.phi", "last complete table\n");
        {
            RunAside cases, all;
            ASSERT_TRUE(cases.SetAside(pest, {{"case*.par"}, AsideHow::Move, p.scenario, ""}).ok);
            p.dir.write("Field/pest/case1.par", "killed sample\n");
            ASSERT_TRUE(all.SetAside(pest, {{"*"}, AsideHow::Copy, p.scenario, ""}).ok);
            p.dir.write("Field/pest/case.phi", "killed table\n");
        } // killed: nothing put back
        std::vector<std::string> notes;
        ASSERT_TRUE(RunAside::PutBackLeftAside(pest, p.scenario, notes).ok);
        EXPECT_EQ(p.dir.read("Field/pest/case1.par"), "last complete sample\n") << round;
        EXPECT_EQ(p.dir.read("Field/pest/case.phi"), "last complete table\n") << round;
        EXPECT_TRUE(FindFilesToList(pest, "inputs-aside.*", FindKind::Both).empty());
    }
}
