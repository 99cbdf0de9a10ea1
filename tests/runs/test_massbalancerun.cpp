// The mass-balance program's run: the program writes in a folder of its
// own, and only a complete run's files take the place of the earlier
// result, whatever a failed, stopped or killed run left.

#include "runs/massbalancerun.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include "cutatstep.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

constexpr const char* kTable = "Water_Balance.OUT";

// A run that exits with `code` (a signal's kill when negative), after
// `leave` made what it leaves behind in the folder it runs in.
MassBalanceRunner Exiting(int code, const std::function<void(const std::string&)>& leave)
{
    return [code, leave](const nivor::ProcessSpec& spec) {
        leave(spec.workDir);
        nivor::RunResult r;
        r.started = true;
        r.status.exited = code >= 0;
        r.status.code = code >= 0 ? code : 0;
        r.status.signal = code >= 0 ? 0 : -code;
        return r;
    };
}

// What a complete run writes: the result, a table and, read back, the
// analysis file it was given.
void WriteComplete(const std::string& dir)
{
    std::string ana;
    ASSERT_TRUE(nivor::ReadFileBytes(dir + "/A.ana", ana).ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(dir + "/" + kMassBalanceResult, "new of " + ana).ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(dir + "/" + kTable, "new table").ok);
}

// Every entry of the folder with its bytes ("<folder>" for a folder).
std::map<std::string, std::string> Entries(const std::string& dir)
{
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string bytes = "<folder>";
        if (e.is_regular_file()) {
            EXPECT_TRUE(nivor::ReadFileBytes(e.path().string(), bytes).ok);
        }
        all[e.path().filename().string()] = bytes;
    }
    return all;
}

struct Earlier : TempDir {
    Earlier()
    {
        write("A.ana", "days");
        write(kMassBalanceResult, "earlier");
        write(kTable, "earlier table");
        write("ANAFILES.TXT", "Old.ana\r\n");
    }
};

} // namespace

// While the program runs, and after it fails, is stopped or is killed with
// the workbench, the Analysis folder holds the earlier result byte for byte
// and nothing else of the run's.
TEST(MassBalanceRun, OnlyACompleteRunReplacesTheEarlierResult)
{
    const auto half = [](const std::string& dir) {
        ASSERT_TRUE(nivor::WriteFileAtomic(dir + "/" + kMassBalanceResult, "half").ok);
        ASSERT_TRUE(nivor::WriteFileAtomic(dir + "/" + kTable, "half table").ok);
    };
    struct Case {
        const char* what;
        int code;
        std::function<void(const std::string&)> leave;
        const char* reason;
    } cases[] = {
        {"nothing left", 3, [](const std::string&) {}, "exit code 3"},
        {"a half result", 3, half, "exit code 3"},
        {"killed", -9, half, "signal"},
        {"a folder under the result's name", 0,
         [](const std::string& dir) { std::filesystem::create_directory(dir + "/" + kMassBalanceResult); },
         "the program wrote no Seasonal_Massbl.out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Earlier dir;
        const auto before = Entries(dir.path());
        const MassBalanceRun r = RunMassBalanceProgram("/nowhere", dir.path(), {"A.ana"},
                                                       Exiting(c.code, [&](const std::string& work) {
                                                           EXPECT_EQ(Entries(dir.path()).count(kMassBalanceResult), 1u);
                                                           EXPECT_EQ(dir.read(kMassBalanceResult), "earlier");
                                                           EXPECT_EQ(dir.read(kTable), "earlier table");
                                                           c.leave(work);
                                                       }));
        EXPECT_EQ(r.outcome, MassBalanceRun::Failed);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(Entries(dir.path()), before);
    }
}

// A complete run puts its result, its tables and its file list in place and
// leaves no folder of its own; so does the run after a workbench killed
// during one, which finds the killed run's folder and removes it.
TEST(MassBalanceRun, ACompleteRunReplacesTheResultAndClearsWhatAKilledRunLeft)
{
    Earlier dir;
    const std::string left = dir.path() + "/.massbalance-run.Ab12Cd";
    std::filesystem::create_directory(left);
    ASSERT_TRUE(nivor::WriteFileAtomic(left + "/" + kMassBalanceResult, "half").ok);
    const MassBalanceRun r = RunMassBalanceProgram("/nowhere", dir.path(), {"A.ana"}, Exiting(0, WriteComplete));
    EXPECT_EQ(r.outcome, MassBalanceRun::Generated) << r.reason;
    EXPECT_EQ(Entries(dir.path()), (std::map<std::string, std::string>{{"A.ana", "days"},
                                                                        {kMassBalanceResult, "new of days"},
                                                                        {kTable, "new table"},
                                                                        {"ANAFILES.TXT", "A.ana\r\n"}}));
}

// A workbench killed while a complete run's files move into place leaves
// every file under its name, old or new; the next run, even one that
// fails, first finishes that move, so no result is half of each.
TEST(MassBalanceRun, AKillWhileTheResultMovesInIsFinishedByTheNextRun)
{
    for (const FileSystemKind& kind : kFileSystemKinds) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(kind.what) + ", cut before step " + std::to_string(k));
            Earlier dir;
            const int code = RunCutAt(k, kind.faults, [&] {
                return RunMassBalanceProgram("/nowhere", dir.path(), {"A.ana"}, Exiting(0, WriteComplete)).outcome ==
                       MassBalanceRun::Generated;
            });
            ASSERT_TRUE(code == 0 || code == nivor::kCrashSeamExit) << code;
            // (Where names can be neither swapped nor linked, a name is free
            // for a moment between its two renames.)
            if (std::string(kind.what) != "neither swaps nor links") {
                for (const char* name : {kMassBalanceResult, kTable, "ANAFILES.TXT", "A.ana"})
                    EXPECT_TRUE(nivor::PathExists(dir.file(name))) << name;
            }
            const MassBalanceRun next =
                RunMassBalanceProgram("/nowhere", dir.path(), {"A.ana"}, Exiting(3, [](const std::string&) {}));
            EXPECT_EQ(next.outcome, MassBalanceRun::Failed);
            const auto now = Entries(dir.path());
            const bool moved = now.at(kMassBalanceResult) == "new of days";
            EXPECT_EQ(now, moved ? (std::map<std::string, std::string>{{"A.ana", "days"},
                                                                        {kMassBalanceResult, "new of days"},
                                                                        {kTable, "new table"},
                                                                        {"ANAFILES.TXT", "A.ana\r\n"}})
                                 : Entries(Earlier().path()));
            if (code == 0)
                break;
        }
    }
}
