#include "estimation/casescenarios.h"
#include "estimation/pestrunner.h"
#include "estimation/uncertaintycaseruns.h"
#include "estimation/uncertaintyresults.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"
#include "shared/runfolder.h"
#include "shared/scenariorecords.h"
#include "shared/scenarioservices.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"
#include "fakecaseruns.h"
#include "notifycapture.h"
#include "filetree.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <sys/stat.h>

using namespace nivor;

namespace fs = std::filesystem;

namespace {

// What a user edits or adds while a run goes: a cultivar file the
// calibration derives, the measurements, and files of names like the
// suite's and the run's own.
const std::pair<const char*, const char*> kUsersEdits[] = {
    {"A.cul", "PC0001 TEST CULTIVAR    IB0001 0.52 edited during the run\n"},
    {"expdata.dat", "measured, corrected\n"},
    {"pest/main.pst.bak", "the user's backup\n"},
    {"case.notes", "notes on the cases\n"},
    {"pest/best.par", "x 0.5 1 0\n"},
    {"best.par", "y 0.7 1 0\n"},
};

void EditAsTheUser(const std::string& folder)
{
    for (const auto& [name, bytes] : kUsersEdits)
        ASSERT_TRUE(WriteFileAtomic(JoinPath(folder, name), bytes).ok) << name;
}

// No folder of a run stays beside the scenario.
void ExpectNoRunFolderBeside(const std::string& scenarioDir)
{
    EXPECT_TRUE(RunFoldersLeftBeside(scenarioDir).empty());
    EXPECT_TRUE(FindFilesToList(PathFolder(scenarioDir), ".~*", FindKind::Both).empty());
}


// The suite as the loop sees it: PARREP notes the set in its work folder,
// PEST leaves the engine's layer plot and analysis file there, their values
// following the set.
class CaseRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_project = m_root.file("Proj");
        m_scenario = JoinPath(m_project, "Field");
        MakeDirectory(JoinPath(m_scenario, "pest"));
        m_records->pest.NOPTMAX = 30;
        write("Scenario.qvp", "Field\nx\n0\n0\n1   0\n");
        // The run list names the scenario's own folder, as Run Scenario writes it.
        write("ipnames.dat", m_scenario + "/NIVOR.DAT\n");
        write("pest/params.unc", "Set-ID,bd_1,\n4,1.4,\n9,1.5,\n17,1.6,\n");
        for (int set : {4, 9, 17})
            write(StrFormat("pest/case%d.par", set), "single point\n");
        CPestRunner::SetLauncher(FakeCaseRunSuite("Field", [this](const ProcessSpec& s) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_workDirs.insert(s.workDir);
        }));
    }
    void TearDown() override
    {
        CPestRunner::SetLauncher({});
    }
    void write(const std::string& rel, const std::string& text) const
    {
        MakeDirectory(PathFolder(JoinPath(m_scenario, rel)));
        WriteFileAtomic(JoinPath(m_scenario, rel), text);
    }
    std::vector<std::string> files(const std::string& rel) const
    {
        return FindFilesToList(JoinPath(m_scenario, rel), "*", FindKind::Files);
    }
    // The sets run one at a time, stopped by the given flag as by Cancel;
    // the agents copy `metDir` ("" the project's meteorology folder).
    UncertaintyCaseRunResult runSets(std::atomic<bool>& cancel, const std::string& metDir = "")
    {
        UncertaintyCaseRun run;
        run.workers = 1;
        run.cancel = &cancel;
        CPestRunner runner;
        runner.SetScenario(m_scenario, "Field");
        runner.SetProject(m_project, metDir.empty() ? MetDirOf(m_project) : metDir);
        runner.SetStop({&cancel, {}});
        return RunAllUncertaintySets(run, runner, *m_records);
    }

    NotifyCapture m_notes;
    TempDir m_root;
    // The scenario's records, as its window holds them.
    std::unique_ptr<ScenarioRecords> m_records = std::make_unique<ScenarioRecords>();
    std::string m_project, m_scenario;
    std::mutex m_mutex;
    std::set<std::string> m_workDirs;
};

} // namespace

TEST(UncertaintyCaseRuns, SetsAreTheLinesAfterTheHeader)
{
    EXPECT_EQ(CountParameterSets("Set-ID,a,\n4,1,\n9,2,\n17,3,\n"), 3);
    EXPECT_EQ(CountParameterSets("Set-ID,a,\n4,1,\n9,2,"), 1);  // an unfinished last line is no set
    EXPECT_EQ(CountParameterSets("Set-ID,a,\n"), 0);
    EXPECT_EQ(CountParameterSets(""), 0);
    EXPECT_EQ(ReadSetNumbers("Set-ID,a,\n4,1,\nx,2,\n 17 ,3,\n", 3), (std::vector<int>{4, 0, 17}));
}

TEST_F(CaseRunTest, ThreeSetsOnTwoWorkersKeepTheirFilesWhenAskedTo)
{
    std::set<std::thread::id> reporters;
    std::vector<int> positions;
    UncertaintyCaseRun run;
    run.keepCaseFiles = true;
    run.workers = 2;
    run.progress = [&](const std::string& message, int position) {
        reporters.insert(std::this_thread::get_id());
        positions.push_back(position);
        EXPECT_TRUE(message.rfind("Running parameter set", 0) == 0 || message == "Creating results files") << message;
    };
    CPestRunner runner;
    runner.SetScenario(m_scenario, "Field");
    runner.SetProject(m_project, MetDirOf(m_project));
    const UncertaintyCaseRunResult r = RunAllUncertaintySets(run, runner, *m_records);
    ASSERT_TRUE(r.ran) << r.message;
    EXPECT_EQ(r.setsRun, 3);
    EXPECT_FALSE(r.statisticsFailed) << r.statisticsDetail;
    // The writer's own warning about the fixture (it has no comparison file) is all.
    EXPECT_EQ(m_notes.texts(), std::vector<std::string>{"You must have a comp2exp.out file to use PEST!."});
    // Only the calling thread reported; the last report is the statistics step.
    EXPECT_EQ(reporters, std::set<std::thread::id>{std::this_thread::get_id()});
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), 4);

    EXPECT_EQ(files("UncFiles/casedata"),
              (std::vector<std::string>{"case17.ana", "case17.PLT", "case4.ana", "case4.PLT", "case9.ana", "case9.PLT"}));
    EXPECT_EQ(files("UncFiles"), (std::vector<std::string>{"ANALYSIS_MEAN.ana", "ANALYSIS_RANGE.ana", "ANALYSIS_STDDEV.ana",
                                                           "LAYER_MEAN.plt", "LAYER_RANGE.plt", "LAYER_STDDEV.plt"}));
    std::string mean;
    ReadFileBytes(JoinPath(m_scenario, "UncFiles/LAYER_MEAN.plt"), mean);
    EXPECT_NE(mean.find("10"), std::string::npos) << mean;  // (4 + 9 + 17) / 3
    // Each worker ran in its own copy; the copies and their argument files are gone.
    EXPECT_LE(m_workDirs.size(), 2u);
    for (const std::string& d : m_workDirs)
        EXPECT_NE(d.find("/.~agents-"), std::string::npos) << d;
    EXPECT_FALSE(PathExists(JoinPath(m_project, "NIVOR2_slaves")));
    EXPECT_TRUE(FindFilesToList(JoinPath(m_scenario, "pest"), "pestargs*", FindKind::Files).empty());
    EXPECT_EQ(m_records->pest.NOPTMAX, 30);
}

TEST_F(CaseRunTest, NoKeepsNothingAndAHeaderAloneStillCompletes)
{
    write("UncFiles/old.txt", "from the last run");
    UncertaintyCaseRun run;
    run.workers = 2;
    CPestRunner runner;
    runner.SetScenario(m_scenario, "Field");
    runner.SetProject(m_project, MetDirOf(m_project));
    UncertaintyCaseRunResult r = RunAllUncertaintySets(run, runner, *m_records);
    ASSERT_TRUE(r.ran);
    EXPECT_TRUE(files("UncFiles/casedata").empty());
    EXPECT_EQ(files("UncFiles").size(), 6u);  // the statistics only; the old folder went

    // No set, so no statistics: the run is not complete and the last one's results stay.
    write("pest/params.unc", "Set-ID,bd_1,\n");
    r = RunAllUncertaintySets(run, runner, *m_records);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.setsRun, 0);
    EXPECT_TRUE(r.statisticsFailed);
    EXPECT_EQ(files("UncFiles").size(), 6u);
    EXPECT_TRUE(FindFilesToList(m_scenario, ".UncFiles*", FindKind::Both).empty());
}

// One set whose output has a row more than the others' makes the statistics
// refuse (of the layer plots, or of the analysis files): the run is not
// complete, so the last complete run's results stay byte for byte and
// nothing of this run's is left in their place; the case files the user
// asked to keep are kept beside them, in the failed run's folder, named.
TEST_F(CaseRunTest, FailedStatisticsKeepTheLastCompleteResults)
{
    write("UncFiles/LAYER_MEAN.plt", "the last complete run's");
    write("UncFiles/casedata/case4.PLT", "kept before");
    for (const char* output : {"LAYER.PLT", "Field.ana"}) {
        SCOPED_TRACE(output);
        const std::string row = std::string(output) == "LAYER.PLT" ? "2 5 9 12 3\n" : "1990.002 9\n";
        const ToolLauncher suite = FakeCaseRunSuite("Field");
        CPestRunner::SetLauncher([&](const ProcessSpec& s, const ToolStart& start) {
            const RunResult r = suite(s, start);
            std::string set;
            ReadFileBytes(JoinPath(s.workDir, "set.txt"), set);
            if (PathName(s.program) == "pest" && set == "9.par") {
                std::string text;
                ReadFileBytes(JoinPath(s.workDir, output), text);
                WriteFileAtomic(JoinPath(s.workDir, output), text + row);
            }
            return r;
        });
        UncertaintyCaseRun run;
        run.workers = 2;
        run.keepCaseFiles = true;
        CPestRunner runner;
        runner.SetScenario(m_scenario, "Field");
        runner.SetProject(m_project, MetDirOf(m_project));
        const UncertaintyCaseRunResult r = RunAllUncertaintySets(run, runner, *m_records);
        EXPECT_FALSE(r.ran);
        EXPECT_EQ(r.setsRun, 3);
        EXPECT_TRUE(r.statisticsFailed);
        EXPECT_NE(r.statisticsDetail.find("case9."), std::string::npos) << r.statisticsDetail;
        EXPECT_NE(r.statisticsDetail.find("data rows"), std::string::npos) << r.statisticsDetail;
        EXPECT_NE(r.statisticsDetail.find("The results of the last complete run in UncFiles are kept.\n"
                                          "The case files you asked to keep are in " +
                                          JoinPath(m_scenario, "UncFiles-failed/casedata") + "."),
                  std::string::npos)
            << r.statisticsDetail;
        EXPECT_EQ(files("UncFiles-failed/casedata"),
                  (std::vector<std::string>{"case17.ana", "case17.PLT", "case4.ana", "case4.PLT", "case9.ana", "case9.PLT"}));
        EXPECT_TRUE(FindFilesToList(JoinPath(m_scenario, "UncFiles-failed"), "case*", FindKind::Files).empty());
        EXPECT_EQ(files("UncFiles"), std::vector<std::string>{"LAYER_MEAN.plt"});
        EXPECT_EQ(files("UncFiles/casedata"), std::vector<std::string>{"case4.PLT"});
        std::string old;
        ReadFileBytes(JoinPath(m_scenario, "UncFiles/LAYER_MEAN.plt"), old);
        EXPECT_EQ(old, "the last complete run's");
        EXPECT_TRUE(FindFilesToList(m_scenario, ".UncFiles*", FindKind::Both).empty());
        EXPECT_FALSE(PathExists(JoinPath(m_project, "NIVOR2_slaves")));
    }
}

// A set whose engine wrote NaN and an infinity: the statistics carry them
// and the run completes, naming the set's case files; without a keep, a
// failed statistics step keeps no case files. The results folder has the
// umask's mode, as the project's other folders have.
TEST_F(CaseRunTest, NanAndInfinityInACaseAreCarriedAndNamed)
{
    const ToolLauncher suite = FakeCaseRunSuite("Field");
    CPestRunner::SetLauncher([&](const ProcessSpec& s, const ToolStart& start) {
        const RunResult r = suite(s, start);
        std::string set;
        ReadFileBytes(JoinPath(s.workDir, "set.txt"), set);
        if (PathName(s.program) == "pest" && set == "9.par")
            for (const char* output : {"LAYER.PLT", "Field.ana"}) {
                std::string text;
                ReadFileBytes(JoinPath(s.workDir, output), text);
                const std::size_t last = text.rfind(' ', text.size() - 2);
                WriteFileAtomic(JoinPath(s.workDir, output),
                                text.substr(0, last + 1) + (output[0] == 'L' ? "NaN\n" : "-Infinity\n"));
            }
        return r;
    });
    const mode_t mask = ::umask(027);
    UncertaintyCaseRun run;
    run.workers = 2;
    CPestRunner runner;
    runner.SetScenario(m_scenario, "Field");
    runner.SetProject(m_project, MetDirOf(m_project));
    const UncertaintyCaseRunResult r = RunAllUncertaintySets(run, runner, *m_records);
    ::umask(mask);
    ASSERT_TRUE(r.ran) << r.message << r.statisticsDetail;
    EXPECT_EQ(r.message, "These case files hold NaN or infinite values, and the statistics show NaN or Inf where they "
                         "meet them: case9.PLT, case9.ana.");
    std::string mean;
    ReadFileBytes(JoinPath(m_scenario, "UncFiles/LAYER_MEAN.plt"), mean);
    EXPECT_NE(mean.find("nan"), std::string::npos) << mean;
    ReadFileBytes(JoinPath(m_scenario, "UncFiles/ANALYSIS_MEAN.ana"), mean);
    EXPECT_NE(mean.find("-inf"), std::string::npos) << mean;
    struct stat st {};
    ASSERT_EQ(::stat(JoinPath(m_scenario, "UncFiles").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);

    // A failed statistics step without a keep leaves no case files.
    write("pest/params.unc", "Set-ID,bd_1,\n");
    EXPECT_TRUE(RunAllUncertaintySets(run, runner, *m_records).statisticsFailed);
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "UncFiles-failed")));
}

TEST_F(CaseRunTest, NothingRunsForAStaleScenarioOrWithoutParameterSets)
{
    write("Scenario.qvp", "Field\nx\n0\n0\n0   0\n");
    UncertaintyCaseRun run;
    run.workers = 2;
    CPestRunner runner;
    runner.SetScenario(m_scenario, "Field");
    runner.SetProject(m_project, MetDirOf(m_project));
    UncertaintyCaseRunResult r = RunAllUncertaintySets(run, runner, *m_records);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.message, "Scenario data is not up to date.\nRun scenario before running it with uncertainty.");
    EXPECT_TRUE(m_workDirs.empty());
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "UncFiles")));

    EXPECT_TRUE(DeleteOneFile(JoinPath(m_scenario, "pest/params.unc")).ok);
    r = RunAllUncertaintySets(run, runner, *m_records);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.message, "Could not read " + JoinPath(m_scenario, "pest/params.unc") +
                             ": cannot open for reading (No such file or directory).\n"
                             "Run the uncertainty parameter sets (Run Optimization/Uncertainty) first.");
}

// Set 9's model fails; the file of sets is spelt as a Windows scenario has
// it. The run reads that file, names set 9 with its reason, and says how many
// sets the statistics cover.
TEST_F(CaseRunTest, AFailedSetIsNamedAndTheStatisticsSayWhatTheyCover)
{
    ASSERT_TRUE(RenameFile(JoinPath(m_scenario, "pest/params.unc"), JoinPath(m_scenario, "pest/PARAMS.UNC")).ok);
    const ToolLauncher suite = FakeCaseRunSuite("Field");
    CPestRunner::SetLauncher([&](const ProcessSpec& s, const ToolStart& start) {
        std::string set;
        ReadFileBytes(JoinPath(s.workDir, "set.txt"), set);
        if (PathName(s.program) == "pest" && set == "9.par") {
            RunResult failed;
            failed.started = true;
            failed.status.exited = true;
            failed.status.code = 2;
            return failed;
        }
        return suite(s, start);
    });
    UncertaintyCaseRun run;
    run.workers = 2;
    CPestRunner runner;
    runner.SetScenario(m_scenario, "Field");
    runner.SetProject(m_project, MetDirOf(m_project));
    const UncertaintyCaseRunResult r = RunAllUncertaintySets(run, runner, *m_records);
    ASSERT_TRUE(r.ran) << r.message;
    EXPECT_EQ(r.sets, 3);
    EXPECT_EQ(r.setsRun, 2);
    EXPECT_EQ(r.failedSets, std::vector<int>{9});
    EXPECT_EQ(r.message, "1 of 3 parameter sets failed and are left out of the results:\n\nSet 9: PEST ended with an error:\nexit code 2");
    EXPECT_EQ(r.coverage, "The statistics cover 2 of 3 parameter sets.");
    EXPECT_FALSE(r.statisticsFailed) << r.statisticsDetail;
    EXPECT_FALSE(PathExists(JoinPath(m_project, "NIVOR2_slaves")));
}

// A cancel during the first set: no further set starts, no statistics are
// made, the last complete run's results stay byte for byte, the cancel is
// told as such (no set "failed"), and nothing of the run is left.
TEST_F(CaseRunTest, ACancelledRunKeepsTheLastCompleteResultsAndLeavesNothing)
{
    write("UncFiles/LAYER_MEAN.plt", "the last complete run's");
    std::atomic<bool> cancel{false};
    std::vector<std::string> started;
    const ToolLauncher suite = FakeCaseRunSuite("Field");
    CPestRunner::SetLauncher([&](const ProcessSpec& s, const ToolStart& start) {
        started.push_back(PathName(s.program));
        cancel = true;  // the Cancel during the first set's PARREP
        return suite(s, start);
    });
    const UncertaintyCaseRunResult r = runSets(cancel);
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.failedSets.empty());
    EXPECT_EQ(r.message, "The run was cancelled: the results of the last complete run in UncFiles are kept.");
    EXPECT_EQ(started, std::vector<std::string>{"PARREP"});  // no PEST after the Cancel, no further set
    EXPECT_EQ(files("UncFiles"), std::vector<std::string>{"LAYER_MEAN.plt"});
    std::string old;
    ReadFileBytes(JoinPath(m_scenario, "UncFiles/LAYER_MEAN.plt"), old);
    EXPECT_EQ(old, "the last complete run's");
    EXPECT_TRUE(FindFilesToList(m_scenario, ".UncFiles*", FindKind::Both).empty());
    EXPECT_FALSE(PathExists(JoinPath(m_project, "NIVOR2_slaves")));

    // Before any run completed there is nothing to keep, and it says so.
    ASSERT_TRUE(DeleteFolderTree(JoinPath(m_scenario, "UncFiles")).ok);
    cancel = false;
    EXPECT_EQ(runSets(cancel).message, "The run was cancelled: no run has completed, so UncFiles holds no results.");
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "UncFiles")));
}

// A file a crash left set aside is put back before the run starts; that is
// done however the run then ends (completed, cancelled, or refused before
// its first set), and each ending says so.
TEST_F(CaseRunTest, WhatTheRecoveryDidIsToldHoweverTheRunEnds)
{
    const std::string put = JoinPath(m_scenario, "itmonthly.ss2") +
                            " had been set aside by a step the workbench did not finish; it is back in place.";
    struct Case {
        const char* what;
        bool cancel, agentsBlocked;
        std::string message;
    } const cases[] = {
        {"completed", false, false, put},
        {"cancelled", true, false,
         "The run was cancelled: the results of the last complete run in UncFiles are kept.\n\n" + put},
        {"no agent folder", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("itmonthly.ss2", "saved limits");
        // The workbench that set it aside went before it put it back: what
        // its step left is the file under a temporary's name and the journal.
        const std::string aside = JoinPath(m_scenario, "itmonthly.ss2.tmpA1b2C3");
        ASSERT_TRUE(StepRename(JoinPath(m_scenario, "itmonthly.ss2"), aside));
        StepJournal journal;
        journal.kind = StepKind::Aside;
        journal.entries.push_back({"file", {}, "itmonthly.ss2", PathName(aside)});
        ASSERT_TRUE(IdentityOf(aside, journal.entries.back().id));
        std::string journalPath;
        ASSERT_TRUE(WriteStepJournal(m_scenario, journal, journalPath).ok);
        // A meteorology file whose path is only just short enough where it
        // is cannot be copied for an agent, whose copy lies deeper.
        const std::string metDir = c.agentsBlocked ? JoinPath(m_project, "Deep Met") : std::string();
        if (c.agentsBlocked) {
            std::string deep = metDir;
            while (deep.size() + 200 < 4080)
                deep += "/" + std::string(150, 'd');
            deep += "/" + std::string(4080 - deep.size() - 7, 'f') + ".met";
            ASSERT_TRUE(MakeDirectory(PathFolder(deep)).ok);
            ASSERT_TRUE(WriteFileAtomic(deep, "rain").ok) << deep.size();
        }
        std::atomic<bool> cancel{false};
        const ToolLauncher suite = FakeCaseRunSuite("Field");
        CPestRunner::SetLauncher([&](const ProcessSpec& s, const ToolStart& start) {
            cancel = c.cancel;
            return suite(s, start);
        });
        const UncertaintyCaseRunResult r = runSets(cancel, metDir);
        EXPECT_EQ(r.ran, !c.cancel && !c.agentsBlocked);
        EXPECT_EQ(r.cancelled, c.cancel);
        if (c.agentsBlocked) {
            EXPECT_EQ(r.message.rfind("The agent folder 1 could not be prepared.\n", 0), 0u) << r.message;
            EXPECT_NE(r.message.find("\n\n" + put), std::string::npos) << r.message;
            EXPECT_TRUE(DeleteFolderTree(metDir).ok);
        } else {
            EXPECT_EQ(r.message, c.message);
        }
        std::string limits;
        ReadFileBytes(JoinPath(m_scenario, "itmonthly.ss2"), limits);
        EXPECT_EQ(limits, "saved limits");
    }
}

// PARREP or PEST that ends well but writes nothing: the set is not taken
// (no earlier set's control file or outputs pass for its own), it is named
// with the file its program did not write, and the scenario's own control
// file stays the calibration's while the copies run with NOPTMAX 0.
TEST_F(CaseRunTest, AProgramThatWritesNothingFailsItsSetAndTheControlFileStays)
{
    write("pest/main.pst", "the calibration's own control file, NOPTMAX 30\n");
    std::vector<std::string> copyNoptmax;
    const ToolLauncher suite = FakeCaseRunSuite("Field");
    CPestRunner::SetLauncher([&](const ProcessSpec& s, const ToolStart& start) {
        const std::string program = PathName(s.program);
        std::string set;
        ReadFileBytes(JoinPath(s.workDir, "set.txt"), set);
        if (program == "PARREP") {
            std::vector<std::string> lines;
            ReadTextLines(PestFile(s.workDir, "main.pst"), lines);
            copyNoptmax.push_back(lines.size() > 8 ? lines[8].substr(0, lines[8].find(' ')) : "");
            if (PathName(s.args.at(0)) == "case9.par") {
                RunResult quiet;  // ends well, writes nothing
                quiet.started = quiet.status.exited = true;
                quiet.status.code = 0;
                return quiet;
            }
        }
        if (program == "pest" && set == "17.par") {
            RunResult quiet;
            quiet.started = quiet.status.exited = true;
            quiet.status.code = 0;
            return quiet;
        }
        return suite(s, start);
    });
    UncertaintyCaseRun run;
    run.workers = 1;  // set 9 runs after set 4 in the same copy
    CPestRunner runner;
    runner.SetScenario(m_scenario, "Field");
    runner.SetProject(m_project, MetDirOf(m_project));
    const UncertaintyCaseRunResult r = RunAllUncertaintySets(run, runner, *m_records);
    EXPECT_TRUE(r.ran) << r.message;
    EXPECT_EQ(r.failedSets, (std::vector<int>{9, 17}));
    EXPECT_NE(r.message.find("Set 9: PARREP ended without writing "), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("/pest/case.pst."), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("Set 17: PEST ended without writing "), std::string::npos) << r.message;
    EXPECT_EQ(r.coverage, "The statistics cover 1 of 3 parameter sets.");
    EXPECT_EQ(copyNoptmax, (std::vector<std::string>{"0", "0", "0"}));
    std::string control;
    ReadFileBytes(JoinPath(m_scenario, "pest/main.pst"), control);
    EXPECT_EQ(control, "the calibration's own control file, NOPTMAX 30\n");
}

// The scenario's cultivar file is one its calibration derives. While the
// first set runs the user edits it and the measurements and adds files of
// the suite's kinds of names: each stays byte for byte whether the run
// completes, is cancelled or fails in its statistics. Meanwhile the run
// writes nothing into the scenario but its own results folder; a run that
// does not complete leaves the scenario as it was (but for the user's
// files), one that completes changes only UncFiles, and no run folder stays.
TEST_F(CaseRunTest, TheUsersFilesSurviveAndOnlyACompleteRunChangesUncFiles)
{
    write("pest/main.pst", "pcf\n* model input/output\n./pest/p2pcul1.tpl  ./pest/p2pcul1.in\n* prior information\n");
    write("pest/p2pcul1.in",
          "* parameter data\nc = 0.47\n* template and model input files\n\"./pest/cul1.tpl\"    \"./A.cul\"\n");
    write("UncFiles/LAYER_MEAN.plt", "the last complete run's");
    enum class Ending { Completes, Cancelled, StatisticsFail };
    for (const Ending ending : {Ending::Completes, Ending::Cancelled, Ending::StatisticsFail}) {
        SCOPED_TRACE(ending == Ending::Completes ? "completes" : ending == Ending::Cancelled ? "cancelled" : "fails");
        for (const auto& [name, bytes] : kUsersEdits)
            ASSERT_TRUE(RemoveIfPresent(JoinPath(m_scenario, name)).ok);
        write("A.cul", "PC0001 TEST CULTIVAR    IB0001 0.47\n");
        write("expdata.dat", "measured\n");
        const Tree before = TreeOf(m_scenario);
        Tree expected = before;
        for (const auto& [name, bytes] : kUsersEdits)
            expected[name] = bytes;

        std::atomic<bool> cancel{false};
        bool edited = false;
        Tree during;
        const ToolLauncher suite = FakeCaseRunSuite("Field");
        CPestRunner::SetLauncher([&](const ProcessSpec& s, const ToolStart& start) {
            const RunResult r = suite(s, start);
            if (PathName(s.program) != "pest")
                return r;
            std::string set;
            ReadFileBytes(JoinPath(s.workDir, "set.txt"), set);
            if (ending == Ending::StatisticsFail && set == "9.par") {
                std::string text;
                ReadFileBytes(JoinPath(s.workDir, "LAYER.PLT"), text);
                WriteFileAtomic(JoinPath(s.workDir, "LAYER.PLT"), text + "2 5 9 12 3\n");
            }
            if (!edited) {
                edited = true;
                during = TreeOf(m_scenario);
                EditAsTheUser(m_scenario);
                cancel = ending == Ending::Cancelled;
            }
            return r;
        });
        const UncertaintyCaseRunResult r = runSets(cancel);
        EXPECT_EQ(r.ran, ending == Ending::Completes) << r.message;
        EXPECT_EQ(r.cancelled, ending == Ending::Cancelled);
        EXPECT_EQ(r.statisticsFailed, ending == Ending::StatisticsFail);
        ASSERT_TRUE(edited);
        // While the sets ran, the scenario held only its own files and the run's results folder.
        for (const auto& [name, bytes] : during)
            if (name.rfind(".UncFiles-new-", 0) != 0) {
                EXPECT_TRUE(before.count(name) && before.at(name) == bytes) << name;
            }
        EXPECT_EQ(during.size(), before.size()) << "the run wrote into the scenario";

        Tree after = TreeOf(m_scenario);
        if (ending == Ending::Completes) {
            EXPECT_EQ(files("UncFiles").size(), 6u);
            for (Tree* t : {&after, &expected})
                std::erase_if(*t, [](const auto& entry) { return entry.first.rfind("UncFiles/", 0) == 0; });
        }
        EXPECT_EQ(after, expected);
        ExpectNoRunFolderBeside(m_scenario);
        EXPECT_FALSE(PathExists(JoinPath(m_project, "NIVOR2_slaves")));
    }
}

// A case scenario's PARREP and PEST work in a folder of the case's own.
// When PEST ran, what they wrote reaches the case before the import; a file
// the user edits or adds in the case meanwhile stays byte for byte, and the
// run's re-pointed run-file list is never the case's. A run that fails
// leaves the case as Save As made it (but for its stamp and the user's
// files), and its message names the case's files, never the run's folder.
// The open scenario is only read, and no run folder stays.
TEST_F(CaseRunTest, ACaseScenarioRunsInAFolderOfItsOwn)
{
    write("A.cul", "PC0001 TEST CULTIVAR    IB0001 0.47\n");
    write("expdata.dat", "measured\n");
    std::vector<std::string> imported;
    Tree atImport;
    ScenarioServices services;
    services.saveScenarioAs = [](const std::string& projectDir, const std::string& scenarioDir, const std::string& name,
                                 const std::string&, std::string& newDir, ScenarioRecords&) {
        ScenarioCopyResult r;
        newDir = JoinPath(projectDir, name);
        const FileResult copied = CopyFolderTree(scenarioDir, newDir);
        r.ok = copied.ok;
        r.error = copied.error;
        return r;
    };
    services.retargetScenarioFiles = [](const std::string&, const std::string& newDir, const std::string&) {
        return WriteFileAtomic(JoinPath(newDir, "ipnames.dat"), newDir + "/NIVOR.DAT\n");
    };
    services.importFromLegacyFolder = [&](const std::string& folder, ScenarioRecords&) {
        imported.push_back(folder);
        atImport = TreeOf(folder);
        return std::string();
    };
    const ScenarioServices previous = SetScenarioServices(services);
    const Tree open = TreeOf(m_scenario);

    // The user edits the case's inputs while its run goes, but in the first
    // case: a run that completes meanwhile is not the set's, and says why.
    enum class Ending { Completes, PestFails, ParrepWritesNothing };
    struct Case {
        Ending ending;
        int set;
        bool userEdits = true;
    } const cases[] = {{Ending::Completes, 4, false},
                       {Ending::Completes, 5},
                       {Ending::PestFails, 9},
                       {Ending::ParrepWritesNothing, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        const std::string caseDir = JoinPath(m_project, CaseScenarioName("Field", c.set));
        imported.clear();
        Tree madeByCopy;
        const ToolLauncher suite = FakeCaseRunSuite("Field");
        CPestRunner::SetLauncher([&](const ProcessSpec& s, const ToolStart& start) {
            const std::string program = PathName(s.program);
            if (program == "PARREP") {
                EXPECT_NE(s.workDir, caseDir);
                madeByCopy = TreeOf(caseDir);
                if (c.userEdits)
                    EditAsTheUser(caseDir);
                if (c.ending == Ending::ParrepWritesNothing) {
                    RunResult quiet;  // ends well, writes nothing
                    quiet.started = quiet.status.exited = true;
                    quiet.status.code = 0;
                    return quiet;
                }
            }
            if (program == "pest" && c.ending == Ending::PestFails) {
                RunResult failed;
                failed.started = failed.status.exited = true;
                failed.status.code = 2;
                return failed;
            }
            return suite(s, start);
        });
        CPestRunner runner;
        runner.SetScenario(m_scenario, "Field");
        runner.SetProject(m_project, MetDirOf(m_project));
        const CaseScenarioResult r = CreateCaseScenario(c.set, runner);
        ASSERT_TRUE(r.made) << r.message;
        EXPECT_EQ(r.dir, caseDir);
        EXPECT_EQ(runner.ScenarioDir(), m_scenario);
        EXPECT_EQ(r.message.find(".~"), std::string::npos) << r.message;

        Tree after = TreeOf(caseDir);
        if (c.userEdits) {
            for (const auto& [name, bytes] : kUsersEdits)
                EXPECT_EQ(after[name], bytes) << name;
        }
        EXPECT_EQ(after["ipnames.dat"], caseDir + "/NIVOR.DAT\n");
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(name.find(".from-run") == std::string::npos && name.find("pestargs") == std::string::npos &&
                        name.find(".cultemp") == std::string::npos)
                << name;
        const std::vector<std::string> stamp = SplitLines(after["Scenario.qvp"]);
        ASSERT_EQ(stamp.size(), 5u);
        if (c.ending == Ending::Completes && !c.userEdits) {
            EXPECT_EQ(r.message, "");
            EXPECT_EQ(stamp[4], "2   0");
            // The import read what the run wrote, from the case.
            ASSERT_EQ(imported, std::vector<std::string>{caseDir});
            EXPECT_EQ(atImport["pest/case.rec"], "PEST RUN RECORD: CASE case\n");
            EXPECT_EQ(atImport["set.txt"], "4.par");
            EXPECT_NE(atImport["LAYER.PLT"], "");
        } else {
            EXPECT_EQ(r.message.rfind("The scenario Field-Case" + std::to_string(c.set) +
                                          " does not hold the values of parameter set " + std::to_string(c.set) + ":\n",
                                      0),
                      0u)
                << r.message;
            EXPECT_EQ(stamp[4], "0   0");
            EXPECT_TRUE(imported.empty());
            if (c.ending == Ending::Completes) {
                // Published, but of inputs changed meanwhile: named, not taken.
                EXPECT_NE(r.message.find(caseDir + "/expdata.dat (changed while the run went)"), std::string::npos)
                    << r.message;
                EXPECT_NE(r.message.find("not current"), std::string::npos) << r.message;
                for (const auto& [name, bytes] : kUsersEdits)
                    EXPECT_EQ(after[name], bytes) << name;
            } else {
                Tree expected = madeByCopy;
                for (const auto& [name, bytes] : kUsersEdits)
                    expected[name] = bytes;
                expected["Scenario.qvp"] = after["Scenario.qvp"];
                EXPECT_EQ(after, expected);
            }
        }
        if (c.ending == Ending::ParrepWritesNothing) {
            EXPECT_NE(r.message.find("PARREP ended without writing " + caseDir + "/"), std::string::npos) << r.message;
        }
        ExpectNoRunFolderBeside(caseDir);
        EXPECT_EQ(TreeOf(m_scenario), open);
    }
    SetScenarioServices(previous);
}

TEST(CaseScenarios, NamesMarksAndScenarioFile)
{
    EXPECT_EQ(CaseScenarioName("Field", 12), "Field-Case12");
    EXPECT_EQ(CaseScenarioFileText("Field-Case3", 3, 1700000000, true),
              "Field-Case3\r\nAutomatically generated scenario for uncertainty case 3\r\n1700000000\r\n1700000000\r\n2   0\r\n");
    EXPECT_EQ(MarkedSets({{"1", "3"}, {"", "5"}, {"0", "7"}, {"2", "12"}, {"x", "13"}}), (std::vector<int>{3, 12}));
    // An empty field moves the later values one column to the left.
    EXPECT_EQ(RmseTable("Set-ID,Phi,LAI,ET,\n3,1.5,,0.2,\n"),
              (std::vector<std::vector<std::string>>{{"Set-ID", "Phi", "LAI", "ET"}, {"3", "1.5", "0.2"}}));
    // A table without its header keeps its first set as a row.
    EXPECT_EQ(RmseTable("1,10.5,0.1,\n2,20.5,0.2,\n"),
              (std::vector<std::vector<std::string>>{{"Set-ID", "Phi"}, {"1", "10.5", "0.1"}, {"2", "20.5", "0.2"}}));
    EXPECT_TRUE(RmseTable("").empty());
}
