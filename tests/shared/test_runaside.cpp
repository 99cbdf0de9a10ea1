// What a run sets aside and puts back: its own new outputs go, any other
// new file is moved beside the scenario and named, the project's analysis
// file goes back by one rename, and a run that completes keeps what it made.

#include "shared/runaside.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/runlock.h"
#include "shared/paths.h"
#include "cutatstep.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_EQ(aside.Told(), "The run's own files that were not there before it were removed from " + p.scenario +
                                " (2): COMP2EXP.OUT, cntrl.dat.\nFiles that appeared in " + p.scenario +
                                " while the run went, and that the run does not write, were moved to " + beside[0] +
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
    ASSERT_TRUE(aside.SetAside(p.scenario, {{"*.out", "*.plt", "nutri.plt"}, AsideHow::Move, "", p.analysis,
                                            {"*.out", "*.plt"}})
                    .ok);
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

// Whose file is decided by the names the run's programs write, never by a
// suffix: of what appeared in the calibration folder during a cancelled
// run, the suite's own files go, and the user's parameter file, record and
// output file survive beside the scenario, in a folder of the project's
// mode; a file the run does not write that the user changed meanwhile keeps
// the change, and one the run rewrote goes back.
TEST(RunAside, APutBackRemovesOnlyWhatTheRunsProgramsWriteByName)
{
    Project p;
    const std::string pest = p.dir.file("Field/pest");
    p.dir.write("Field/pest/main.pst", "last control\n");
    p.dir.write("Field/pest/main.rec", "last record\n");
    p.dir.write("Field/pest/notes.txt", "the user's notes\n");
    RunAside calibration;
    ASSERT_TRUE(calibration.SetAside(pest, {{"*"}, AsideHow::Copy, p.scenario, "", SuiteWrittenNames(),
                                            SuiteWrittenNames()})
                    .ok);
    const struct {
        const char* name;
        bool usersOwn;
    } added[] = {{"main.iobj", false}, {"main.jcb", false}, {"run.info", false}, {"case3.par", false},
                 {"main.pst.tmpA1b2C3", false}, {"best.par", true}, {"my.par", true}, {"run1.rec", true},
                 {"yield.out", true}, {"pest-notes.txt", true}, {"soil-samples.mat", true}};
    for (const auto& a : added)
        p.dir.write(std::string("Field/pest/") + a.name, "written during the run\n");
    p.dir.write("Field/pest/main.pst", "trial control\n");
    p.dir.write("Field/pest/main.rec", "cut record\n");
    p.dir.write("Field/pest/notes.txt", "the user's notes, edited\n");

    ASSERT_TRUE(calibration.PutBack().ok);
    EXPECT_EQ(p.dir.read("Field/pest/main.pst"), "last control\n");
    EXPECT_EQ(p.dir.read("Field/pest/main.rec"), "last record\n");
    EXPECT_EQ(p.dir.read("Field/pest/notes.txt"), "the user's notes, edited\n");
    const std::vector<std::string> beside = p.AddedFolders();
    ASSERT_EQ(beside.size(), 1u);
    for (const auto& a : added) {
        EXPECT_FALSE(PathExists(JoinPath(pest, a.name))) << a.name;
        EXPECT_EQ(PathExists(JoinPath(beside[0], a.name)), a.usersOwn) << a.name;
    }
    struct stat st {};
    ASSERT_EQ(::stat(beside[0].c_str(), &st), 0);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask);
    const std::string& told = calibration.Told();
    EXPECT_NE(told.find("Files in " + pest + " that the run does not write changed while it went; they are kept as "
                        "changed (1): notes.txt."),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("were moved to " + beside[0] + " (6): best.par, my.par, pest-notes.txt, run1.rec, "
                        "soil-samples.mat, yield.out."),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("(5): case3.par, main.iobj, main.jcb, main.pst.tmpA1b2C3, run.info."), std::string::npos)
        << told;
}

// A put-back waits on disk rather than go while it may be wrong: while a
// program of the run still holds the folder's run lock, and while a later
// set-aside of the same folder (the run of sets inside Generate Sets) could
// not be put back. Both wait, and the open puts them back latest first.
TEST(RunAside, APutBackWaitsWhileTheRunsProgramsLiveOrALaterOneWaits)
{
    {
        Project p;
        RunAside aside;
        ASSERT_TRUE(aside.SetAside(p.scenario, {{"*.out"}, AsideHow::Move, "", ""}).ok);
        p.dir.write("Field/NIVOR.OUT", "written by a program still running\n");
        const int lock = TakeRunLock(p.scenario);
        ASSERT_GE(lock, 0);
        const FileResult refused = aside.PutBack();
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.error.find("still holds the run lock of " + p.scenario), std::string::npos) << refused.error;
        EXPECT_EQ(p.dir.read("Field/NIVOR.OUT"), "written by a program still running\n");
        ::close(lock);
        ASSERT_TRUE(aside.PutBack().ok);
        EXPECT_EQ(p.dir.read("Field/NIVOR.OUT"), "last summary\n");
    }
    Project p;
    const std::string pest = p.dir.file("Field/pest");
    p.dir.write("Field/pest/case1.par", "last complete sample\n");
    p.dir.write("Field/pest/case.phi", "last complete table\n");
    RunAside cases, all;
    ASSERT_TRUE(cases.SetAside(pest, {{"case*.par"}, AsideHow::Copy, p.scenario, ""}).ok);
    p.dir.write("Field/pest/case1.par", "new sample\n");
    ASSERT_TRUE(all.SetAside(pest, {{"*"}, AsideHow::Copy, p.scenario, ""}, &cases).ok);
    p.dir.write("Field/pest/case1.par", "improved by the cancelled run\n");
    p.dir.write("Field/pest/case.phi", "cancelled table\n");
    RenameFaults faults{true, true, {}};
    for (int k = 1; k <= 64; ++k)
        faults.failRenames.push_back(k);
    SetRenameFaultsForTests(faults);
    const FileResult inner = all.PutBack();
    SetRenameFaultsForTests({});
    ASSERT_FALSE(inner.ok);
    const FileResult outer = cases.PutBack();
    EXPECT_FALSE(outer.ok);
    EXPECT_NE(outer.error.find("wait to be put back first"), std::string::npos) << outer.error;
    EXPECT_EQ(p.dir.read("Field/pest/case1.par"), "improved by the cancelled run\n");
    std::vector<std::string> notes;
    ASSERT_TRUE(RunAside::PutBackLeftAside(pest, p.scenario, notes).ok);
    EXPECT_EQ(p.dir.read("Field/pest/case1.par"), "last complete sample\n");
    EXPECT_EQ(p.dir.read("Field/pest/case.phi"), "last complete table\n");
    EXPECT_FALSE(RunLeftAsideIn(p.scenario));
}

// Names a user or an archive gives: a file with a "\" does not stop a
// set-aside of everything, and folders named like the workbench's set-asides
// that it did not make are neither removed, nor put back, nor counted.
TEST(RunAside, NamesOfTheUsersOwnDoNotStopOrMisleadASetAside)
{
    Project p;
    p.dir.write("Field/from\\windows.txt", "unzipped\n");
    p.dir.write("Field/inputs-aside.Report/summary.txt", "the user's report\n");
    p.dir.write("Field/inputs-aside.999.abcdef/old.txt", "the user's\n");
    EXPECT_EQ(RunAsideLeftIn(p.scenario), "");
    RunAside aside;
    ASSERT_TRUE(aside.SetAside(p.scenario, {{"*"}, AsideHow::Copy, "", ""}).ok);
    EXPECT_EQ(PathName(aside.Folder()).size(), std::string("inputs-aside.").size() + 6) << aside.Folder();
    p.dir.write("Field/NIVOR.OUT", "trial summary\n");
    std::vector<std::string> notes;
    ASSERT_TRUE(RunAside::PutBackLeftAside(p.scenario, p.scenario, notes).ok);
    EXPECT_EQ(p.dir.read("Field/NIVOR.OUT"), "last summary\n");
    EXPECT_EQ(p.dir.read("Field/from\\windows.txt"), "unzipped\n");
    EXPECT_EQ(p.dir.read("Field/inputs-aside.Report/summary.txt"), "the user's report\n");
    EXPECT_EQ(p.dir.read("Field/inputs-aside.999.abcdef/old.txt"), "the user's\n");
    const std::string all = Joined(notes);
    EXPECT_NE(all.find(p.dir.file("Field/inputs-aside.Report") + " has the name of a folder that a run sets aside, but "
                       "the workbench did not make it: it was left as it is."),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("were put back"), std::string::npos) << all;
}

// Generate Sets: the sampled sets set aside, and inside it the run of the
// sets over the whole calibration folder, complete together. Killed at any
// step of their removal, the open keeps the new sample with its tables;
// only a kill before the first mark leaves both as before.
TEST(RunAside, ASampleAndTheRunOfItsSetsCompleteTogether)
{
    for (int k = 1;; ++k) {
        SCOPED_TRACE("cut before step " + std::to_string(k));
        Project p;
        const std::string pest = p.dir.file("Field/pest");
        p.dir.write("Field/pest/case1.par", "last complete sample\n");
        p.dir.write("Field/pest/case.phi", "last complete table\n");
        RunAside cases, all;
        ASSERT_TRUE(cases.SetAside(pest, {{"case*.par"}, AsideHow::Copy, p.scenario, ""}).ok);
        p.dir.write("Field/pest/case1.par", "new sample\n");
        ASSERT_TRUE(all.SetAside(pest, {{"*"}, AsideHow::Copy, p.scenario, ""}, &cases).ok);
        p.dir.write("Field/pest/case.phi", "new table\n");
        const int code = RunCutAt(k, {}, [&] { return RunAside::DiscardTogether({&all, &cases}).ok; });
        ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
        std::vector<std::string> notes;
        ASSERT_TRUE(RunAside::PutBackLeftAside(pest, p.scenario, notes).ok);
        const bool before = k == 1;
        EXPECT_EQ(p.dir.read("Field/pest/case1.par"), before ? "last complete sample\n" : "new sample\n");
        EXPECT_EQ(p.dir.read("Field/pest/case.phi"), before ? "last complete table\n" : "new table\n");
        EXPECT_FALSE(RunLeftAsideIn(p.scenario));
        if (code == 0)
            break;
    }
}
