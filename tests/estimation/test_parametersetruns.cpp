#include "estimation/parametersetruns.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/runfolder.h"
#include "tests/support/setresults.h"
#include "tests/support/smallfs.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>

namespace {

using namespace nivor;

std::string readFile(const std::string& path)
{
    std::string t;
    ReadFileBytes(path, t);
    return t;
}

void write(const std::string& path, const std::string& text)
{
    MakeDirectory(PathFolder(path));
    WriteFileAtomic(path, text);
}

class ParameterSetRuns : public ::testing::Test {
protected:
    std::string scenario() const { return m_dir.path(); }
    std::string pest(const char* name) const { return JoinPath(scenario(), std::string("pest/") + name); }
    std::vector<std::string> folders(int n) const
    {
        std::vector<std::string> f;
        for (int k = 1; k <= n; ++k) {
            f.push_back(JoinPath(scenario(), "agents/~slave" + std::to_string(k) + "/Field"));
            MakeDirectory(f.back());
        }
        return f;
    }
    TempDir m_dir;
};

// Six sets, set 1 failing at once and the later sets ending first: on 1, 2,
// 4 and 6 workers the tables are byte for byte the same, in set order, with
// their headers from set 2 (the first set whose files give them).
TEST_F(ParameterSetRuns, ResultTablesAreTheSameForAnyNumberOfWorkers)
{
    const std::string casePhi = "case   phi\n 01    Error\n 02    20.5\n 03    30.5\n 04    40.5\n 05    50.5\n 06    60.5\n";
    const std::string rmse = "Set-ID,Phi,SW,ET,\n2,20.5,0.2,1.2,\n3,30.5,0.3,1.3,\n4,40.5,0.4,1.4,\n5,50.5,0.5,1.5,\n"
                             "6,60.5,0.6,1.6,\n";
    const std::string params = "Set-ID,x,\n2,0.2,\n3,0.3,\n4,0.4,\n5,0.5,\n6,0.6,\n";
    const std::thread::id caller = std::this_thread::get_id();
    for (const int workers : {1, 2, 4, 6}) {
        SCOPED_TRACE(workers);
        const std::vector<std::string> f = folders(workers);
        int progressCalls = 0;
        ParameterSetCalls calls;
        calls.prepareFolders = [&](std::string&) { return f; };
        calls.runSet = [&](int n, const std::string& folder, int worker, bool parallel) {
            EXPECT_FALSE(parallel);
            EXPECT_EQ(folder, f[static_cast<std::size_t>(worker)]);
            if (n == 1)
                return PestRunReport{false, "\"PARREP\" ended with an error:\nexit code 1"};
            std::this_thread::sleep_for(std::chrono::milliseconds(15 * (7 - n)));
            LeaveSetResults(folder, n);
            return PestRunReport{true, ""};
        };
        calls.progress = [&](int, const std::string&) {
            // Only the calling thread (the GUI thread) reports.
            EXPECT_EQ(std::this_thread::get_id(), caller);
            ++progressCalls;
        };
        const ParameterSetOutcome out = RunAllParameterSets(scenario(), "Field", 6, calls);
        EXPECT_EQ(out.result, 0);
        EXPECT_TRUE(out.badSets);
        EXPECT_EQ(readFile(pest("case.phi")), casePhi);
        EXPECT_EQ(readFile(pest("rmse.unc")), rmse);
        EXPECT_EQ(readFile(pest("params.unc")), params);
        EXPECT_GE(progressCalls, 2);  // the sets started, then the full bar
        // The failed set is named with its reason.
        EXPECT_EQ(out.failedSets, std::vector<int>{1});
        EXPECT_EQ(out.messages, std::vector<std::string>{"1 of 6 parameter sets failed and are left out of the results:\n"
                                                         "\nSet 1: \"PARREP\" ended with an error:\nexit code 1"});
    }
}

// A set whose run throws is a failed set; the others' rows are all there.
TEST_F(ParameterSetRuns, ASetThatThrowsIsAFailedSet)
{
    const std::vector<std::string> f = folders(2);
    ParameterSetCalls calls;
    calls.prepareFolders = [&](std::string&) { return f; };
    calls.runSet = [&](int n, const std::string& folder, int, bool) {
        if (n == 2)
            throw std::runtime_error("no such file");
        LeaveSetResults(folder, n);
        return PestRunReport{true, ""};
    };
    const ParameterSetOutcome out = RunAllParameterSets(scenario(), "Field", 3, calls);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.failedSets, std::vector<int>{2});
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_NE(out.messages[0].find("Set 2: no such file"), std::string::npos) << out.messages[0];
    EXPECT_EQ(readFile(pest("case.phi")), "case   phi\n 01    10.5\n 02    Error\n 03    30.5\n");
    EXPECT_EQ(readFile(pest("params.unc")), "Set-ID,x,\n1,0.1,\n3,0.3,\n");
}

// One worker: set 1 leaves results; set 2's run ends without a phi, set 3's
// run fails before writing anything. Neither may show set 1's values, and
// neither gives a row: both are named with their reasons.
TEST_F(ParameterSetRuns, AFailedSetGetsErrorNeverThePreviousSetsValues)
{
    const std::vector<std::string> f = folders(1);
    write(JoinPath(f[0], "Field.ana"), "old");
    ParameterSetCalls calls;
    calls.prepareFolders = [&](std::string&) { return f; };
    calls.runSet = [&](int n, const std::string& folder, int, bool) {
        if (n == 1)
            LeaveSetResults(folder, n);
        if (n == 2)
            LeaveSetResults(folder, n, true);
        return PestRunReport{n != 3, n == 3 ? "PEST ended with an error:\nexit code 2" : ""};
    };
    const ParameterSetOutcome out = RunAllParameterSets(scenario(), "Field", 3, calls);
    EXPECT_EQ(out.result, 0);
    EXPECT_TRUE(out.badSets);
    EXPECT_EQ(out.finalText, "Bad parameter set(s) found\nand excluded from results.");
    EXPECT_EQ(readFile(pest("case.phi")), "case   phi\n 01    10.5\n 02    Error\n 03    Error\n");
    EXPECT_EQ(readFile(pest("rmse.unc")), "Set-ID,Phi,SW,ET,\n1,10.5,0.1,1.1,\n");
    EXPECT_EQ(readFile(pest("params.unc")), "Set-ID,x,\n1,0.1,\n");
    EXPECT_EQ(out.failedSets, (std::vector<int>{2, 3}));
    EXPECT_EQ(out.messages, std::vector<std::string>{"2 of 3 parameter sets failed and are left out of the results:\n"
                                                     "\nSet 2: its run record holds no phi."
                                                     "\nSet 3: PEST ended with an error:\nexit code 2"});
    for (const char* stale : {"pest/case.rec", "COMP2EXP.OUT", "LAYER.PLT", "Field.ana"})
        EXPECT_FALSE(PathExists(JoinPath(f[0], stale))) << stale;
}

// The previous set's results that cannot be removed would pass for this
// set's: the set is not run, and it is named with the file and the reason.
TEST_F(ParameterSetRuns, ASetWhosePreviousResultsCannotBeRemovedIsNotRun)
{
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    const std::vector<std::string> f{fs.path()};
    write(JoinPath(f[0], "COMP2EXP.OUT"), "old");
    ParameterSetCalls calls;
    calls.prepareFolders = [&](std::string&) { return f; };
    int runs = 0;
    calls.runSet = [&](int, const std::string&, int, bool) {
        ++runs;
        return PestRunReport{true, ""};
    };
    ASSERT_TRUE(fs.SetReadOnly(true));
    const ParameterSetOutcome out = RunAllParameterSets(scenario(), "Field", 1, calls);
    ASSERT_TRUE(fs.SetReadOnly(false));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(out.failedSets, std::vector<int>{1});
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_NE(out.messages[0].find("Set 1: The results of the previous set could not be removed:\n" +
                                   JoinPath(f[0], "COMP2EXP.OUT")),
              std::string::npos)
        << out.messages[0];
}

TEST_F(ParameterSetRuns, NoSetsAndUnwritableResults)
{
    ParameterSetCalls calls;
    bool prepared = false;
    calls.prepareFolders = [&](std::string&) {
        prepared = true;
        return folders(2);
    };
    ParameterSetOutcome out = RunAllParameterSets(scenario(), "Field", 0, calls);
    EXPECT_EQ(out.finalText, "Run Complete");
    EXPECT_EQ(readFile(pest("case.phi")), "case   phi\n");
    EXPECT_EQ(readFile(pest("rmse.unc")), "");
    EXPECT_EQ(readFile(pest("params.unc")), "");

    // A folder in the place of "rmse.unc": nothing runs, no agent folder is made.
    EXPECT_TRUE(DeleteOneFile(pest("rmse.unc")).ok);
    MakeDirectory(pest("rmse.unc"));
    prepared = false;
    out = RunAllParameterSets(scenario(), "Field", 4, calls);
    EXPECT_FALSE(prepared);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.finalText, "Error in run");
    // The message names the file and why, with what to do.
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].rfind("Could not write " + pest("rmse.unc") + ": ", 0), 0u) << out.messages[0];
    EXPECT_NE(out.messages[0].find("run the sets again"), std::string::npos);
}

// Sets 4 and 9 chosen in that order (9 above the threshold of 25, 4 at it).
TEST_F(ParameterSetRuns, SelectedSetsRunInGridOrderAndKeepTheScenarioInputs)
{
    write(JoinPath(scenario(), "nivor.dat"), "original\n");
    write(JoinPath(scenario(), "maize.cul"), "original cul\n");
    write(pest("case4.par"), "sampled 4\n");
    write(pest("case9.par"), "sampled 9\n");
    std::vector<std::pair<int, bool>> runs;
    std::vector<std::string> workIn;
    std::vector<int> positions;
    ParameterSetCalls calls;
    calls.workIn = [&](const std::string& folder) { workIn.push_back(folder); };
    calls.progress = [&](int position, const std::string&) { positions.push_back(position); };
    calls.runSet = [&](int id, const std::string& folder, int, bool parallel) {
        runs.push_back({id, parallel});
        EXPECT_EQ(folder, workIn.front());
        write(JoinPath(folder, "nivor.dat"), "set " + std::to_string(id) + "\n");
        write(JoinPath(folder, "maize.cul"), "set cul\n");
        LeaveSetResults(folder, id);
        return PestRunReport{true, ""};
    };
    const ParameterSetOutcome out =
        RunSelectedParameterSets(scenario(), "Field", {{9, 30.0f}, {4, 25.0f}}, 25.0, true, calls);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.finalText, "Run Complete");
    // Each set as it starts, then the full bar (the dialog's range ends at sets + 1).
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(runs, (std::vector<std::pair<int, bool>>{{9, true}, {4, false}}));
    EXPECT_EQ(readFile(pest("rmse.unc")), "Set-ID,Phi,SW,ET,\n9,90.5,0.9,1.9,\n4,40.5,0.4,1.4,\n");
    EXPECT_EQ(readFile(pest("params.unc")), "Set-ID,x,\n9,0.9,\n4,0.4,\n");
    EXPECT_EQ(readFile(pest("output.unc")), "Set-ID,sw_1,\n9,1.9,\n4,1.4,\n");
    EXPECT_EQ(readFile(pest("case9.par")), "single point\nx 0.95 1 0\n");
    EXPECT_EQ(readFile(pest("case4.par")), "single point\nx 0.45 1 0\n");
    // The sets ran in a folder of their own beside the scenario, gone now;
    // the scenario's inputs and outputs never changed, and only the results
    // reached the calibration folder.
    ASSERT_EQ(workIn.size(), 2u);
    EXPECT_EQ(PathFolder(workIn[0]), PathFolder(scenario()));
    EXPECT_EQ(workIn[1], scenario());
    EXPECT_TRUE(RunFoldersLeftBeside(scenario()).empty());
    EXPECT_EQ(readFile(JoinPath(scenario(), "nivor.dat")), "original\n");
    EXPECT_EQ(readFile(JoinPath(scenario(), "maize.cul")), "original cul\n");
    EXPECT_FALSE(PathExists(JoinPath(scenario(), "COMP2EXP.OUT")));
    EXPECT_FALSE(PathExists(pest("case.rec")));
    EXPECT_FALSE(PathExists(JoinPath(scenario(), "backup")));
}

// A folder "backup" the user keeps in the scenario is not the runs' own: it
// survives byte for byte, while the scenario's inputs still come back.
TEST_F(ParameterSetRuns, TheUsersOwnBackupFolderIsNeverTouched)
{
    write(JoinPath(scenario(), "nivor.dat"), "original\n");
    write(JoinPath(scenario(), "maize.cul"), "original cul\n");
    const std::vector<std::pair<std::string, std::string>> mine = {
        {"backup/nivor.dat", "the user's older nivor.dat\n"},
        {"backup/maize.cul", "the user's cultivars\n"},
        {"backup/notes/field.txt", "notes\n"}};
    for (const auto& [name, bytes] : mine)
        write(JoinPath(scenario(), name), bytes);
    ParameterSetCalls calls;
    calls.runSet = [&](int id, const std::string& folder, int, bool) {
        write(JoinPath(folder, "nivor.dat"), "set " + std::to_string(id) + "\n");
        write(JoinPath(folder, "maize.cul"), "set cul\n");
        LeaveSetResults(folder, id);
        return PestRunReport{true, {}};
    };
    const ParameterSetOutcome out = RunSelectedParameterSets(scenario(), "Field", {{1, 1}, {2, 1}}, 0, false, calls);
    EXPECT_EQ(out.result, 1);
    for (const auto& [name, bytes] : mine)
        EXPECT_EQ(readFile(JoinPath(scenario(), name)), bytes) << name;
    EXPECT_EQ(FindFilesToList(scenario() + "/backup", "*", FindKind::Files).size(), 2u);
    EXPECT_EQ(readFile(JoinPath(scenario(), "nivor.dat")), "original\n");
    EXPECT_EQ(readFile(JoinPath(scenario(), "maize.cul")), "original cul\n");
    EXPECT_TRUE(FindFilesToList(scenario(), "inputs-aside.*", FindKind::Both).empty());
}

// A run's folder that cannot be made whole (a full disk): no set runs, the
// message names the reason, and nothing is left behind.
TEST_F(ParameterSetRuns, SelectedSetsDoNotRunWhenTheirFolderCannotBeMade)
{
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    // The run's folder is a sibling of the scenario, on the same disk.
    const std::string field = fs.file("Field");
    write(JoinPath(field, "nivor.dat"), std::string(100 * 1024, 'n'));
    write(JoinPath(field, "pest/case.par"), "x\n");
    int runs = 0;
    ParameterSetCalls calls;
    calls.runSet = [&](int, const std::string&, int, bool) { return ++runs, PestRunReport{true, {}}; };
    fs.Fill(16 * 1024);
    const ParameterSetOutcome out = RunSelectedParameterSets(field, "Field", {{1, 1}}, 0, false, calls);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(out.result, 0);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].rfind("No set was run: the folder the sets work in could not be made.\n", 0), 0u)
        << out.messages[0];
    EXPECT_GT(out.messages[0].size(), std::string("No set was run: the folder the sets work in could not be made.\n").size());
    EXPECT_TRUE(RunFoldersLeftBeside(field).empty());
    EXPECT_EQ(readFile(JoinPath(field, "pest/case.par")), "x\n");
    EXPECT_EQ(FindFilesToList(fs.path(), ".~*", FindKind::Both), std::vector<std::string>{});
}

// Sets whose PEST ends well but leaves no run record (2 and 3): each is
// named with the file it did not write and gives no row; the others' rows
// and improved values are taken.
TEST_F(ParameterSetRuns, ASelectedSetWithoutItsRunRecordGivesNoRow)
{
    write(JoinPath(scenario(), "nivor.dat"), "original\n");
    write(pest("case2.par"), "sampled 2\n");
    int runs = 0;
    ParameterSetCalls calls;
    calls.runSet = [&](int id, const std::string& folder, int, bool) {
        ++runs;
        write(JoinPath(folder, "nivor.dat"), "changed\n");
        if (id == 1)
            LeaveSetResults(folder, id);
        return PestRunReport{true, ""};
    };
    ParameterSetOutcome out = RunSelectedParameterSets(scenario(), "Field", {{1, 1}, {2, 1}, {3, 1}}, 0, false, calls);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.finalText, "Bad parameter set(s) found\nand excluded from results.");
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(out.failedSets, (std::vector<int>{2, 3}));
    EXPECT_EQ(out.messages, std::vector<std::string>{"2 of 3 parameter sets failed and are left out of the results:\n"
                                                     "\nSet 2: PEST left no run record (pest/case.rec)."
                                                     "\nSet 3: PEST left no run record (pest/case.rec)."});
    EXPECT_EQ(readFile(pest("rmse.unc")), "Set-ID,Phi,SW,ET,\n1,10.5,0.1,1.1,\n");
    EXPECT_EQ(readFile(pest("case2.par")), "sampled 2\n");
    EXPECT_EQ(readFile(JoinPath(scenario(), "nivor.dat")), "original\n");

    out = RunSelectedParameterSets(scenario(), "Field", {}, 0, false, calls);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.finalText, "Error in run");
}

// Selected sets 3, 5 and 7; set 5's model fails. The run goes on, names set 5
// with its reason, keeps its row out, and does not call itself complete.
TEST_F(ParameterSetRuns, ASelectedSetThatFailsIsNamedAndTheRunIsNotComplete)
{
    write(JoinPath(scenario(), "nivor.dat"), "original\n");
    write(JoinPath(scenario(), "pest/case.rmr"), "an earlier run's agents\n");
    // Set 5's PEST ends as the parallel one does when a model run fails:
    // its records, which set 7's run then writes over, name the failure.
    const std::string rec5 = "PEST RUN RECORD: CASE case\n\nError condition prevents continued PEST execution:\n\n"
                             "Model run failed for set 5.\n";
    const std::string rmr5 = "BEOPEST RUN MANAGEMENT RECORD\nrun 3 failed on node 1\n";
    ParameterSetCalls calls;
    calls.runSet = [&](int id, const std::string& folder, int, bool) {
        EXPECT_FALSE(PathExists(JoinPath(folder, "pest/case.rmr"))) << "set " << id << " sees an earlier record";
        if (id == 5) {
            write(JoinPath(folder, "pest/case.rec"), rec5);
            write(JoinPath(folder, "pest/case.rmr"), rmr5);
            return PestRunReport{false, "Error: PEST did not run to completion.\nCheck case.rmr for details"};
        }
        LeaveSetResults(folder, id);
        write(JoinPath(folder, "pest/case.rmr"), "set " + std::to_string(id) + "\n");
        return PestRunReport{true, ""};
    };
    const ParameterSetOutcome out =
        RunSelectedParameterSets(scenario(), "Field", {{3, 1}, {5, 1}, {7, 1}}, 0, false, calls);
    EXPECT_EQ(out.result, 0);
    EXPECT_NE(out.finalText, "Run Complete");
    EXPECT_EQ(out.finalText, "Bad parameter set(s) found\nand excluded from results.");
    EXPECT_EQ(out.failedSets, std::vector<int>{5});
    // The box names the copies that stay, which hold set 5's records; the
    // outputs the sets made never reached the scenario.
    const std::string keptRec = JoinPath(scenario(), "pest-failed-case5.rec");
    const std::string keptRmr = JoinPath(scenario(), "pest-failed-case5.rmr");
    ASSERT_EQ(out.messages.size(), 1u);
    const std::string& failed = out.messages[0];
    EXPECT_EQ(failed.rfind("1 of 3 parameter sets failed and are left out of the results:\n"
                           "\nSet 5: Error: PEST did not run to completion.\nIts run record ends:\n",
                           0),
              0u)
        << failed;
    EXPECT_NE(failed.find("Model run failed for set 5."), std::string::npos) << failed;
    EXPECT_EQ(failed.find("Check case.rmr"), std::string::npos) << failed;
    EXPECT_NE(failed.find("\n\nWhat PEST wrote about this run is kept as " + keptRec + " and " + keptRmr + "."),
              std::string::npos)
        << failed;
    EXPECT_EQ(readFile(keptRec), rec5);
    EXPECT_EQ(readFile(keptRmr), rmr5);
    EXPECT_FALSE(PathExists(JoinPath(scenario(), "COMP2EXP.OUT")));
    EXPECT_EQ(readFile(JoinPath(scenario(), "pest/case.rmr")), "an earlier run's agents\n");
    EXPECT_EQ(readFile(pest("params.unc")), "Set-ID,x,\n3,0.3,\n7,0.7,\n");
    EXPECT_EQ(readFile(JoinPath(scenario(), "nivor.dat")), "original\n");
}

// All sets side by side: a set whose PEST failed in its agent folder, which
// goes with the run, has its records kept and named the same way.
TEST_F(ParameterSetRuns, AFailedSetsRecordsOutliveItsAgentFolder)
{
    const std::vector<std::string> f = folders(2);
    ParameterSetCalls calls;
    calls.prepareFolders = [&](std::string&) { return f; };
    calls.runSet = [&](int n, const std::string& folder, int, bool) {
        if (n != 2) {
            LeaveSetResults(folder, n);
            return PestRunReport{true, ""};
        }
        write(JoinPath(folder, "pest/case.rec"), "PEST RUN RECORD: CASE case\nModel run failed for set 2.\n");
        return PestRunReport{false, "PEST ended with an error:\nexit code 2"};
    };
    const ParameterSetOutcome out = RunAllParameterSets(scenario(), "Field", 3, calls);
    const std::string kept = JoinPath(scenario(), "pest-failed-case2.rec");
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_NE(out.messages[0].find("\nSet 2: PEST ended with an error:\nexit code 2\nIts run record ends:\n"),
              std::string::npos)
        << out.messages[0];
    EXPECT_NE(out.messages[0].find("What PEST wrote about this run is kept as " + kept + "."), std::string::npos)
        << out.messages[0];
    EXPECT_EQ(readFile(kept), "PEST RUN RECORD: CASE case\nModel run failed for set 2.\n");
    EXPECT_FALSE(PathExists(JoinPath(scenario(), "pest-failed-case2.rmr")));
}

// A cancel during a set: no further set starts, the scenario's inputs and
// outputs, its analysis file, the tables and the sets' parameter files of
// the last complete run stay byte for byte, and the run says it was
// cancelled.
TEST_F(ParameterSetRuns, ACancelledSelectedRunStartsNoFurtherSetAndKeepsTheTables)
{
    write(JoinPath(scenario(), "nivor.dat"), "original\n");
    // The outputs of the scenario's own run, and its analysis file in the project.
    TempDir project;
    const std::string analysis = JoinPath(project.path(), "Analysis/Field.ana");
    const std::vector<std::string> outputs = {"COMP2EXP.OUT", "LAYER.PLT", "NIVOR.OUT", "OVERVIEW.OUT", "Field.ana"};
    for (const std::string& name : outputs)
        write(JoinPath(scenario(), name), "own " + name + "\n");
    write(analysis, "own analysis\n");
    const std::vector<std::pair<const char*, std::string>> earlier = {
        {"rmse.unc", "Set-ID,Phi,SW,ET,\n1,11.5,0.1,1.1,\n"}, {"params.unc", "Set-ID,x,\n1,0.15,\n"},
        {"output.unc", "Set-ID,sw_1,\n1,1.15,\n"}, {"case1.par", "single point\nx 0.15 1 0\n"}};
    for (const auto& [name, text] : earlier)
        write(pest(name), text);
    std::atomic<bool> cancel{false};
    std::vector<int> runs;
    ParameterSetCalls calls;
    calls.cancel = &cancel;
    calls.projectDir = project.path();
    calls.runSet = [&](int id, const std::string& folder, int, bool) {
        runs.push_back(id);
        write(JoinPath(folder, "nivor.dat"), "changed\n");
        write(JoinPath(folder, "ZUVIZAV.OUT"), "a set's progress\n");
        if (id == 2) {
            cancel = true;  // the user's Cancel ends the program this set waits for
            return PestRunReport{false, "PEST was stopped by Cancel."};
        }
        LeaveSetResults(folder, id);
        return PestRunReport{true, ""};
    };
    const ParameterSetOutcome out = RunSelectedParameterSets(scenario(), "Field", {{1, 1}, {2, 1}, {3, 1}}, 0, false, calls);
    EXPECT_EQ(runs, (std::vector<int>{1, 2}));
    EXPECT_EQ(out.finalText, "Run Cancelled");
    EXPECT_EQ(out.result, 0);
    EXPECT_TRUE(out.failedSets.empty());
    // The scenario's inputs and outputs as they were before the run, and
    // said so: they are still its own.
    ASSERT_FALSE(out.messages.empty());
    EXPECT_EQ(out.messages.back(), "The run was cancelled: the tables of the last complete run are kept.\n"
                                   "The scenario's inputs and outputs are as they were before the run.");
    EXPECT_TRUE(RunFoldersLeftBeside(scenario()).empty());
    for (const auto& [name, text] : earlier)
        EXPECT_EQ(readFile(pest(name)), text) << name;
    EXPECT_EQ(readFile(JoinPath(scenario(), "nivor.dat")), "original\n");
    for (const std::string& name : outputs)
        EXPECT_EQ(readFile(JoinPath(scenario(), name)), "own " + name + "\n") << name;
    EXPECT_EQ(readFile(analysis), "own analysis\n");
    EXPECT_FALSE(PathExists(JoinPath(scenario(), "ZUVIZAV.OUT")));
    EXPECT_TRUE(FindFilesToList(scenario(), "inputs-aside.*", FindKind::Both).empty());
}

// Files of any name that the user adds or edits in the scenario and its
// calibration folder while the chosen sets run survive byte for byte,
// whether the run completes, is cancelled or fails; a run that does not
// complete changes nothing else, and one that completes only its results.
TEST_F(ParameterSetRuns, TheUsersFilesSurviveARunOfTheChosenSets)
{
    enum class Ends { Complete, Cancelled, Failed };
    for (const Ends ends : {Ends::Complete, Ends::Cancelled, Ends::Failed}) {
        SCOPED_TRACE(static_cast<int>(ends));
        TempDir dir;
        const std::string field = JoinPath(dir.path(), "Field");
        const auto in = [&](const std::string& name) { return JoinPath(field, name); };
        write(in("expdata.dat"), "observed\n");
        write(in("MZCER.cul"), "cultivars\n");
        write(in("NIVOR.OUT"), "own outputs\n");
        write(in("pest/case1.par"), "sampled 1\n");
        write(in("pest/rmse.unc"), "earlier rmse\n");
        // The user's files, written while the set runs.
        const std::vector<std::pair<std::string, std::string>> users = {
            {"pest/case.notes", "notes\n"}, {"pest/case-study.par", "a study\n"}, {"pest/best.par", "best\n"},
            {"expdata.dat", "observed, corrected\n"}, {"MZCER.cul", "cultivars, edited\n"}};
        std::atomic<bool> cancel{false};
        ParameterSetCalls calls;
        calls.cancel = &cancel;
        calls.runSet = [&](int id, const std::string& folder, int, bool) {
            // The run writes files of the same names in its own folder.
            for (const auto& [name, bytes] : users)
                write(JoinPath(folder, name), "the run's " + name + "\n");
            write(JoinPath(folder, "NIVOR.OUT"), "set outputs\n");
            for (const auto& [name, bytes] : users)
                write(in(name), bytes);
            if (ends == Ends::Cancelled) {
                cancel = true;
                return PestRunReport{false, "PEST was stopped by Cancel."};
            }
            if (ends == Ends::Failed)
                return PestRunReport{false, "PEST ended with an error:\nexit code 2"};
            LeaveSetResults(folder, id);
            return PestRunReport{true, ""};
        };
        // What the scenario holds once the user's writes are done: all of
        // it, when the run does not complete.
        std::map<std::string, std::string> before;
        for (const char* name : {"expdata.dat", "MZCER.cul", "NIVOR.OUT", "pest/case1.par", "pest/rmse.unc"})
            before[name] = readFile(in(name));
        for (const auto& [name, bytes] : users)
            before[name] = bytes;
        const ParameterSetOutcome out = RunSelectedParameterSets(field, "Field", {{1, 1}}, 0, false, calls);
        // A run that completed while the user edited two of its inputs is
        // published, but not told complete: its box names them.
        EXPECT_EQ(out.finalText, ends == Ends::Cancelled ? "Run Cancelled" : "Error in run");
        if (ends == Ends::Complete) {
            std::string said;
            for (const std::string& m : out.messages)
                said += m + "\n";
            EXPECT_NE(said.find(in("expdata.dat") + " (changed while the run went)"), std::string::npos) << said;
            EXPECT_NE(said.find(in("MZCER.cul") + " (changed while the run went)"), std::string::npos) << said;
            EXPECT_EQ(out.result, 0);
        }
        std::map<std::string, std::string> after;
        for (const std::string& sub : {std::string(), std::string("pest/")})
            for (const std::string& name : FindFilesToList(in(sub), "*", FindKind::Files))
                after[sub + name] = readFile(in(sub + name));
        if (ends == Ends::Complete) {
            EXPECT_EQ(after["pest/case1.par"], "single point\nx 0.15 1 0\n");
            EXPECT_EQ(after["pest/rmse.unc"], "Set-ID,Phi,SW,ET,\n1,10.5,0.1,1.1,\n");
            EXPECT_EQ(after.count("pest/params.unc"), 1u);
            EXPECT_EQ(after.count("pest/output.unc"), 1u);
            // The results, and the scenario folder's identity its first publish wrote.
            for (const char* result :
                 {"pest/case1.par", "pest/rmse.unc", "pest/params.unc", "pest/output.unc", ".~scenario-id"})
                after.erase(result);
            before.erase("pest/case1.par");
            before.erase("pest/rmse.unc");
        }
        EXPECT_EQ(after, before);
        EXPECT_TRUE(RunFoldersLeftBeside(field).empty());
    }
}

// All sets on one worker. A run that completes with set 2's PEST writing
// nothing leaves it out of the tables (only its "Error" in "case.phi").
// Then a run where set 2's PARREP writes nothing and Cancel comes during
// set 3: no row of it is a result, the tables stay the complete run's byte
// for byte and the message says so; before any run completed it says
// there are none.
TEST_F(ParameterSetRuns, AllSetsTablesHoldNoRowOfAFailedSetAndACancelWritesNone)
{
    const std::vector<std::string> f = folders(1);
    std::atomic<bool> cancel{false};
    ParameterSetCalls calls;
    calls.prepareFolders = [&](std::string&) { return f; };
    std::vector<int> runs;
    const auto cancelDuringSet3 = [&](int n, const std::string& folder, int, bool) {
        runs.push_back(n);
        if (n == 2)
            return PestRunReport{false, "PARREP ended without writing pest/case.pst."};
        if (n == 3) {
            LeaveSetResults(folder, n);  // what the cut run had written so far
            cancel = true;
            return PestRunReport{false, "PEST was stopped by Cancel."};
        }
        LeaveSetResults(folder, n);
        return PestRunReport{true, ""};
    };
    calls.cancel = &cancel;
    calls.runSet = cancelDuringSet3;
    ParameterSetOutcome out = RunAllParameterSets(scenario(), "Field", 4, calls);
    EXPECT_EQ(out.finalText, "Run Cancelled");
    EXPECT_EQ(out.messages, std::vector<std::string>{"The run was cancelled: no run of the parameter sets has "
                                                     "completed, so there are no tables."});
    for (const char* table : {"case.phi", "rmse.unc", "params.unc"})
        EXPECT_FALSE(PathExists(pest(table))) << table;

    calls.cancel = nullptr;
    calls.runSet = [&](int n, const std::string& folder, int, bool) {
        if (n != 2)
            LeaveSetResults(folder, n);
        return PestRunReport{true, ""};
    };
    out = RunAllParameterSets(scenario(), "Field", 3, calls);
    EXPECT_EQ(out.finalText, "Bad parameter set(s) found\nand excluded from results.");
    EXPECT_EQ(out.failedSets, std::vector<int>{2});
    EXPECT_EQ(out.messages, std::vector<std::string>{"1 of 3 parameter sets failed and are left out of the results:\n"
                                                     "\nSet 2: PEST left no run record (pest/case.rec)."});
    EXPECT_EQ(readFile(pest("case.phi")), "case   phi\n 01    10.5\n 02    Error\n 03    30.5\n");
    EXPECT_EQ(readFile(pest("rmse.unc")), "Set-ID,Phi,SW,ET,\n1,10.5,0.1,1.1,\n3,30.5,0.3,1.3,\n");
    EXPECT_EQ(readFile(pest("params.unc")), "Set-ID,x,\n1,0.1,\n3,0.3,\n");

    cancel = false;
    runs.clear();
    calls.cancel = &cancel;
    calls.runSet = cancelDuringSet3;
    out = RunAllParameterSets(scenario(), "Field", 4, calls);
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(out.finalText, "Run Cancelled");
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.messages, std::vector<std::string>{"The run was cancelled: the last complete run's parameter sets "
                                                     "and tables are kept."});
    EXPECT_EQ(readFile(pest("case.phi")), "case   phi\n 01    10.5\n 02    Error\n 03    30.5\n");
    EXPECT_EQ(readFile(pest("rmse.unc")), "Set-ID,Phi,SW,ET,\n1,10.5,0.1,1.1,\n3,30.5,0.3,1.3,\n");
    EXPECT_EQ(readFile(pest("params.unc")), "Set-ID,x,\n1,0.1,\n3,0.3,\n");
}

} // namespace
