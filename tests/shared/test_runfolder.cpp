// A run works in a folder of its own beside the scenario; only a complete
// run's files reach the scenario, by one journaled publish, and a user's
// file of any name is never overwritten, removed or reverted.

#include "shared/runfolder.h"

#include "shared/fileio.h"
#include "shared/filelock.h"
#include "shared/fileops.h"
#include "shared/keptcopies.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/runlock.h"
#include "shared/stepjournal.h"
#include "cutatstep.h"
#include "filesystemkind.h"
#include "tempdir.h"
#include "userprogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nivor;

namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

// Every regular file below `folder` (relative path -> bytes); a link is
// listed as "->target", a folder of a run's own as "<run folder>".
Tree TreeOf(const std::string& folder)
{
    Tree tree;
    if (!fs::exists(folder))
        return tree;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), folder).string();
        if (it->is_symlink())
            tree[rel] = "->" + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            (void)ReadFileBytes(it->path().string(), tree[rel]);
        // A record of what a run published names identities and times; the
        // scenario folder's identity is random.
        if (it->path().filename() == ".~run-published")
            tree[rel] = "<record>";
        if (it->path().filename() == ".~scenario-id")
            tree.erase(rel);
    }
    return tree;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writes in place, as the engine and an editor that truncates do.
void Put(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Moves a file's times an hour back, so that a write within the same tick
// of the clock still shows: a scenario's files were saved long before a run.
void Age(const std::string& path)
{
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    const struct timespec times[2] = {{st.st_atim.tv_sec - 3600, 0}, {st.st_mtim.tv_sec - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A project with the scenario "Field" that ran before, its calibration
// folder, the user's own files of names like the run's, and the project's
// analysis file of it.
const std::pair<const char*, const char*> kProject[] = {
    {"Field/Scenario.qvp", "stamp\n"},
    {"Field/plgen.dat", "saved input\n"},
    {"Field/expdata.dat", "measured\n"},
    {"Field/MZCER.cul", "cultivar\n"},
    {"Field/NIVOR.OUT", "last summary\n"},
    {"Field/nutri.OUT", "last nitrogen\n"},
    {"Field/Nutri-summary.plt", "the user's own plot\n"},
    {"Field/NIVOR2-old.log", "the user's own log\n"},
    {"Field/newint.out.mine", "the user's own state\n"},
    {"Field/pest/main.txt", "the user's notes\n"},
    {"Field/pest/case.pst", "last control\n"},
    {"Analysis/Field.ana", "last run's days\n"},
    {"Data/weather.met", "the project's data\n"},
};

struct Project {
    TempDir dir;
    const std::string scenario = dir.file("Field");
    const std::string pest = dir.file("Field/pest");
    const std::string analysis = dir.file("Analysis");
    Project()
    {
        for (const auto& [name, bytes] : kProject)
            Age(dir.write(name, bytes));
        // The run-file list, whose line 8 names the analysis file.
        std::string list;
        for (int line = 1; line < 8; ++line)
            list += scenario + "/file" + std::to_string(line) + ".dat\n";
        Age(dir.write("Field/ipnames.dat", list + analysis + "/Field.ana\n"));
    }
    std::vector<RunTarget> More() const { return {{pest, "pest"}, {analysis, ".analysis", {}, false, false}}; }
    // The run-file list names the project's folder, which differs between
    // projects: it stands as one word, the same in every project.
    Tree All() const
    {
        Tree all = TreeOf(dir.path());
        if (const auto list = all.find("Field/ipnames.dat"); list != all.end() && Has(list->second, dir.path()))
            list->second = "<the run-file list>";
        return all;
    }
};

// What a complete run writes: new outputs, a model input rewritten in
// place, a calibration file and the analysis file in the run's own place.
void RunWrites(const RunFolder& run, const Project& p)
{
    Put(JoinPath(run.Path(), "NIVOR.OUT"), "new summary\n");
    Put(JoinPath(run.Path(), "OVERVIEW.OUT"), "new overview\n");
    Put(JoinPath(run.Path(), "newint.out"), "new state\n");
    Put(JoinPath(run.Path(), "plgen.dat"), "input the run rewrote\n");
    Put(JoinPath(run.PathOf(p.pest), "case.pst"), "new control\n");
    Put(JoinPath(run.PathOf(p.analysis), "Field.ana"), "new days\n");
}

// A run of the scenario in a forked child, which stands for a workbench:
// killed once its folder is made (true), or left alive, stopped, until the
// test kills it (`alive` receives it). "" when the run could not start.
std::string LeftByARun(const Project& p, pid_t* alive = nullptr)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        RunFolder run;
        const bool made = run.Make(p.scenario, {"*.OUT"}, p.More()).ok;
        const std::string path = made ? run.Path() : "";
        (void)!::write(ready[1], path.c_str(), path.size() + 1);
        if (alive)
            ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    std::string path;
    for (char c; ::read(ready[0], &c, 1) == 1 && c;)
        path += c;
    ::close(ready[0]);
    if (alive)
        *alive = child;
    else
        ::waitpid(child, nullptr, 0);
    return path;
}

// A complete run of the scenario cut by a kill in its publish just after
// its journal was written: the run's folder, journal and all, is left.
std::string CutAfterItsJournal(const Project& p)
{
    for (int k = 1; k < 100; ++k) {
        const int code = RunCutAt(k, {}, [&] {
            RunFolder run;
            if (!run.Make(p.scenario, {"*.OUT"}, p.More()).ok)
                return false;
            RunWrites(run, p);
            return run.Publish().ok;
        });
        if (code != kCrashSeamExit)
            return {};
        for (const std::string& left : RunFoldersLeftBeside(p.scenario))
            if (EntryPresent(JoinPath(left, ".~run/publish")))
                return left;
        std::vector<std::string> notes;
        if (!FinishLeftRunFolders(p.scenario, notes).ok)
            return {};
    }
    return {};
}

// Every folder below `folder` but the run folders beside the scenario.
std::vector<std::string> FoldersBelow(const std::string& folder)
{
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), folder).string();
        if (Has(rel, ".~Field.run.")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory() && !it->is_symlink())
            found.push_back(rel);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The project's files but those of the run folders beside the scenario.
Tree Outside(const Project& p)
{
    Tree all = p.All();
    std::erase_if(all, [](const auto& e) { return Has(e.first, ".~Field.run."); });
    return all;
}

} // namespace

TEST(RunFolder, ARunWorksBesideTheScenarioOnACopyOfWhatItReads)
{
    Project p;
    const Tree before = p.All();
    RunFolder run;
    ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
    // A hidden sibling, so that "../Data" reaches the project's data.
    EXPECT_EQ(PathFolder(run.Path()), p.dir.path());
    EXPECT_TRUE(Has(PathName(run.Path()), ".~Field.run."));
    EXPECT_EQ(p.dir.read(PathName(run.Path()) + "/../Data/weather.met"), "the project's data\n");
    const Tree copy = TreeOf(run.Path());
    EXPECT_EQ(copy.at("plgen.dat"), "saved input\n");
    EXPECT_EQ(copy.at("pest/case.pst"), "last control\n");
    // The last run's big outputs need not come in; nothing of the analysis folder does.
    EXPECT_FALSE(copy.count("NIVOR.OUT"));
    EXPECT_FALSE(copy.count(".analysis/Field.ana"));
    // Only what a file that came in was is not the run's: a stale spelling
    // copied in never passes for a file the run wrote.
    EXPECT_FALSE(run.Wrote(p.scenario, "plgen.dat"));
    Put(JoinPath(run.Path(), "plgen.dat"), "rewritten\n");
    EXPECT_TRUE(run.Wrote(p.scenario, "plgen.dat"));
    EXPECT_FALSE(run.Wrote(p.scenario, "NIVOR.OUT"));
    // Making it changed nothing of the user's.
    Tree now = p.All();
    for (auto it = now.begin(); it != now.end();)
        it = Has(it->first, ".~Field.run.") ? now.erase(it) : std::next(it);
    EXPECT_EQ(now, before);
}

TEST(RunFolder, ACompleteRunPublishesWhatItWroteAndNeverAFileTheUserChanged)
{
    Project p;
    RunFolder run;
    ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
    RunWrites(run, p);
    Put(JoinPath(run.Path(), "expdata.dat"), "the run's expdata\n");
    // Meanwhile the user edits two inputs and adds files of any name.
    Put(p.dir.file("Field/expdata.dat"), "measured, corrected by the user\n");
    Put(p.dir.file("Field/MZCER.cul"), "cultivar, edited\n");
    Put(p.dir.file("Field/case-study.par"), "the user's parameters\n");
    Put(p.dir.file("Field/pest/main.pst.bak"), "the user's backup\n");
    Put(p.dir.file("Field/newint.out"), "the user's newint.out\n");

    const PublishResult published = run.Publish();
    ASSERT_TRUE(published.ok) << published.error;
    const Tree after = p.All();
    // The run's files, under their names.
    EXPECT_EQ(after.at("Field/NIVOR.OUT"), "new summary\n");
    EXPECT_EQ(after.at("Field/OVERVIEW.OUT"), "new overview\n");
    EXPECT_EQ(after.at("Field/plgen.dat"), "input the run rewrote\n");
    EXPECT_EQ(after.at("Field/pest/case.pst"), "new control\n");
    EXPECT_EQ(after.at("Analysis/Field.ana"), "new days\n");
    // The user's files, byte for byte; the run's versions of the two the
    // user changed or added meanwhile beside them, and told.
    EXPECT_EQ(after.at("Field/expdata.dat"), "measured, corrected by the user\n");
    EXPECT_EQ(after.at("Field/expdata.dat.from-run"), "the run's expdata\n");
    EXPECT_EQ(after.at("Field/newint.out"), "the user's newint.out\n");
    EXPECT_EQ(after.at("Field/newint.out.from-run"), "new state\n");
    EXPECT_TRUE(Has(run.Told(), "expdata.dat.from-run")) << run.Told();
    EXPECT_TRUE(Has(run.Told(), "newint.out.from-run")) << run.Told();
    // Not one run's whole set, and of an input changed meanwhile: published,
    // but not current, and the words say which files and why.
    EXPECT_FALSE(published.AllPublished());
    EXPECT_EQ(published.besides.size(), 2u);
    EXPECT_EQ(published.inputsChanged,
              std::vector<std::string>{p.dir.file("Field/MZCER.cul") + " (changed while the run went)"});
    EXPECT_TRUE(Has(run.Told(), "(beside " + p.dir.file("Field/expdata.dat") + ": changed while the run went)"))
        << run.Told();
    EXPECT_TRUE(Has(run.Told(), "The results are therefore not current")) << run.Told();
    EXPECT_TRUE(published.warning.empty());
    for (const char* name : {"Field/MZCER.cul", "Field/case-study.par", "Field/pest/main.pst.bak",
                             "Field/Nutri-summary.plt", "Field/NIVOR2-old.log", "Field/newint.out.mine",
                             "Field/pest/main.txt"})
        EXPECT_TRUE(after.count(name)) << name;
    EXPECT_EQ(after.at("Field/MZCER.cul"), "cultivar, edited\n");
    // An output the run did not write is the last run's, never removed
    // when the workbench did not publish it itself.
    EXPECT_EQ(after.at("Field/nutri.OUT"), "last nitrogen\n");
    // The run's folder is gone.
    EXPECT_TRUE(RunFoldersLeftBeside(p.scenario).empty());
    for (const std::string& name : Entries(p.dir.path()))
        EXPECT_FALSE(Has(name, ".run.")) << name;
}

// What a run rewrites only for itself (a model input a suite rewrites for
// each trial, a run-file list naming the run's folder) is never published:
// the user's file stays byte for byte, with nothing put beside it.
TEST(RunFolder, ARunsScratchIsNeverPublished)
{
    Project p;
    const Tree before = p.All();
    RunFolder run;
    ASSERT_TRUE(run.Make(p.scenario, {}, p.More()).ok);
    run.KeepFromPublish(p.scenario, "MZCER.cul");
    run.KeepFromPublish(p.pest, "par2par.in");
    run.KeepFromPublish(p.pest, "case.pst"); // no file of another folder's name is kept back
    Put(JoinPath(run.Path(), "MZCER.cul"), "trial cultivar\n");
    Put(JoinPath(run.PathOf(p.pest), "par2par.in"), "trial values\n");
    Put(JoinPath(run.Path(), "case.pst"), "a file of the scenario's\n");
    Put(JoinPath(run.Path(), "NIVOR.OUT"), "new summary\n");
    ASSERT_TRUE(run.Publish().ok);
    Tree after = p.All();
    EXPECT_EQ(after.at("Field/NIVOR.OUT"), "new summary\n");
    EXPECT_EQ(after.at("Field/case.pst"), "a file of the scenario's\n");
    after.erase("Field/case.pst");
    after.erase("Field/.~run-published");
    after["Field/NIVOR.OUT"] = "last summary\n";
    EXPECT_EQ(after, before);
    EXPECT_TRUE(run.Told().empty()) << run.Told();

    // A later run that is given no copy of that output: kept as scratch, or
    // in a folder whose last run's files stay, it is not taken away.
    for (const bool keepLast : {false, true}) {
        RunFolder later;
        ASSERT_TRUE(later.Make(p.scenario, {"*.OUT"}, p.More()).ok);
        if (keepLast)
            later.KeepLastRunsFiles(p.scenario);
        else
            later.KeepFromPublish(p.scenario, "NIVOR.OUT");
        Put(JoinPath(later.Path(), "OVERVIEW.OUT"), keepLast ? "overview 2\n" : "overview 1\n");
        ASSERT_TRUE(later.Publish().ok);
        EXPECT_EQ(p.All().at("Field/NIVOR.OUT"), "new summary\n") << keepLast;
        EXPECT_EQ(p.All().at("Field/OVERVIEW.OUT"), keepLast ? "overview 2\n" : "overview 1\n");
    }
}

TEST(RunFolder, TheNextCompleteRunTakesAwayOnlyTheLastRunsUntouchedFiles)
{
    Project p;
    {
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT", "*.plt"}, p.More()).ok);
        for (const char* name : {"Nutri-1.plt", "Nutri-2.plt", "Nutri-3.plt", "NIVOR2-1.log", "nutri.OUT"})
            Put(JoinPath(run.Path(), name), std::string("first run's ") + name + "\n");
        Put(JoinPath(run.PathOf(p.analysis), "Field.ana"), "first run's days\n");
        ASSERT_TRUE(run.Publish().ok);
    }
    // The user edits one of its plots and copies another.
    Put(p.dir.file("Field/Nutri-2.plt"), "the user's edit of pass 2\n");
    fs::copy_file(p.dir.file("Field/Nutri-3.plt"), p.dir.file("Field/Nutri-3-kept.plt"));
    const std::string userLog = p.dir.read("Field/NIVOR2-old.log");
    {
        // Two passes, no nitrogen output, no analysis file.
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT", "*.plt"}, p.More()).ok);
        Put(JoinPath(run.Path(), "Nutri-1.plt"), "second run's pass 1\n");
        ASSERT_TRUE(run.Publish().ok);
    }
    const Tree after = p.All();
    EXPECT_EQ(after.at("Field/Nutri-1.plt"), "second run's pass 1\n");
    EXPECT_EQ(after.at("Field/Nutri-2.plt"), "the user's edit of pass 2\n");
    EXPECT_EQ(after.at("Field/Nutri-3-kept.plt"), "first run's Nutri-3.plt\n");
    // The first run's own files that nobody touched, and this run did not
    // write, go; the log came in with the copy and stayed: it stays.
    EXPECT_FALSE(after.count("Field/Nutri-3.plt"));
    EXPECT_FALSE(after.count("Field/nutri.OUT"));
    EXPECT_EQ(after.at("Field/NIVOR2-1.log"), "first run's NIVOR2-1.log\n");
    EXPECT_EQ(after.at("Field/NIVOR2-old.log"), userLog);
    EXPECT_EQ(after.at("Field/Nutri-summary.plt"), "the user's own plot\n");
    // The analysis folder keeps the last analysis file when a run wrote none.
    EXPECT_EQ(after.at("Analysis/Field.ana"), "first run's days\n");
}

TEST(RunFolder, ARunThatDoesNotCompleteChangesNothing)
{
    for (const bool explicitDiscard : {true, false}) {
        Project p;
        const Tree before = p.All();
        {
            RunFolder run;
            ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
            RunWrites(run, p);
            if (explicitDiscard) {
                ASSERT_TRUE(run.Discard().ok);
            }
        }
        EXPECT_EQ(p.All(), before);
    }
}

TEST(RunFolder, APublishWaitsForNoProgramThatStillHoldsTheRunsFolder)
{
    Project p;
    const Tree before = p.All();
    RunFolder run;
    ASSERT_TRUE(run.Make(p.scenario, {}, p.More()).ok);
    RunWrites(run, p);
    const int lock = TakeRunLock(run.Path());
    ASSERT_GE(lock, 0);
    const PublishResult refused = run.Publish();
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(Has(refused.error, "run lock")) << refused.error;
    ::close(lock);
    Tree now = p.All();
    for (auto it = now.begin(); it != now.end();)
        it = Has(it->first, ".~Field.run.") ? now.erase(it) : std::next(it);
    EXPECT_EQ(now, before);
    ASSERT_TRUE(run.Discard().ok);
    EXPECT_EQ(p.All(), before);
}

TEST(RunFolder, TheOpenTouchesOnlyFoldersARunMarked)
{
    Project p;
    // The user's own folders and a link, named like a run's; a mark of
    // another scenario's, and one of an earlier version (no identity).
    p.dir.write(".~Field.run.abc123/notes.txt", "the user's\n");
    p.dir.write(".~Field.run.xyz789/.~run/mark", "NIVOR2 run folder\nOther\n");
    p.dir.write(".~Field.run.old000/.~run/mark", "NIVOR2 run folder\nField\n");
    ASSERT_EQ(::symlink(p.scenario.c_str(), p.dir.file(".~Field.run.lnk000").c_str()), 0);
    ASSERT_EQ(::mkdir(p.dir.file(".~Field.run.empty0").c_str(), 0700), 0);
    // A run's folder whose publish journal is damaged: its run's files had
    // been published once, so the scenario has its identity.
    {
        RunFolder first;
        ASSERT_TRUE(first.Make(p.scenario, {"*.OUT"}, p.More()).ok);
        Put(JoinPath(first.Path(), "NIVOR.OUT"), "last summary\n");
        ASSERT_TRUE(first.Publish().ok);
    }
    const std::string damaged = LeftByARun(p);
    ASSERT_FALSE(damaged.empty());
    p.dir.write(PathName(damaged) + "/.~run/publish", "NIVOR2 cut step publish\ninto 1 ..\n");
    p.dir.write(PathName(damaged) + "/NIVOR.OUT", "a trial's\n");
    // A run's folder left by a cut run.
    const std::string left = LeftByARun(p);
    ASSERT_FALSE(left.empty());
    p.dir.write(PathName(left) + "/NIVOR.OUT", "a cut run's\n");
    const Tree scenario = TreeOf(p.scenario);

    std::vector<std::string> notes;
    const FileResult r = FinishLeftRunFolders(p.scenario, notes);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Has(r.error, PathName(damaged) + "/.~run/publish")) << r.error;
    const std::string said = Joined(notes);
    EXPECT_EQ(p.dir.read(".~Field.run.abc123/notes.txt"), "the user's\n");
    EXPECT_TRUE(Has(said, ".~Field.run.abc123 has the name")) << said;
    EXPECT_TRUE(fs::exists(p.dir.file(".~Field.run.xyz789/.~run/mark")));
    EXPECT_TRUE(fs::exists(p.dir.file(".~Field.run.old000/.~run/mark")));
    EXPECT_TRUE(fs::is_symlink(p.dir.file(".~Field.run.lnk000")));
    EXPECT_TRUE(Has(said, ".~Field.run.lnk000")) << said;
    EXPECT_FALSE(fs::exists(p.dir.file(".~Field.run.empty0")));
    EXPECT_EQ(p.dir.read(PathName(damaged) + "/NIVOR.OUT"), "a trial's\n");
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(Has(said, left + ". Nothing of that run reached " + p.scenario)) << said;
    EXPECT_EQ(TreeOf(p.scenario), scenario);
}

// A run that still goes (in a second workbench on the project, or in this
// one) is no crash's leftover: the open leaves its folder to it and says so,
// and takes the folder only once the run's process is gone.
TEST(RunFolder, TheOpenLeavesAFolderARunStillWorksIn)
{
    Project p;
    {
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
        std::vector<std::string> notes;
        ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
        EXPECT_TRUE(fs::exists(run.Path()));
        EXPECT_TRUE(Has(Joined(notes), "works in " + run.Path() + "; the folder was left to it")) << Joined(notes);
        ASSERT_TRUE(run.Discard().ok);
    }
    // The same run in a workbench that is killed: the lock goes with it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        RunFolder run;
        const bool made = run.Make(p.scenario, {"*.OUT"}, p.More()).ok;
        (void)!::write(ready[1], made ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char made = 0;
    ASSERT_EQ(::read(ready[0], &made, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(made, 'y');
    ASSERT_EQ(RunFoldersLeftBeside(p.scenario).size(), 1u);
    std::vector<std::string> notes;
    ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
    EXPECT_EQ(RunFoldersLeftBeside(p.scenario).size(), 1u) << Joined(notes);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    notes.clear();
    ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
    EXPECT_TRUE(RunFoldersLeftBeside(p.scenario).empty()) << Joined(notes);
    EXPECT_TRUE(Has(Joined(notes), "A folder left by a run that did not finish was removed")) << Joined(notes);
}

// A killed workbench's run folder that a user's own `flock -s` holds: the
// open leaves it and names that program, never calling it a program of the
// run.
TEST(RunFolder, AUsersLockOnALeftoverFolderIsNotCalledTheRuns)
{
    Project p;
    const pid_t child = ::fork();
    if (child == 0) {
        RunFolder run;
        ::_exit(run.Make(p.scenario, {"*.OUT"}, p.More()).ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    const std::vector<std::string> left = RunFoldersLeftBeside(p.scenario);
    ASSERT_EQ(left.size(), 1u);
    UserProgram flock({"/usr/bin/flock", "-s", left[0], "cat"});
    ASSERT_GT(flock.Pid(), 0);
    for (int i = 0; i < 1000 && ProbeRunLock(left[0]) != RunLockProbe::Held; ++i)
        ::usleep(5000);
    std::vector<std::string> notes;
    ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
    const std::string said = Joined(notes);
    EXPECT_TRUE(fs::exists(left[0]));
    EXPECT_FALSE(Has(said, "of a run that did not finish")) << said;
    EXPECT_TRUE(Has(said, "A program holds a lock on " + left[0] + ": ")) << said;
    EXPECT_TRUE(Has(said, "flock -s")) << said;
    flock.End();
    // Its command, ended with it, lets go as it goes.
    for (int i = 0; i < 1000 && ProbeRunLock(left[0]) == RunLockProbe::Held; ++i)
        ::usleep(5000);
    notes.clear();
    ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
    EXPECT_TRUE(RunFoldersLeftBeside(p.scenario).empty()) << Joined(notes);
}

// A run cut by a kill at every step of its start, its publish and its
// clean-up: after the next open the scenario, its calibration folder and
// the analysis file are the last complete run's or the new one's, with the
// user's files, never a mix, and no folder of the run is left.
TEST(RunFolder, AKillAtAnyStepLeavesTheLastOrTheNewCompleteRun)
{
    // Where the run ends: published, or cancelled.
    for (const bool complete : {true, false}) {
        Tree newRun;
        {
            Project p;
            RunFolder run;
            ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
            RunWrites(run, p);
            ASSERT_TRUE(complete ? run.Publish().ok : run.Discard().ok);
            newRun = p.All();
        }
        int cuts = 0, leftLast = 0;
        std::string on;
        for (int k = 1;; ++k) {
            Project p;
            on = FileSystemKindOf(p.dir.path());
            const Tree lastRun = p.All();
            const int code = RunCutAt(k, {}, [&] {
                RunFolder run;
                if (!run.Make(p.scenario, {"*.OUT"}, p.More()).ok)
                    return false;
                RunWrites(run, p);
                return complete ? run.Publish().ok : run.Discard().ok;
            });
            ASSERT_NE(code, 1) << "step " << k;
            std::vector<std::string> notes;
            ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok) << "step " << k;
            const Tree now = p.All();
            EXPECT_TRUE(now == lastRun || now == newRun) << "cut at step " << k << "\n" << Joined(notes);
            EXPECT_TRUE(RunFoldersLeftBeside(p.scenario).empty()) << "step " << k;
            if (code == 0)
                break;
            ++cuts;
            leftLast += now == lastRun;
        }
        EXPECT_GT(cuts, 10) << (complete ? "publish" : "discard");
        std::fprintf(stderr, "a run ending in its %s cut at %d steps: %d left the last complete run, %d the new one (on %s)\n",
                     complete ? "publish" : "discard", cuts, leftLast, cuts - leftLast, on.c_str());
    }
}

// What the open finds beside a scenario may come from anyone who can write
// into the project folder. A journal is carried out only within the
// scenario it is found beside (its folder, a folder in it, the analysis
// file its run-file list names), only in a folder the user owns that nobody
// else can write into, and a file goes only when the folder's record of the
// last publish lists it: nothing outside changes, no folder is made, and
// the open never says it finished such a publish.
TEST(RunFolder, AFoundJournalReachesNothingOutsideItsScenario)
{
    const auto id = [](const std::string& path) {
        FileIdentity i;
        EXPECT_TRUE(IdentityOf(path, i)) << path;
        return i;
    };
    struct Row {
        const char* what;
        // The journal, given the project and the run's file to publish.
        std::function<PublishJournal(const Project&, FileIdentity evil, FileIdentity evilInPest)> journal;
        std::function<void(const std::string& runDir)> then = {};
        bool carriedOut = false;
    };
    const auto overSummary = [&](const Project& p, FileIdentity evil, FileIdentity) {
        return PublishJournal{{{{"Field"}, {}}},
                              {{"put", 1, evil, "evil", "NIVOR.OUT", id(p.dir.file("Field/NIVOR.OUT"))}}};
    };
    const std::vector<Row> rows = {
        {"the scenario's own summary, in a folder of the user's own", overSummary, {}, true},
        {"another scenario's files",
         [&](const Project& p, FileIdentity, FileIdentity evil) {
             return PublishJournal{{{{"Other"}, {"pest"}}},
                                   {{"put", 1, evil, "evil", "NIVOR.OUT", id(p.dir.file("Other/NIVOR.OUT"))},
                                    {"remove", 1, id(p.dir.file("Other/OVERVIEW.OUT")), "OVERVIEW.OUT", {}, {}}}};
         }},
        {"the project's data",
         [&](const Project& p, FileIdentity, FileIdentity) {
             return PublishJournal{{{{"Data"}, {"pest"}}},
                                   {{"remove", 1, id(p.dir.file("Data/weather.met")), "weather.met", {}, {}}}};
         }},
        {"a name with a line break",
         [&](const Project&, FileIdentity, FileIdentity evil) {
             return PublishJournal{{{{"Fi\neld"}, {"pest"}}}, {{"put", 1, evil, "evil", "NIVOR.OUT", {}}}};
         }},
        {"a folder the scenario does not hold",
         [&](const Project&, FileIdentity, FileIdentity evil) {
             return PublishJournal{{{{"Field", "made"}, {"pest"}}}, {{"put", 1, evil, "evil", "x.dat", {}}}};
         }},
        {"another file of the analysis folder",
         [&](const Project&, FileIdentity, FileIdentity evil) {
             return PublishJournal{{{{"Analysis"}, {"pest"}}}, {{"put", 1, evil, "evil", "Other.ana", {}}}};
         }},
        {"a removal in the analysis folder",
         [&](const Project& p, FileIdentity, FileIdentity) {
             return PublishJournal{{{{"Analysis"}, {"pest"}}},
                                   {{"remove", 1, id(p.dir.file("Analysis/Field.ana")), "Field.ana", {}, {}}}};
         }},
        {"the scenario's identity",
         [&](const Project& p, FileIdentity evil, FileIdentity) {
             return PublishJournal{{{{"Field"}, {}}},
                                   {{"put", 1, evil, "evil", ".~scenario-id", id(p.dir.file("Field/.~scenario-id"))}}};
         }},
        {"a folder others may write into", overSummary,
         [](const std::string& runDir) { ASSERT_EQ(::chmod(runDir.c_str(), 0777), 0); }},
        {"a bookkeeping folder others may write into", overSummary,
         [](const std::string& runDir) { ASSERT_EQ(::chmod((runDir + "/.~run").c_str(), 0733), 0); }},
    };
    std::vector<Row> all = rows;
    if (::geteuid() == 0)
        all.push_back({"a folder another user owns", overSummary,
                       [](const std::string& runDir) { ASSERT_EQ(::chown(runDir.c_str(), 65534, 65534), 0); }});
    for (const Row& row : all) {
        SCOPED_TRACE(row.what);
        Project p;
        p.dir.write("Other/Scenario.qvp", "another scenario\n");
        p.dir.write("Other/NIVOR.OUT", "the other's summary\n");
        p.dir.write("Other/OVERVIEW.OUT", "the other's overview\n");
        {
            RunFolder first;
            ASSERT_TRUE(first.Make(p.scenario, {"*.OUT"}, p.More()).ok);
            Put(JoinPath(first.Path(), "NIVOR.OUT"), "the last complete run's\n");
            ASSERT_TRUE(first.Publish().ok);
        }
        const std::string runDir = LeftByARun(p);
        ASSERT_FALSE(runDir.empty());
        const PublishJournal journal =
            row.journal(p, id(p.dir.write(PathName(runDir) + "/evil", "forged\n")),
                        id(p.dir.write(PathName(runDir) + "/pest/evil", "forged\n")));
        p.dir.write(PathName(runDir) + "/.~run/publish", PublishJournalText(journal));
        if (row.then)
            row.then(runDir);
        const Tree before = Outside(p);
        const std::vector<std::string> folders = FoldersBelow(p.dir.path());

        std::vector<std::string> notes;
        const FileResult r = FinishLeftRunFolders(p.scenario, notes);
        const std::string said = Joined(notes) + r.error;
        EXPECT_EQ(FoldersBelow(p.dir.path()), folders);
        if (row.carriedOut) {
            EXPECT_TRUE(r.ok) << said;
            EXPECT_EQ(p.dir.read("Field/NIVOR.OUT"), "forged\n");
            EXPECT_TRUE(Has(said, "The publish has been finished")) << said;
            continue;
        }
        EXPECT_EQ(Outside(p), before);
        EXPECT_FALSE(Has(said, "has been finished")) << said;
        EXPECT_TRUE(Has(said, runDir)) << said;
        EXPECT_TRUE(fs::exists(runDir + "/.~run/publish"));
    }
}

// The analysis file a found journal may put outside the scenario is the
// one a run writes: line 8 of the run-file list read as the run reads it,
// in the project's analysis folder only.
TEST(RunFolder, AFoundJournalPutsOnlyTheAnalysisFileARunWrites)
{
    struct Row {
        const char* what;
        std::string line8; // "<p>" the project's folder
        std::vector<std::string> into;
        std::string name;
        bool carriedOut;
    };
    const std::vector<Row> rows = {
        {"a name relative to the scenario", "../Analysis/Field.ana", {"Analysis"}, "Field.ana", true},
        {"blanks about it and \"\\\" for \"/\"", " \t<p>\\Field\\..\\Analysis\\Field.ana \t", {"Analysis"},
         "Field.ana", true},
        {"in quotes, which a run does not take away", "\"<p>/Analysis/Field.ana\"", {"Analysis"}, "Field.ana", false},
        {"a file of the project's data", "<p>/Data/weather.met", {"Data"}, "weather.met", false},
        {"a file of another scenario", "../Other/NIVOR.OUT", {"Other"}, "NIVOR.OUT", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Project p;
        p.dir.write("Other/Scenario.qvp", "another scenario\n");
        p.dir.write("Other/NIVOR.OUT", "the other's summary\n");
        std::string list;
        for (int line = 1; line < 8; ++line)
            list += p.scenario + "/file" + std::to_string(line) + ".dat\n";
        std::string line8 = row.line8;
        if (const std::size_t at = line8.find("<p>"); at != std::string::npos)
            line8.replace(at, 3, p.dir.path());
        Age(p.dir.write("Field/ipnames.dat", list + line8 + "\n"));
        {
            RunFolder first;
            ASSERT_TRUE(first.Make(p.scenario, {"*.OUT"}, p.More()).ok);
            Put(JoinPath(first.Path(), "NIVOR.OUT"), "the last complete run's\n");
            ASSERT_TRUE(first.Publish().ok);
        }
        const std::string runDir = LeftByARun(p);
        ASSERT_FALSE(runDir.empty());
        const std::string target = JoinPath(row.into.front(), row.name);
        FileIdentity evil, replaced;
        ASSERT_TRUE(IdentityOf(p.dir.write(PathName(runDir) + "/pest/evil", "forged\n"), evil));
        ASSERT_TRUE(IdentityOf(p.dir.file(target), replaced));
        p.dir.write(PathName(runDir) + "/.~run/publish",
                    PublishJournalText({{{row.into, {"pest"}}}, {{"put", 1, evil, "evil", row.name, replaced}}}));
        const Tree before = Outside(p);

        std::vector<std::string> notes;
        const FileResult r = FinishLeftRunFolders(p.scenario, notes);
        const std::string said = Joined(notes) + r.error;
        if (row.carriedOut) {
            EXPECT_TRUE(r.ok) << said;
            EXPECT_EQ(p.dir.read(target), "forged\n") << said;
            continue;
        }
        EXPECT_EQ(Outside(p), before);
        EXPECT_FALSE(Has(said, "has been finished")) << said;
        EXPECT_TRUE(fs::exists(runDir + "/.~run/publish")) << said;
    }
}

// A file the user keeps in the scenario is removed by no journal: only one
// the scenario's record of the last publish lists, by identity, size and
// time, goes.
TEST(RunFolder, AFoundJournalRemovesOnlyWhatTheLastPublishRecorded)
{
    Project p;
    {
        RunFolder first;
        ASSERT_TRUE(first.Make(p.scenario, {"*.OUT"}, p.More()).ok);
        Put(JoinPath(first.Path(), "Nutri-1.plt"), "the last run's plot\n");
        Put(JoinPath(first.Path(), "Nutri-2.plt"), "the last run's plot\n");
        ASSERT_TRUE(first.Publish().ok);
    }
    // The user edits one of the last run's plots in place.
    Put(p.dir.file("Field/Nutri-2.plt"), "the user's plot edit\n");
    const std::string runDir = LeftByARun(p);
    ASSERT_FALSE(runDir.empty());
    PublishJournal journal{{{{"Field"}, {}}}, {}};
    for (const char* name : {"plgen.dat", "Nutri-1.plt", "Nutri-2.plt", "MZCER.cul"}) {
        FileIdentity i;
        ASSERT_TRUE(IdentityOf(p.dir.file(std::string("Field/") + name), i));
        journal.entries.push_back({"remove", 1, i, name, {}, {}});
    }
    p.dir.write(PathName(runDir) + "/.~run/publish", PublishJournalText(journal));
    std::vector<std::string> notes;
    ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok) << Joined(notes);
    EXPECT_FALSE(fs::exists(p.dir.file("Field/Nutri-1.plt")));
    EXPECT_EQ(p.dir.read("Field/Nutri-2.plt"), "the user's plot edit\n");
    EXPECT_EQ(p.dir.read("Field/plgen.dat"), "saved input\n");
    EXPECT_EQ(p.dir.read("Field/MZCER.cul"), "cultivar\n");
}

// A run's folder belongs to the scenario folder it was made for: a publish
// cut after its journal, then the scenario deleted outside the workbench
// and made again under its name, and the new one's open removes the old
// run's folder, publishing nothing into it.
TEST(RunFolder, ACutPublishNeverReachesANewScenarioOfTheSameName)
{
    for (const bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "the scenario's first run" : "after a complete run");
        Project p;
        if (!firstRun) {
            RunFolder first;
            ASSERT_TRUE(first.Make(p.scenario, {"*.OUT"}, p.More()).ok);
            Put(JoinPath(first.Path(), "NIVOR.OUT"), "the last complete run's\n");
            ASSERT_TRUE(first.Publish().ok);
        }
        const std::string runDir = CutAfterItsJournal(p);
        ASSERT_FALSE(runDir.empty());
        const std::string list = p.dir.read("Field/ipnames.dat");
        fs::remove_all(p.scenario);
        p.dir.write("Field/Scenario.qvp", "a new scenario\n");
        Age(p.dir.write("Field/ipnames.dat", list));
        const Tree fresh = TreeOf(p.scenario), analysis = TreeOf(p.analysis);
        std::vector<std::string> notes;
        ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok) << Joined(notes);
        EXPECT_EQ(TreeOf(p.scenario), fresh);
        EXPECT_EQ(TreeOf(p.analysis), analysis);
        EXPECT_FALSE(fs::exists(runDir));
        EXPECT_TRUE(Has(Joined(notes), "an earlier folder named " + p.scenario)) << Joined(notes);
        EXPECT_FALSE(Has(Joined(notes), "has been finished")) << Joined(notes);
    }
}

// A scenario renamed or deleted outside the workbench while its run went is
// not made again as half a scenario by the publish, nor is a calibration
// folder that was there at the start; the failure names it.
TEST(RunFolder, APublishMakesNoFolderThatWasThereAtTheStartAgain)
{
    for (const char* gone : {"Field", "Field/pest"}) {
        SCOPED_TRACE(gone);
        Project p;
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
        RunWrites(run, p);
        fs::rename(p.dir.file(gone), p.dir.file(std::string(gone) + " renamed"));
        const Tree before = Outside(p);
        const PublishResult r = run.Publish();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(Has(r.error, p.dir.file(gone) + ": was there when the run began and is gone now")) << r.error;
        EXPECT_FALSE(fs::exists(p.dir.file(gone)));
        EXPECT_EQ(Outside(p), before);
        ASSERT_TRUE(run.Discard().ok);
        EXPECT_TRUE(RunFoldersLeftBeside(p.scenario).empty());
    }
    // A calibration folder the scenario did not have is made by the publish.
    Project p;
    fs::remove_all(p.pest);
    RunFolder run;
    ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
    RunWrites(run, p);
    ASSERT_TRUE(run.Publish().ok);
    EXPECT_EQ(p.dir.read("Field/pest/case.pst"), "new control\n");
}

// A scenario or calibration folder that is a link does not run, and the
// message says why and what to do; nothing is made beside it.
TEST(RunFolder, AFolderThatIsALinkIsRefusedWithItsReason)
{
    for (const bool scenario : {true, false}) {
        Project p;
        const std::string real = p.dir.file(scenario ? "Elsewhere" : "Field/pest-real");
        fs::rename(scenario ? p.scenario : p.pest, real);
        fs::create_symlink(real, scenario ? p.scenario : p.pest);
        const Tree before = p.All();
        RunFolder run;
        const FileResult r = run.Make(p.scenario, {"*.OUT"}, p.More());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(Has(r.error, (scenario ? p.scenario : p.pest) + ": is a symbolic link (to " + real + ")"))
            << r.error;
        EXPECT_TRUE(Has(r.error, "Put the folder itself in place of the link")) << r.error;
        EXPECT_EQ(p.All(), before);
        for (const std::string& name : Entries(p.dir.path()))
            EXPECT_FALSE(Has(name, ".run.")) << name;
    }
}

// Where the file system cannot lock (flock fails with ENOLCK, EOPNOTSUPP
// or another error), a run goes on unheld, and the open takes its folder
// for a leftover only once the process that made it is gone: never while
// it lives, nor when it was made on another computer (or before a reboot),
// which the open cannot tell.
TEST(RunFolder, WhereNoLockCanBeTakenTheOpenLeavesAFolderItCannotProveLeft)
{
    struct NoLocks {
        explicit NoLocks(int error)
        {
            static int e;
            e = error;
            SetFlockCallForTests([](int, int) {
                errno = e;
                return -1;
            });
        }
        ~NoLocks() { SetFlockCallForTests(nullptr); }
    };
    const auto cannotTell = [](const std::vector<std::string>& notes, const std::string& runDir) {
        return Has(Joined(notes), "The workbench cannot tell whether a run still works in " + runDir);
    };
    for (const int error : {ENOLCK, EOPNOTSUPP, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        Project p;
        const NoLocks noLocks(error);
        // A run of this workbench: it goes on, and its folder is left to it.
        {
            RunFolder run;
            ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
            std::vector<std::string> notes;
            ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
            EXPECT_TRUE(fs::exists(run.Path()));
            EXPECT_TRUE(cannotTell(notes, run.Path())) << Joined(notes);
            RunWrites(run, p);
            ASSERT_TRUE(run.Publish().ok);
            EXPECT_EQ(p.dir.read("Field/NIVOR.OUT"), "new summary\n");
        }
        // Another workbench's run on this computer: left while it lives,
        // and, made on another computer, left after it ended too.
        pid_t alive = 0;
        const std::string live = LeftByARun(p, &alive);
        ASSERT_FALSE(live.empty());
        std::vector<std::string> notes;
        ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
        EXPECT_TRUE(fs::exists(live));
        EXPECT_TRUE(cannotTell(notes, live)) << Joined(notes);
        const std::string elsewhere = LeftByARun(p);
        ASSERT_FALSE(elsewhere.empty());
        std::string mark = p.dir.read(PathName(elsewhere) + "/.~run/mark");
        const std::size_t by = mark.find("made by ") + 8;
        mark.replace(by, mark.find(' ', by) - by, "00000000-0000-0000-0000-000000000000");
        p.dir.write(PathName(elsewhere) + "/.~run/mark", mark);
        ::kill(alive, SIGKILL);
        ::waitpid(alive, nullptr, 0);
        notes.clear();
        ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
        EXPECT_FALSE(fs::exists(live)) << Joined(notes);
        EXPECT_TRUE(Has(Joined(notes), "A folder left by a run that did not finish was removed: " + live))
            << Joined(notes);
        EXPECT_TRUE(fs::exists(elsewhere));
        EXPECT_TRUE(cannotTell(notes, elsewhere)) << Joined(notes);
    }
    // A run that could not lock its folder is not taken for a leftover by
    // an open whose lock works there: the lock it never took proves nothing.
    Project p;
    pid_t alive = 0;
    std::string live;
    {
        const NoLocks noLocks(ENOLCK);
        live = LeftByARun(p, &alive);
    }
    ASSERT_FALSE(live.empty());
    std::vector<std::string> notes;
    ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(cannotTell(notes, live)) << Joined(notes);
    ::kill(alive, SIGKILL);
    ::waitpid(alive, nullptr, 0);
    notes.clear();
    ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok);
    EXPECT_FALSE(fs::exists(live)) << Joined(notes);
}

// Save Project As lists the project folder once for every scenario's run
// folders: each scenario finishes its own, never one of a name that begins
// like its own.
TEST(RunFolder, OneListingOfTheProjectFinishesEachScenariosOwnRunFolders)
{
    Project p;
    const std::string second = p.dir.file("Field 2");
    p.dir.write("Field 2/Scenario.qvp", "stamp\n");
    const std::string mine = LeftByARun(p);
    ASSERT_FALSE(mine.empty());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    if (::fork() == 0) {
        RunFolder run;
        (void)!::write(ready[1], run.Make(second).ok ? "y" : "n", 1);
        ::_exit(0);
    }
    char made = 0;
    ASSERT_EQ(::read(ready[0], &made, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ::wait(nullptr);
    ASSERT_EQ(made, 'y');
    const RunFolderNames listed = ListRunFolderNames(p.dir.path());
    EXPECT_EQ(listed.names.size(), 2u);
    std::vector<std::string> notes;
    ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes, &listed).ok);
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_EQ(RunFoldersLeftBeside(second).size(), 1u);
    ASSERT_TRUE(FinishLeftRunFolders(second, notes, &listed).ok);
    EXPECT_TRUE(RunFoldersLeftBeside(second).empty()) << Joined(notes);
}

// A symbolic link in the scenario reaches the run as the regular file it
// reaches, which is what the engine would read there; the publish never
// writes through it: a run that wrote a file of the link's name puts its
// version beside, saying it is a link, and nothing is told as changed that
// nobody changed. A change of the file it reaches is a changed input.
TEST(RunFolder, ALinkInTheScenarioComesInAsItsFileAndIsNeverWrittenThrough)
{
    Project p;
    ASSERT_EQ(::symlink("../Data/weather.met", p.dir.file("Field/linked.dat").c_str()), 0);
    ASSERT_EQ(::symlink("../Data", p.dir.file("Field/data-folder").c_str()), 0);
    ASSERT_EQ(::symlink("missing.dat", p.dir.file("Field/dangling.dat").c_str()), 0);
    {
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
        const Tree copy = TreeOf(run.Path());
        EXPECT_EQ(copy.at("linked.dat"), "the project's data\n"); // a file of its own, not "->"
        EXPECT_FALSE(copy.count("data-folder"));
        EXPECT_FALSE(copy.count("dangling.dat"));
        Put(JoinPath(run.Path(), "NIVOR.OUT"), "new summary\n");
        const PublishResult published = run.Publish();
        ASSERT_TRUE(published.ok) << published.error;
        EXPECT_TRUE(published.AllPublished()) << run.Told();
        EXPECT_TRUE(run.Told().empty()) << run.Told();
    }
    EXPECT_EQ(fs::read_symlink(p.dir.file("Field/linked.dat")).string(), "../Data/weather.met");
    {
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
        Put(JoinPath(run.Path(), "linked.dat"), "the run's version\n");
        const PublishResult published = run.Publish();
        ASSERT_TRUE(published.ok) << published.error;
        EXPECT_FALSE(published.AllPublished());
        EXPECT_TRUE(published.inputsChanged.empty()) << run.Told();
        ASSERT_EQ(published.besides.size(), 1u);
        EXPECT_TRUE(Has(published.besides[0], "linked.dat.from-run (beside " + p.dir.file("Field/linked.dat") +
                                                  ": a symbolic link, which a publish never writes through)"))
            << published.besides[0];
        EXPECT_FALSE(Has(run.Told(), "changed while the run went")) << run.Told();
    }
    EXPECT_TRUE(fs::is_symlink(p.dir.file("Field/linked.dat")));
    EXPECT_EQ(p.dir.read("Data/weather.met"), "the project's data\n");
    EXPECT_EQ(p.dir.read("Field/linked.dat.from-run"), "the run's version\n");
    {
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, p.More()).ok);
        Put(JoinPath(run.Path(), "NIVOR.OUT"), "third summary\n");
        Put(p.dir.file("Data/weather.met"), "the project's data, corrected\n");
        const PublishResult published = run.Publish();
        ASSERT_TRUE(published.ok) << published.error;
        EXPECT_FALSE(published.AllPublished());
        EXPECT_EQ(published.inputsChanged,
                  std::vector<std::string>{p.dir.file("Field/linked.dat") +
                                           " (the file its link reaches changed while the run went)"});
    }
    // The earlier run's version beside it, untouched, went with this run,
    // which wrote none; the link and what it reaches are the user's.
    EXPECT_FALSE(fs::exists(p.dir.file("Field/linked.dat.from-run")));
    EXPECT_TRUE(fs::is_symlink(p.dir.file("Field/linked.dat")));
    EXPECT_TRUE(fs::is_symlink(p.dir.file("Field/dangling.dat")));
}

// A publish that was made is told made: an unlink of its clean-up that
// fails (a file still open on a network share) is a warning, and the next
// open removes what was left; a step of the publish itself that fails is
// told failed, and the next open finishes the publish.
TEST(RunFolder, APublishThatWasMadeIsToldMadeThoughItsCleanUpFails)
{
    // A run before, whose plot the run after takes away.
    const auto lastRun = [](const Project& p) {
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT", "*.plt"}, p.More()).ok);
        Put(JoinPath(run.Path(), "Nutri-3.plt"), "the last run's plot\n");
        ASSERT_TRUE(run.Publish().AllPublished());
    };
    Tree newRun;
    {
        Project p;
        lastRun(p);
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT", "*.plt"}, p.More()).ok);
        RunWrites(run, p);
        ASSERT_TRUE(run.Publish().AllPublished());
        newRun = p.All();
    }
    int warned = 0, failedSteps = 0;
    for (int n = 1; n <= 30; ++n) {
        Project p;
        lastRun(p);
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT", "*.plt"}, p.More()).ok);
        RunWrites(run, p);
        SetUnlinkFaultsForTests({n});
        const PublishResult published = run.Publish();
        SetUnlinkFaultsForTests({});
        if (published.ok) {
            EXPECT_TRUE(published.AllPublished()) << "unlink " << n;
            if (!published.warning.empty()) {
                ++warned;
                EXPECT_TRUE(Has(published.warning, "could not be removed")) << published.warning;
                EXPECT_TRUE(Has(run.Told(), "published all the same")) << run.Told();
                EXPECT_FALSE(RunFoldersLeftBeside(p.scenario).empty()) << "unlink " << n;
            }
        } else {
            ++failedSteps;
        }
        std::vector<std::string> notes;
        ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok) << "unlink " << n;
        EXPECT_EQ(p.All(), newRun) << "unlink " << n << "\n" << Joined(notes);
        EXPECT_TRUE(RunFoldersLeftBeside(p.scenario).empty()) << "unlink " << n;
    }
    EXPECT_GT(warned, 3);
    std::fprintf(stderr, "a publish with its n-th unlink failing, n = 1..30: %d told made with a warning, %d failed\n",
                 warned, failedSteps);
}

// The user's file that a publish kept (its run's version beside it) is
// never replaced by a later run without a word: the later run's version
// goes beside it again, over the earlier run's version there, and is not
// current. Once the user has moved their file away, the next run publishes
// its own and takes away the version beside it; nothing piles up.
TEST(RunFolder, AFileTheUserKeptIsNeverReplacedAndNoVersionsBesidePileUp)
{
    Project p;
    const auto run = [&p](const std::string& overview, bool userEdits) {
        RunFolder r;
        EXPECT_TRUE(r.Make(p.scenario, {"*.OUT"}, p.More()).ok);
        Put(JoinPath(r.Path(), "NIVOR.OUT"), "summary of " + overview);
        Put(JoinPath(r.Path(), "OVERVIEW.OUT"), overview);
        if (userEdits)
            Put(p.dir.file("Field/OVERVIEW.OUT"), "the user's overview\n");
        const PublishResult published = r.Publish();
        EXPECT_TRUE(published.ok) << published.error;
        return published;
    };
    EXPECT_TRUE(run("overview 1\n", false).AllPublished());
    EXPECT_FALSE(run("overview 2\n", true).AllPublished());
    EXPECT_EQ(p.dir.read("Field/OVERVIEW.OUT"), "the user's overview\n");
    EXPECT_EQ(p.dir.read("Field/OVERVIEW.OUT.from-run"), "overview 2\n");

    const PublishResult third = run("overview 3\n", false);
    EXPECT_FALSE(third.AllPublished());
    ASSERT_EQ(third.besides.size(), 1u);
    EXPECT_TRUE(Has(third.besides[0], "OVERVIEW.OUT.from-run (beside " + p.dir.file("Field/OVERVIEW.OUT") +
                                          ": the version kept when an earlier run's was put beside it"))
        << third.besides[0];
    EXPECT_EQ(p.dir.read("Field/OVERVIEW.OUT"), "the user's overview\n");
    EXPECT_EQ(p.dir.read("Field/OVERVIEW.OUT.from-run"), "overview 3\n");
    EXPECT_EQ(p.dir.read("Field/NIVOR.OUT"), "summary of overview 3\n");
    EXPECT_FALSE(fs::exists(p.dir.file("Field/OVERVIEW.OUT.from-run-2")));

    fs::rename(p.dir.file("Field/OVERVIEW.OUT"), p.dir.file("Field/OVERVIEW-mine.OUT"));
    EXPECT_TRUE(run("overview 4\n", false).AllPublished());
    EXPECT_EQ(p.dir.read("Field/OVERVIEW.OUT"), "overview 4\n");
    EXPECT_EQ(p.dir.read("Field/OVERVIEW-mine.OUT"), "the user's overview\n");
    EXPECT_FALSE(fs::exists(p.dir.file("Field/OVERVIEW.OUT.from-run")));
}

// A same-size edit of a published file with its times put back (as touch
// -r and cp -p leave it) is the user's: a later run neither overwrites nor
// removes it, though identity, size and times are the recorded ones.
TEST(RunFolder, ASameSizeEditWithItsTimesPutBackIsTheUsers)
{
    Project p;
    {
        RunFolder run;
        ASSERT_TRUE(run.Make(p.scenario, {"*.OUT", "*.plt"}, p.More()).ok);
        Put(JoinPath(run.Path(), "NIVOR.OUT"), "run one's summary\n");
        Put(JoinPath(run.Path(), "Nutri-3.plt"), "run one's plot\n");
        ASSERT_TRUE(run.Publish().AllPublished());
    }
    const auto editKeepingTimes = [&p](const std::string& name, const std::string& bytes) {
        const std::string path = p.dir.file(name);
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        ASSERT_EQ(static_cast<std::size_t>(st.st_size), bytes.size());
        Put(path, bytes);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    RunFolder run;
    ASSERT_TRUE(run.Make(p.scenario, {"*.OUT", "*.plt"}, p.More()).ok);
    Put(JoinPath(run.Path(), "NIVOR.OUT"), "run two's summary\n");
    editKeepingTimes("Field/NIVOR.OUT", "RUN ONE'S SUMMARY\n");
    editKeepingTimes("Field/Nutri-3.plt", "RUN ONE'S PLOT\n");
    const PublishResult published = run.Publish();
    ASSERT_TRUE(published.ok) << published.error;
    EXPECT_FALSE(published.AllPublished());
    EXPECT_EQ(p.dir.read("Field/NIVOR.OUT"), "RUN ONE'S SUMMARY\n");
    EXPECT_EQ(p.dir.read("Field/NIVOR.OUT.from-run"), "run two's summary\n");
    EXPECT_EQ(p.dir.read("Field/Nutri-3.plt"), "RUN ONE'S PLOT\n");
}

// The copies the workbench keeps under numbered names (a failed run's log)
// do not pile up: the newest stay, freed names are used again, and a file
// of such a name that the workbench did not keep, or that the user changed,
// stays.
TEST(KeptCopies, TheNewestStayAndNothingOfTheUsersGoes)
{
    TempDir dir;
    dir.write("log", "a log\n");
    dir.write("Field/NIVOR2-failed-3.log", "the user's own\n");
    const auto nameFor = [](int n) {
        return n == 1 ? std::string("NIVOR2-failed.log") : "NIVOR2-failed-" + std::to_string(n) + ".log";
    };
    std::vector<std::string> kept;
    for (int k = 0; k < 6; ++k) {
        std::string path;
        ASSERT_TRUE(KeepNumberedCopy(dir.file("log"), dir.file("Field"), nameFor, ".~failed-logs", 3, path).ok);
        kept.push_back(PathName(path));
        if (k == 1)
            Put(dir.file("Field/NIVOR2-failed.log"), "the user's notes on the first failure\n");
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"NIVOR2-failed.log", "NIVOR2-failed-2.log", "NIVOR2-failed-4.log",
                                              "NIVOR2-failed-5.log", "NIVOR2-failed-6.log", "NIVOR2-failed-2.log"}));
    EXPECT_EQ(dir.read("Field/NIVOR2-failed.log"), "the user's notes on the first failure\n");
    EXPECT_EQ(dir.read("Field/NIVOR2-failed-3.log"), "the user's own\n");
    EXPECT_FALSE(fs::exists(dir.file("Field/NIVOR2-failed-4.log")));
    for (const char* name : {"NIVOR2-failed-2.log", "NIVOR2-failed-5.log", "NIVOR2-failed-6.log"})
        EXPECT_EQ(dir.read(std::string("Field/") + name), "a log\n") << name;
}

TEST(PublishJournal, ReadsBackWhatItWroteAndRefusesAnyOtherText)
{
    PublishJournal j;
    j.targets = {{{"Field"}, {}}, {{"Field", "pest"}, {"pest"}}};
    j.entries = {{"put", 1, {2049, 7}, "NIVOR.OUT", "NIVOR.OUT", {2049, 3}},
                 {"put", 2, {2049, 8}, "a b%.par", "a b%.par.from-run", {}},
                 {"remove", 1, {2049, 9}, "Nutri-3.plt", {}, {}}};
    PublishJournal again;
    ASSERT_TRUE(ParsePublishJournal(PublishJournalText(j), again));
    EXPECT_EQ(again, j);
    const char* const refused[] = {
        "",
        "NIVOR2 cut step publish\n",                                         // no target
        "NIVOR2 cut step publish\ninto 1 Field",                             // cut
        "NIVOR2 cut step publish\ninto 1 ..\n",                              // not a plain name
        "NIVOR2 cut step publish\ninto 1 a/b\n",                             // a path
        "NIVOR2 cut step publish\ninto 2 Field\n",                           // out of order
        "NIVOR2 cut step publish\ninto 1 Field\nput 2 1 2 a a 0 0\n",        // no such target
        "NIVOR2 cut step publish\ninto 1 Field\nput 1 1 2 a ../a 0 0\n",     // outside
        "NIVOR2 cut step publish\ninto 1 Field\nput 1 1 2 a b 0 0\nremove 1 1 3 b\n", // b twice
        "NIVOR2 cut step publish\ninto 1 Field\nput 1 -1 2 a a 0 0\n",       // no identity
        "NIVOR2 cut step move\ntarget parent\naside x\n",                    // another step
    };
    for (const char* text : refused)
        EXPECT_FALSE(ParsePublishJournal(text, again)) << text;

    const std::vector<PublishedFile> files{{"NIVOR.OUT", {1, 2}, 10, 1765939200123456789LL}};
    std::vector<PublishedFile> read;
    ASSERT_TRUE(ParsePublishedRecord(PublishedRecordText(files), read));
    EXPECT_EQ(read, files);
    EXPECT_FALSE(ParsePublishedRecord("NIVOR2 run published\nfile 1 2 -1 0 a\n", read));
    // Change times, the versions put beside and the user's kept files; a
    // record written before change times were kept reads as before.
    const std::vector<PublishedFile> kinds{
        {"NIVOR.OUT", {1, 2}, 10, 5, 7},
        {"OVERVIEW.OUT.from-run", {1, 3}, 11, 5, 8, PublishedFile::Kind::Beside},
        {"OVERVIEW.OUT", {1, 4}, 12, 5, 9, PublishedFile::Kind::Kept}};
    ASSERT_TRUE(ParsePublishedRecord(PublishedRecordText(kinds), read));
    EXPECT_EQ(read, kinds);
    ASSERT_TRUE(ParsePublishedRecord("NIVOR2 run published\nfile 1 2 10 5 NIVOR.OUT\n", read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].ctimeNs, -1);
    EXPECT_EQ(read[0].kind, PublishedFile::Kind::File);
    ASSERT_TRUE(ParsePublishedRecord("NIVOR2 run published\nbeside 1 2 10 5 NIVOR.OUT.from-run\n", read));
    EXPECT_EQ(read.at(0).kind, PublishedFile::Kind::Beside);
    EXPECT_EQ(read.at(0).ctimeNs, -1);
    for (const char* text : {"NIVOR2 run published\nfile 1 2 10 5 -7 a\n", "NIVOR2 run published\nother 1 2 10 5 6 a\n",
                             "NIVOR2 run published\nfile 1 2 10 5 6 a\nkept 1 3 10 5 6 a\n",
                             "NIVOR2 run published\nkept 1 2 10 5 6 7 a\n"})
        EXPECT_FALSE(ParsePublishedRecord(text, read)) << text;
    EXPECT_FALSE(ParsePublishedRecord("NIVOR2 run published\nfile 1 2 1 0 a\nfile 1 3 1 0 a\n", read));

    // A run folder's mark, a scenario of any name; and a scenario's identity.
    const RunMark mark{"Lo\nam %", "3f2a9c0e5b7d41a68e0f2c4b6d8a1e3f", "boot", "pid:[1]", 42, true};
    RunMark markRead;
    ASSERT_TRUE(ParseRunMark(RunMarkText(mark), markRead));
    EXPECT_EQ(markRead, mark);
    for (const char* text : {"NIVOR2 run folder\nField\n",
                             "NIVOR2 run folder\nscenario 3F2A9C0E5B7D41A68E0F2C4B6D8A1E3F\nmade by - - 1 held\nof F\n",
                             "NIVOR2 run folder\nscenario 3f2a9c0e5b7d41a68e0f2c4b6d8a1e3f\nmade by - - 1 maybe\nof F\n",
                             "NIVOR2 run folder\nscenario 3f2a9c0e5b7d41a68e0f2c4b6d8a1e3f\nmade by - - 1 held\nof ..\n"})
        EXPECT_FALSE(ParseRunMark(text, markRead)) << text;
    std::string id;
    ASSERT_TRUE(ParseScenarioId(ScenarioIdText("3f2a9c0e5b7d41a68e0f2c4b6d8a1e3f"), id));
    EXPECT_EQ(id, "3f2a9c0e5b7d41a68e0f2c4b6d8a1e3f");
    EXPECT_FALSE(ParseScenarioId("NIVOR2 scenario id\n3f2a\n", id));
    EXPECT_TRUE(ScenarioIdText("../x").empty());
}
