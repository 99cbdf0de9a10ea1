#include "app/resultsstatus.h"

#include "app/scenariofile.h"
#include "app/scenarioscan.h"
#include "app/workingbackup.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/store.h"

#include "smallfs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <utime.h>

namespace fs = std::filesystem;
using namespace nivor;

namespace {

void touch(const TempDir& d, const std::string& name, int64_t t, const std::string& text = "x")
{
    const std::string p = d.write(name, text);
    utimbuf b{static_cast<time_t>(t), static_cast<time_t>(t)};
    utime(p.c_str(), &b);
}

// A scenario "Field" run at time 2000 with its inputs from time 1000.
void runScenario(const TempDir& p)
{
    p.write("Field/Scenario.qvp", "Field\nLoam\n1000\n1000\n0   0\r\n");
    for (int k = 0; k < 4; ++k)
        touch(p, "Field/qvzzzz.00" + std::to_string(k), 1000);
    touch(p, "Field/CNTRL.DAT", 2000);
}

// These scenarios choose no weather file ("qvzzzz.004" is missing).
const std::string kNoWeather = "/no/weather/folder";

} // namespace

TEST(ResultsStatus, GreenAfterARunRedAfterAnEdit)
{
    TempDir p;
    runScenario(p);
    const std::string dir = p.file("Field");
    p.write("Field/ZUVIZAV.OUT", "progress");
    ResultsState s = ReadResultsState(dir);
    EXPECT_EQ(s.status, 0);
    ASSERT_TRUE(RefreshResultsStatus(dir, kNoWeather, "Loam", s).ok);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(ResultsStatusBitmap(s.status), 201);
    EXPECT_EQ(p.read("Field/Scenario.qvp"), "Field\r\nLoam\r\n2000\r\n2000\r\n1   0\r\n");
    EXPECT_FALSE(fs::exists(p.file("Field/ZUVIZAV.OUT")));

    // The management sheet saves .000 and .002 after the run.
    touch(p, "Field/qvzzzz.000", 3000);
    touch(p, "Field/qvzzzz.002", 2500);
    RefreshResultsStatus(dir, kNoWeather, "Loam", s);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(ResultsStatusBitmap(s.status), 200);
    EXPECT_EQ(s.inputTime, "2500"); // the last newer file in order .000 ... .003
    EXPECT_EQ(p.read("Field/Scenario.qvp"), "Field\r\nLoam\r\n2500\r\n2000\r\n0   0\r\n");
    EXPECT_STREQ(ResultsStatusText(0), "The simulation results need to be Updated");
}

// Opening a scenario whose files were copied (new times, the same state)
// only shows the light: the stamp keeps its bytes and its time until an
// input is saved or the status changes.
TEST(ResultsStatus, TheFirstCheckWritesOnlyAChangedStatus)
{
    TempDir p;
    const std::string dir = p.file("Field");
    const std::string stamp = "Field\r\nLoam\r\n0\r\n0\r\n2   0\r\n"; // as the example ships it
    touch(p, "Field/Scenario.qvp", 500, stamp);
    for (int k = 0; k < 4; ++k)
        touch(p, "Field/qvzzzz.00" + std::to_string(k), 1000);
    ResultsState s = ReadResultsState(dir);
    bool written = true;
    ASSERT_TRUE(RefreshResultsStatus(dir, kNoWeather, "Loam", s, &written).ok);
    EXPECT_FALSE(written);
    EXPECT_EQ(s.inputTime, "1000"); // shown, not stored
    EXPECT_EQ(p.read("Field/Scenario.qvp"), stamp);
    EXPECT_EQ(FileModTime(p.file("Field/Scenario.qvp")), 500);
    // Activated again with nothing saved: still nothing to write.
    ASSERT_TRUE(RefreshResultsStatus(dir, kNoWeather, "Loam", s, &written).ok);
    EXPECT_FALSE(written);
    // A sheet saved the output record: its time is the scenario's input time now.
    touch(p, "Field/qvzzzz.003", 3000);
    ASSERT_TRUE(RefreshResultsStatus(dir, kNoWeather, "Loam", s, &written).ok);
    EXPECT_TRUE(written);
    EXPECT_EQ(p.read("Field/Scenario.qvp"), "Field\r\nLoam\r\n3000\r\n0\r\n2   0\r\n");

    // A status the files no longer bear out is written at once: green, then a store newer than the run.
    runScenario(p);
    touch(p, "Field/qvzzzz.001", 2500);
    s = ReadResultsState(dir);
    ASSERT_EQ(s.status, 0);
    touch(p, "Field/qvzzzz.001", 1500);
    ASSERT_TRUE(RefreshResultsStatus(dir, kNoWeather, "Loam", s, &written).ok);
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadResultsState(dir).status, 1);
}

// An input saved in the same second as the run started, but after it, is
// newer than the run; the stamp keeps the whole second.
TEST(ResultsStatus, AnEditInTheSecondOfTheRunIsNewer)
{
    TempDir p;
    runScenario(p);
    const std::string dir = p.file("Field");
    auto at = [&](const std::string& name, long ns) {
        const timespec t[2] = {{2000, ns}, {2000, ns}};
        utimensat(AT_FDCWD, p.file(name).c_str(), t, 0);
    };
    at("Field/CNTRL.DAT", 100);
    at("Field/qvzzzz.001", 900);
    ResultsState s = ReadResultsState(dir);
    RefreshResultsStatus(dir, kNoWeather, "Loam", s);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.inputTime, "2000");
    at("Field/qvzzzz.001", 50);
    RefreshResultsStatus(dir, kNoWeather, "Loam", s);
    EXPECT_EQ(s.status, 1);
}

TEST(ResultsStatus, YellowForAnOldFileUntilTheNextRun)
{
    TempDir p;
    runScenario(p);
    p.write("Field/Scenario.qvp", "Field\nLoam\nDec 16, 2023  12:30:00 AM\nDec 16, 2023  12:30:00 AM\n");
    ResultsState s = ReadResultsState(p.file("Field"));
    EXPECT_EQ(s.status, 2);
    CheckResultsCurrent(p.file("Field"), kNoWeather, s);
    EXPECT_EQ(s.status, 2);
    touch(p, "Field/qvzzzz.001", 5000);
    RefreshResultsStatus(p.file("Field"), kNoWeather, "Loam", s);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(ResultsStatusBitmap(2), 202);
    EXPECT_EQ(ReadResultsState(p.file("Field")).status, 2); // written back as "2   0"
    ASSERT_TRUE(UpdateScenarioRunStamp(p.file("Field")).ok); // the next run settles it
    EXPECT_EQ(ReadResultsState(p.file("Field")).status, 1);
}

TEST(ResultsStatus, StaleFlagAndMissingControlFileGiveRed)
{
    TempDir p;
    runScenario(p);
    ResultsState s;
    s.status = 1;
    s.stale = true;
    s.runTime = "1500"; // the last complete run, before the one that failed
    CheckResultsCurrent(p.file("Field"), kNoWeather, s);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.runTime, "1500");
    EXPECT_EQ(s.inputTime, "2000");

    fs::remove(p.file("Field/CNTRL.DAT"));
    s = ResultsState{};
    s.status = 1;
    CheckResultsCurrent(p.file("Field"), kNoWeather, s);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.runTime, "0");
}

TEST(WorkingBackup, FifteenSecondRule)
{
    const int64_t s = 100000;
    EXPECT_FALSE(RunTimesMakeStale(s, s));
    EXPECT_FALSE(RunTimesMakeStale(s - 15, s));
    EXPECT_TRUE(RunTimesMakeStale(s - 16, s));
    EXPECT_TRUE(RunTimesMakeStale(s + 1, s));
}

TEST(WorkingBackup, MakeRestoreAndDelete)
{
    TempDir p;
    p.write("Field/Scenario.qvp", "Field\nLoam\n1000\n1000\n1   0\r\n");
    p.write("Field/qvzzzz.000", "before");
    p.write("Field/ipnames.dat", "list");
    p.write("Field/dssat.qvx", "qvx");
    p.write("Field/state.bin", "bin");
    p.write("Field/NIVOR2.LOG", "log");
    p.write("Field/pest/main.rec", "running");
    p.write("Field/plant.cul", "lower");
    p.write("Field/PLANT.CUL", "upper");
    p.write("Field/qvzzzz.001.tmpA1b2C3", "a crash's leftover");
    ASSERT_TRUE(MakeScenarioBackup(p.path(), "Field").ok);
    EXPECT_EQ(p.read("~Field/plant.cul"), "lower"); // two files, each kept
    EXPECT_EQ(p.read("~Field/PLANT.CUL"), "upper");
    const std::string b = BackupFolder(p.path(), "Field");
    EXPECT_EQ(b, p.file("~Field"));
    EXPECT_EQ(p.read("~Field/qvzzzz.000"), "before");
    EXPECT_TRUE(fs::exists(p.file("~Field/ipnames.dat")));
    EXPECT_TRUE(fs::exists(p.file("~Field/state.bin")));
    EXPECT_FALSE(fs::exists(p.file("~Field/NIVOR2.LOG")));
    EXPECT_FALSE(fs::exists(p.file("~Field/qvzzzz.001.tmpA1b2C3")));
    EXPECT_FALSE(fs::exists(p.file("~Field/pest"))); // calibration not finished
    EXPECT_TRUE(ScenarioMatchesBackup(p.path(), "Field"));
    // Files a look at a page makes from the records are no edit; the
    // monthly limits' file is written only for one.
    p.write("Field/ITCanopy.ss2", "rules of the record");
    p.write("Field/Grisel.dat", "periods of the record");
    EXPECT_TRUE(ScenarioMatchesBackup(p.path(), "Field"));
    p.write("Field/ITMonthly.ss2", "limits");
    EXPECT_FALSE(ScenarioMatchesBackup(p.path(), "Field"));
    for (const char* made : {"Field/ITCanopy.ss2", "Field/Grisel.dat", "Field/ITMonthly.ss2"})
        fs::remove(p.file(made));

    // The backup is not listed while the scenario has both stamps.
    const ScenarioScanResult scan = ScanScenarioFolders(p.path());
    ASSERT_EQ(scan.entries.size(), 1u);
    EXPECT_EQ(scan.entries[0].info.name, "Field");

    // A run, then the edits are discarded: the backup's older run time marks
    // the results stale, and an input file made since goes; files of no
    // backup pattern stay.
    p.write("Field/qvzzzz.000", "after");
    p.write("Field/new.cul", "made since");
    p.write("Field/Scenario.qvp", "Field\nLoam\n1100\n1100\n1   0\r\n");
    EXPECT_FALSE(ScenarioMatchesBackup(p.path(), "Field"));
    bool stale = false;
    ASSERT_TRUE(RestoreScenarioBackup(p.path(), "Field", stale).ok);
    EXPECT_TRUE(stale);
    EXPECT_EQ(p.read("Field/qvzzzz.000"), "before");
    EXPECT_EQ(p.read("Field/plant.cul"), "lower");
    EXPECT_EQ(p.read("Field/PLANT.CUL"), "upper");
    EXPECT_FALSE(fs::exists(p.file("Field/new.cul")));
    EXPECT_EQ(p.read("Field/NIVOR2.LOG"), "log");
    EXPECT_TRUE(fs::exists(p.file("~Field"))); // closing deletes it

    // Run times within 15 seconds, backup earlier: not stale.
    ASSERT_TRUE(MakeScenarioBackup(p.path(), "Field").ok);
    p.write("Field/Scenario.qvp", "Field\nLoam\n1010\n1010\n1   0\r\n");
    stale = false;
    ASSERT_TRUE(RestoreScenarioBackup(p.path(), "Field", stale).ok);
    EXPECT_FALSE(stale);

    EXPECT_TRUE(DeleteScenarioBackup(p.path(), "Field").ok);
    EXPECT_FALSE(fs::exists(p.file("~Field")));
    EXPECT_TRUE(fs::exists(p.file("Field/Scenario.qvp")));
    // No backup: nothing to restore, and the result says so.
    const FileResult none = RestoreScenarioBackup(p.path(), "Field", stale);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, p.file("~Field") + ": no such folder");
}

// "~Field" and ".~Field.saved.a1b2c3" made by hand, or scenarios an earlier
// version let a user give those names, are nobody's backup: nothing of the
// backup's life removes, moves or puts them back. A backup of an earlier
// version, known by its journal space, still is one.
TEST(WorkingBackup, OnlyAFolderTheWorkbenchMadeIsTakenForABackup)
{
    TempDir p;
    p.write("Field/Scenario.qvp", "Field\nLoam\n1000\n1000\n1   0\r\n");
    p.write("Field/qvzzzz.000", "the scenario's");
    for (const char* other : {"~Field", ".~Field.saved.a1b2c3"}) {
        p.write(std::string(other) + "/Scenario.qvp", std::string(other) + "\nLoam\n1000\n1000\n1   0\r\n");
        p.write(std::string(other) + "/qvzzzz.000", other);
    }
    const auto untouched = [&p] {
        EXPECT_EQ(p.read("Field/qvzzzz.000"), "the scenario's");
        for (const char* other : {"~Field", ".~Field.saved.a1b2c3"}) {
            EXPECT_EQ(p.read(std::string(other) + "/qvzzzz.000"), other);
            // Nothing added (no mark, no journal) and nothing taken.
            EXPECT_EQ(std::distance(fs::directory_iterator(p.file(other)), fs::directory_iterator{}), 2) << other;
        }
    };
    std::vector<std::string> notes;
    EXPECT_TRUE(FinishInterruptedSteps(p.path(), "Field", notes).ok);
    EXPECT_EQ(notes, std::vector<std::string>{});
    EXPECT_TRUE(KeptAsideFolders(p.path(), "Field").empty());
    EXPECT_FALSE(ScenarioMatchesBackup(p.path(), "Field"));
    bool stale = false;
    const FileResult back = RestoreScenarioBackup(p.path(), "Field", stale);
    EXPECT_FALSE(back.ok);
    EXPECT_EQ(back.error, p.file("~Field") + ": not a working backup made by the workbench; it was left as it is");
    EXPECT_TRUE(DeleteScenarioBackup(p.path(), "Field").ok);
    const FileResult made = MakeScenarioBackup(p.path(), "Field");
    EXPECT_FALSE(made.ok);
    EXPECT_EQ(made.error.rfind(p.file("~Field") + ": this is not a working backup made by the workbench, and it "
                                                  "stands where the backup of the scenario \"Field\" goes.", 0),
              0u)
        << made.error;
    EXPECT_TRUE(DeleteScenarioSatellites(p.path(), "Field").ok);
    untouched();

    // Made before backups carried their mark: the journal space marked them.
    for (const char* other : {"~Field", ".~Field.saved.a1b2c3"})
        ASSERT_TRUE(ReserveMoveJournal(p.file(other)).ok);
    EXPECT_EQ(KeptAsideFolders(p.path(), "Field"), std::vector<std::string>{p.file(".~Field.saved.a1b2c3")});
    ASSERT_TRUE(MakeScenarioBackup(p.path(), "Field").ok);
    EXPECT_EQ(p.read("~Field/qvzzzz.000"), "the scenario's");
    EXPECT_TRUE(DeleteScenarioSatellites(p.path(), "Field").ok);
    EXPECT_FALSE(fs::exists(p.file("~Field")));
    EXPECT_FALSE(fs::exists(p.file(".~Field.saved.a1b2c3")));
}

// A link that appeared in the backup is never put into the scenario by a
// discard; the backup's files are.
TEST(WorkingBackup, ALinkInTheBackupIsNeverPutBack)
{
    TempDir p;
    p.write("Field/Scenario.qvp", "Field\n\n1\n1\n1   0\n");
    p.write("Field/qvzzzz.000", "saved");
    ASSERT_TRUE(MakeScenarioBackup(p.path(), "Field").ok);
    const std::string outside = p.write("outside/secret.dat", "not the scenario's");
    fs::create_symlink(outside, p.file("~Field/notes.dat"));
    p.write("Field/qvzzzz.000", "edited");
    bool stale = false;
    ASSERT_TRUE(RestoreScenarioBackup(p.path(), "Field", stale).ok);
    EXPECT_EQ(p.read("Field/qvzzzz.000"), "saved");
    EXPECT_FALSE(EntryPresent(p.file("Field/notes.dat")));
    EXPECT_EQ(p.read("outside/secret.dat"), "not the scenario's");
}

TEST(WorkingBackup, FinishedCalibrationIsKept)
{
    TempDir p;
    p.write("Field/Scenario.qvp", "Field\n\n1\n1\n1   0\n");
    p.write("Field/pest/main.rec", "header\n   OPTIMISATION RESULTS\n");
    p.write("Field/pest/case.par", "par");
    p.write("Field/comp2exp.out", "cmp");
    ASSERT_TRUE(MakeScenarioBackup(p.path(), "Field").ok);
    EXPECT_EQ(p.read("~Field/pest/case.par"), "par");
    EXPECT_EQ(p.read("~Field/comp2exp.out"), "cmp");

    // Restoring replaces the scenario's pest folder by the backup's.
    p.write("Field/pest/new.par", "later");
    p.write("Field/comp2exp.out", "later");
    bool stale = false;
    ASSERT_TRUE(RestoreScenarioBackup(p.path(), "Field", stale).ok);
    EXPECT_FALSE(fs::exists(p.file("Field/pest/new.par")));
    EXPECT_EQ(p.read("Field/pest/case.par"), "par");
    EXPECT_EQ(p.read("Field/comp2exp.out"), "cmp");
}

// A scenario with a finished calibration of 600 KB on a disk with 200 KiB
// free: the backup cannot be made whole, so none is left, and the reason is
// told. The scenario is not touched.
TEST(WorkingBackup, ABackupThatCannotBeMadeWholeIsRemoved)
{
    SmallFs fs("2m");
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    const std::string rec = "header\n   OPTIMISATION RESULTS\n" + std::string(600000, 'r');
    ASSERT_TRUE(MakeDirectory(fs.file("Field/pest")).ok);
    ASSERT_TRUE(WriteFileAtomic(fs.file("Field/Scenario.qvp"), "Field\n\n1\n1\n1   0\n").ok);
    ASSERT_TRUE(WriteFileAtomic(fs.file("Field/qvzzzz.000"), std::string(30000, 's')).ok);
    ASSERT_TRUE(WriteFileAtomic(fs.file("Field/pest/main.rec"), rec).ok);
    fs.Fill(200 * 1024);
    const FileResult r = MakeScenarioBackup(fs.path(), "Field");
    ASSERT_FALSE(r.ok);
    // The scenario's file first, said to be larger than the free space;
    // the backup's hidden folder, which goes too, only after it.
    EXPECT_EQ(r.error.rfind(fs.file("Field/pest/main.rec") + ": not copied, as the file is larger than the free space "
                                                             "where it would go: it is ",
                            0),
              0u)
        << r.error;
    // The free space is told of the project's folder, not of the backup's
    // hidden one, which is gone when the user reads this.
    EXPECT_NE(r.error.find(" bytes are free in " + fs.path() + ";"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(fs.file("~Field")));
    EXPECT_TRUE(FindFilesToList(fs.path(), ".~*", FindKind::Both).empty());
    EXPECT_FALSE(ScenarioMatchesBackup(fs.path(), "Field"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(fs.file("Field/pest/main.rec"), bytes).ok);
    EXPECT_TRUE(bytes == rec);
}

// A sparse file of a terabyte in a scenario (a few bytes in a tar made with
// -S) is longer than the disk has room for: the open's backup is refused at
// once, naming the file and both sizes, and nothing of it is written.
TEST(WorkingBackup, AHugeSparseFileIsRefusedAtOnceAndNothingIsWritten)
{
    SmallFs fs("2m");
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    ASSERT_TRUE(MakeDirectory(fs.file("Field")).ok);
    ASSERT_TRUE(WriteFileAtomic(fs.file("Field/Scenario.qvp"), "Field\n\n1\n1\n1   0\n").ok);
    ASSERT_TRUE(WriteFileAtomic(fs.file("Field/huge.dat"), "few bytes").ok);
    std::filesystem::resize_file(fs.file("Field/huge.dat"), off_t(1) << 40);
    const FileResult r = MakeScenarioBackup(fs.path(), "Field");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.error.find(fs.file("Field/huge.dat") + ": not copied, as the file is larger than the free space "
                                                      "where it would go: it is " +
                           std::to_string(off_t(1) << 40) + " bytes, and "),
              std::string::npos)
        << r.error;
    EXPECT_FALSE(std::filesystem::exists(fs.file("~Field")));
    EXPECT_TRUE(FindFilesToList(fs.path(), ".~*", FindKind::Both).empty());
    struct statvfs vs {};
    ASSERT_EQ(::statvfs(fs.path().c_str(), &vs), 0);
    EXPECT_GT(vs.f_bavail * vs.f_frsize, 1024u * 1024u); // the 2 MB disk is still mostly free
}

// Putting the backup back moves its files, so a disk with no space left
// does not stop it; a folder where nothing can be moved leaves the scenario
// and the backup as they were, and says where and why.
TEST(WorkingBackup, RestoreOnAFullOrReadOnlyDisk)
{
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    ASSERT_TRUE(MakeDirectory(fs.file("Field")).ok);
    ASSERT_TRUE(WriteFileAtomic(fs.file("Field/Scenario.qvp"), "Field\n\n1\n1\n1   0\n").ok);
    ASSERT_TRUE(WriteFileAtomic(fs.file("Field/qvzzzz.000"), "saved").ok);
    ASSERT_TRUE(MakeScenarioBackup(fs.path(), "Field").ok);
    ASSERT_TRUE(WriteFileAtomic(fs.file("Field/qvzzzz.000"), "edited").ok);
    fs.Fill();
    const auto read = [&](const std::string& name) {
        std::string bytes;
        ReadFileBytes(fs.file(name), bytes);
        return bytes;
    };

    ASSERT_TRUE(fs.SetReadOnly(true));
    bool stale = false;
    const FileResult refused = RestoreScenarioBackup(fs.path(), "Field", stale);
    ASSERT_TRUE(fs.SetReadOnly(false));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error.rfind(fs.file("~Field/.replaced.XXXXXX") + ": Read-only file system", 0), 0u)
        << refused.error;
    EXPECT_EQ(read("Field/qvzzzz.000"), "edited");
    EXPECT_EQ(read("~Field/qvzzzz.000"), "saved");

    ASSERT_TRUE(RestoreScenarioBackup(fs.path(), "Field", stale).ok);
    EXPECT_EQ(read("Field/qvzzzz.000"), "saved");
}

// The project's weather files are edited from the project window: the
// scenario that reads one is out of date once it changed after the run, or
// is gone; its input time (Last Modified) stays its own. The files are
// found by name in the project's weather folder, wherever the record was saved.
TEST(ResultsStatus, TheChosenWeatherFilesCountAsInput)
{
    const struct {
        const char* what;
        int64_t met, brk, sno; // 0: no such file
        int status;
        const char* inputTime;
    } cases[] = {
        {"all older than the run", 1500, 1500, 1500, 1, "2000"},
        {"weather edited after the run", 2500, 1500, 1500, 0, "2000"},
        {"breakpoint file replaced", 1500, 2600, 1500, 0, "2000"},
        {"snow file gone", 1500, 1500, 0, 0, "2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir p;
        runScenario(p);
        CMasters choice{};
        SetRecordText(choice.dailyWeatherPath, "C:\\Old Project\\Meteorology\\Farm.met");
        SetRecordText(choice.breakpointRainPath, p.file("Meteorology/Farm.BRK"));
        SetRecordText(choice.snowPath, "/elsewhere/farm.sno"); // "Farm.sno" here, another case
        ASSERT_TRUE(SaveStore(choice, p.file("Field")).ok);
        for (const auto& [name, time] : {std::pair{"Farm.met", c.met}, {"Farm.BRK", c.brk}, {"Farm.sno", c.sno}})
            if (time)
                touch(p, std::string("Meteorology/") + name, time);
        ResultsState s;
        s.status = 1;
        CheckResultsCurrent(p.file("Field"), p.file("Meteorology"), s);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.inputTime, c.inputTime);
        EXPECT_EQ(CurrentResultsStatus(p.file("Field"), p.file("Meteorology")), c.status);
    }
    // A scenario that chose no breakpoint or snow file is judged by the rest.
    TempDir p;
    runScenario(p);
    CMasters choice{};
    SetRecordText(choice.dailyWeatherPath, p.file("Meteorology/Farm.met"));
    ASSERT_TRUE(SaveStore(choice, p.file("Field")).ok);
    touch(p, "Meteorology/Farm.met", 1500);
    EXPECT_EQ(ChosenWeatherFiles(p.file("Field"), p.file("Meteorology")),
              std::vector<std::string>{p.file("Meteorology/Farm.met")});
    ResultsState s;
    s.status = 1;
    CheckResultsCurrent(p.file("Field"), p.file("Meteorology"), s);
    EXPECT_EQ(s.status, 1);
}

// A scenario no window has open is checked again after a weather tool: its
// "Scenario.qvp" changes only when its status does; a never-run scenario
// stays not settled.
TEST(ResultsStatus, RecheckRewritesOnlyAChangedStatus)
{
    TempDir p;
    runScenario(p);
    p.write("Field/Scenario.qvp", "Field\r\nLoam\r\n1000\r\n2000\r\n1   0\r\n");
    CMasters choice{};
    SetRecordText(choice.dailyWeatherPath, p.file("Meteorology/Farm.met"));
    ASSERT_TRUE(SaveStore(choice, p.file("Field")).ok);
    touch(p, "Meteorology/Farm.met", 1500);
    const std::string unchanged = p.read("Field/Scenario.qvp");
    ASSERT_TRUE(RecheckResultsStatus(p.file("Field"), p.file("Meteorology")).ok);
    EXPECT_EQ(p.read("Field/Scenario.qvp"), unchanged);

    touch(p, "Meteorology/Farm.met", 2500);
    ASSERT_TRUE(RecheckResultsStatus(p.file("Field"), p.file("Meteorology")).ok);
    EXPECT_EQ(p.read("Field/Scenario.qvp"), "Field\r\nLoam\r\n2000\r\n2000\r\n0   0\r\n");

    p.write("Field/Scenario.qvp", "Field\r\nNew\r\n0\r\n0\r\n2   0\r\n");
    ASSERT_TRUE(RecheckResultsStatus(p.file("Field"), p.file("Meteorology")).ok);
    EXPECT_EQ(p.read("Field/Scenario.qvp"), "Field\r\nNew\r\n0\r\n0\r\n2   0\r\n");
    EXPECT_EQ(CurrentResultsStatus(p.file("Missing"), p.file("Meteorology")), -1);
}
