// The uncertainty analysis of the example scenario, walked from the
// production start-up: after a calibration from "Run Optimization/
// Uncertainty", the uncertainty page computes the Jacobian and the
// covariance through the suite's stand-ins, "Non-Linear" brings its page,
// three sampled sets run side by side, and the best two run again.

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "estimation/nonlinearcompute.h"
#include "estimation/nonlinearpage.h"
#include "estimation/pestrunmain.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunsheet.h"
#include "estimation/uncertaintypage.h"
#include "platform/controls.h"
#include "platform/spreadsheet3.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/loopbackport.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/runfolder.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "calibrationsetup.h"
#include "cancelprogramwindow.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using namespace nivor;

namespace {

class UncertaintyJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_scenario = StartOnExampleScenario();
        ASSERT_FALSE(m_scenario.empty());
    }
    void TearDown() override
    {
        SetModalHook({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QPlainTextEdit*>(w))
                w->close();
        AppTest::TearDown();
        UndoWorkbenchRegistration();
        CScenarioView::PlugCommand(ID_PEST_INPUT, nullptr);
        CScenarioView::PlugCommand(ID_PEST_RUN, nullptr);
        CPestRunner::SetLauncher({});
        CPestRunner::SetWaiter({});
    }
    static void RunScenario() { ASSERT_TRUE(RunScenarioFromMenu()); }
    std::string Pest(const std::string& name) const { return JoinPath(JoinPath(m_scenario, m_pest), name); }
    void WalkJacobianCovarianceAndSets();
    // The outputs of the scenario's own run: engine outputs, run stamp and
    // the project's analysis file.
    std::vector<std::string> OwnOutputs() const
    {
        std::vector<std::string> paths;
        for (const char* name : {"COMP2EXP.OUT", "LAYER.PLT", "NIVOR.OUT", "OVERVIEW.OUT", "Scenario.qvp"})
            paths.push_back(ResolvePathNoCase(JoinPath(m_scenario, name)));
        paths.push_back(ResolvePathNoCase(JoinPath(AnalysisDirOf(PathFolder(m_scenario)), PathName(m_scenario) + ".ana")));
        return paths;
    }
    // Every file of a folder, by name.
    static std::map<std::string, std::string> FilesOf(const std::string& folder)
    {
        std::map<std::string, std::string> files;
        for (const std::string& name : FindFilesToList(folder, "*", FindKind::Files))
            files[name] = apptest::Read(JoinPath(folder, name));
        return files;
    }
    template <class Page>
    static void Click(Page& page, int id)
    {
        ASSERT_TRUE(page.GetDlgItem(id)->IsWindowEnabled()) << id;
        page.template GetDlgItemAs<CButton>(id)->Click();
    }
    std::string m_scenario;
    std::string m_pest = "pest"; // the calibration folder as on disk
    bool m_failFirstSelectedSet = false;
    bool m_staleJacobian = false;
    bool m_failFirstSubreg1 = false;
    bool m_failJacobianPest = false;       // the first Jacobian's PEST fails, its record saying why
    std::atomic<bool> m_failNextPest{false}; // armed as that step starts
    bool m_cancelSelectedSets = false;  // Cancel as the second chosen set starts
    bool m_cancelJacobian = false;      // a second Jacobian, after the covariance, cancelled
    bool m_cancelLatinSets = false;     // a second Generate Sets, Latin Hypercube, cancelled
    // The calibration, the Jacobian and the chosen sets on the parallel
    // master with two agents, the port locks' folder open to other users
    // before each run.
    bool m_parallel = false;
    CPEST_Run_Nonlinear_Compute* m_compute = nullptr;
    std::string m_lockFolder; // where the parallel runs' port locks go
    // The lock folder as another user could have left it: writable by all.
    void OpenLockFolder() const
    {
        std::filesystem::create_directories(m_lockFolder);
        std::filesystem::permissions(m_lockFolder, std::filesystem::perms::all);
    }
    // Whether the suite's program starts in the chosen sets' own folder,
    // a hidden sibling of the scenario.
    bool InRunFolder(const std::string& dir) const
    {
        return PathFolder(dir) == PathFolder(m_scenario) && PathName(dir).rfind(RunFolderStem(m_scenario), 0) == 0;
    }
    // The user's files added or edited while the sets run: files of any
    // name in the calibration folder, an edit to the observations and to a
    // cultivar file (made when there is none yet). Each is expected byte
    // for byte after the run.
    std::map<std::string, std::string> m_usersFiles;
    // A cultivar file the engine reads, with the given P1.
    static std::string Cultivars(const std::string& p1)
    {
        return "*MAIZE GENOTYPE COEFFICIENTS\n@VAR#  VRNAME..........  ECO#    P1    P2    P5    G2    G3 PHINT\n"
               "PC0001 2500-2600 GDD    IB0001 " + p1 + " 0.750 780.0 750.0 8.50 49.00\n";
    }
    // Files of the user's own names, and edits of two inputs, written while
    // a run goes. An input edited while a run that completes goes leaves its
    // results not current (the calibration's and the case runs' tests show
    // it): where the steps must go on to the end, the user's files are new ones.
    void WriteUsersFiles(bool editInputs = true)
    {
        const std::string inputs = editInputs ? "" : "-mine";
        m_usersFiles = {{Pest("case.notes"), "the user's notes\n"},
                        {Pest("case-study.par"), "single point\nx 0.5 1 0\n"},
                        {Pest("best.par"), "single point\nx 0.25 1 0\n"},
                        {JoinPath(m_scenario, "expdata.dat" + inputs), apptest::Read(JoinPath(m_scenario, "expdata.dat")) + "\n"},
                        {JoinPath(m_scenario, "MZCER.cul" + inputs), Cultivars("165.0")}};
        // Written again only when changed: a second write is an edit of its own.
        for (const auto& [path, bytes] : m_usersFiles)
            ASSERT_TRUE(WriteFileIfChanged(path, bytes).ok) << path;
    }
    void ExpectUsersFiles() const
    {
        EXPECT_FALSE(m_usersFiles.empty());
        for (const auto& [path, bytes] : m_usersFiles)
            EXPECT_TRUE(apptest::Read(path) == bytes) << path;
        for (const std::string& folder : {m_scenario, Pest("")})
            EXPECT_TRUE(FindFilesToList(folder, "*.from-run*", FindKind::Both).empty()) << folder;
    }
    std::vector<std::string> m_started; // the suite's programs, once a failure is staged
    std::mutex m_startedMutex;
};

} // namespace

TEST_F(UncertaintyJourney, JacobianCovarianceAndParameterSetsFromTheMenu)
{
    WalkJacobianCovarianceAndSets();
}

// The first of the two chosen sets fails (its PARREP): the run names it with
// its reason, goes on with the other, and does not call itself complete.
TEST_F(UncertaintyJourney, AChosenSetThatFailsIsNamedAndTheRunIsNotComplete)
{
    m_failFirstSelectedSet = true;
    WalkJacobianCovarianceAndSets();
}

// A Jacobian of an earlier run that cannot be removed (a folder under its
// name) would pass for this run's: PEST is not run, the message names it,
// and the step is not done until it runs again once the name is free.
TEST_F(UncertaintyJourney, AnEarlierJacobianThatStaysIsToldAndTheStepIsNotDone)
{
    m_staleJacobian = true;
    WalkJacobianCovarianceAndSets();
}

// The Jacobian step's PEST fails: its run record goes with the step's own
// folder, so the box names the copy kept beside the calibration folder,
// which holds that record; the calibration's own record never changed and
// the step is not done.
TEST_F(UncertaintyJourney, AFailedJacobianNamesItsKeptRunRecord)
{
    m_failJacobianPest = true;
    WalkJacobianCovarianceAndSets();
}

// SUBREG1 fails the first time: step 1 stops there (PWTADJ2 and PEST do not
// run on what it left), says why, and is not done until it runs again.
TEST_F(UncertaintyJourney, AFailedSubreg1StopsTheJacobianStep)
{
    m_failFirstSubreg1 = true;
    WalkJacobianCovarianceAndSets();
}

// The chosen sets' run is cancelled as its second set starts: the tables of
// the all-sets run stay byte for byte (and no "output.unc" appears), the
// first set's improved values are not kept, nothing of the run is left, and
// the scenario's outputs and analysis file are its own again, its light
// still green.
TEST_F(UncertaintyJourney, CancelledChosenSetsKeepTheTablesAndTheScenariosOwnOutputs)
{
    m_cancelSelectedSets = true;
    WalkJacobianCovarianceAndSets();
}

// A Jacobian step cancelled after a complete one and its covariance: the
// calibration folder (the last complete matrix, control and derivation
// files, record) and the scenario's files are byte for byte as before, the
// light stays green, the covariance and the analysis choice are still done,
// and the walk goes on from them.
TEST_F(UncertaintyJourney, ACancelledJacobianKeepsTheLastCompleteOne)
{
    m_cancelJacobian = true;
    WalkJacobianCovarianceAndSets();
}

// Generate Sets again after a complete one, now with Latin Hypercube, and
// cancelled as a set runs: the message says the last complete run's sets
// and tables are kept, and they are, byte for byte: the case files are the
// ones the tables describe, so Run Sets runs what its rows show.
TEST_F(UncertaintyJourney, ACancelledLatinHypercubeRunKeepsTheCaseFilesWithTheirTables)
{
    m_cancelLatinSets = true;
    WalkJacobianCovarianceAndSets();
}

// Each parallel run (the calibration, the Jacobian, the chosen sets) finds
// the folder of the agents' port locks writable by other users, makes it
// private and says so once it is over.
TEST_F(UncertaintyJourney, EveryParallelRunTellsWhereItsPortLockWasKept)
{
    // Set for the test, put back however it ends.
    struct Env {
        std::string name;
        std::optional<std::string> was;
        Env(const char* n, const char* value) : name(n)
        {
            if (const char* v = std::getenv(n))
                was = v;
            value ? (void)::setenv(n, value, 1) : (void)::unsetenv(n);
        }
        ~Env() { was ? (void)::setenv(name.c_str(), was->c_str(), 1) : (void)::unsetenv(name.c_str()); }
    };
    TempDir tmp;
    // The locks then go to TMPDIR's fixed folder, of the test's own.
    const Env runtime("XDG_RUNTIME_DIR", nullptr), tmpdir("TMPDIR", tmp.path().c_str()),
        wait("NIVOR_BEOPEST_WAIT_S", "30");
    m_lockFolder = PortLockFolder();
    ASSERT_EQ(PathFolder(m_lockFolder), tmp.path());
    m_parallel = true;
    WalkJacobianCovarianceAndSets();
}

// A scenario made on Windows holds its calibration folder as "PEST": every
// step reads, writes and hands the suite that folder, and none makes a "pest".
TEST_F(UncertaintyJourney, ACalibrationFolderSpeltPESTIsTheOneEveryStepUses)
{
    m_pest = "PEST";
    ASSERT_TRUE(MakeDirectory(JoinPath(m_scenario, m_pest)).ok);
    WalkJacobianCovarianceAndSets();
    // (PathExists finds any spelling: the exact name is what matters here.)
    EXPECT_FALSE(std::filesystem::exists(JoinPath(m_scenario, "pest")));
    const std::string control = apptest::Read(Pest("main.pst"));
    EXPECT_NE(control.find("./PEST/main.ins"), std::string::npos) << control;
    EXPECT_EQ(control.find("./pest/"), std::string::npos) << control;
}

void UncertaintyJourney::WalkJacobianCovarianceAndSets()
{
    RunScenario();
    PrepareBulkDensityCalibration(OpenWindowRecords().pest, 2, m_parallel);
    if (m_parallel)
        theApp.Run().calibration.SetProcessorCount(2);
    CPestSettings& s = OpenWindowRecords().pest;
    s.NumParameterSets = 3;
    s.SamplingMethod = 0;
    s.RefineSets = 0;

    const std::string madePrivate = "The folder " + m_lockFolder +
                                    " of the calibration's port locks could be written by other users; it was made "
                                    "private to you.";
    ScriptedPrompter script;
    // A cancel is told in one box, once the progress box has gone and what
    // the run set aside is back.
    bool progressOpen = false;
    const auto toldAfterTheRun = [&] {
        EXPECT_FALSE(progressOpen);
        EXPECT_TRUE(FindFilesToList(Pest(""), "inputs-aside.*", FindKind::Both).empty());
    };
    if (m_parallel)
        script.expectMessage(IDOK, madePrivate);
    script.expectMessage(IDOK, "PEST has finished running.");
    script.expectMessage(IDYES, "Have all optimized values been imported");
    if (m_parallel) {
        script.expectMessage(IDOK, madePrivate);
        script.expectMessage(IDOK, madePrivate);
    }
    if (m_staleJacobian) {
        script.expectMessage(IDOK, "PEST was not run: the jacobian matrix of an earlier run could not be removed:\n" +
                                       Pest("main.jco") + ": is a folder");
        script.expectMessage(IDYES, "Have all optimized values been imported");
    }
    if (m_failFirstSubreg1) {
        script.expectMessage(IDOK, "\"SUBREG1\" ended with an error:\nSUBREG1: cannot read the control file");
        script.expectMessage(IDYES, "Have all optimized values been imported");
    }
    const std::string failedRecord = "PEST RUN RECORD: CASE main\n\nError condition prevents continued PEST "
                                     "execution:\n\nModel run 4 failed.\n";
    const std::string keptRecord = JoinPath(m_scenario, "pest-failed-jacobian.rec");
    if (m_failJacobianPest) {
        script.expectMessage(IDOK, "\n\nWhat PEST wrote about this run is kept as " + keptRecord +
                                       ".\nThe scenario's inputs and results and the calibration files are as they "
                                       "were before the step; the last complete jacobian matrix is kept.");
        script.expectMessage(IDYES, "Have all optimized values been imported");
    }
    if (m_cancelJacobian) {
        script.expectMessage(IDYES, "Have all optimized values been imported");
        script.expectMessage(IDOK, "The jacobian matrix was not computed: PEST was stopped by Cancel.\nThe scenario's "
                                   "inputs and results and the calibration files are as they were before the step; "
                                   "the last complete jacobian matrix is kept.");
    }
    if (m_failFirstSelectedSet)
        script.expectMessage(IDOK, "1 of 2 parameter sets failed and are left out of the results:");
    if (m_cancelLatinSets)
        script.expectMessageWhileOpen(
            IDOK, "The run was cancelled: the last complete run's parameter sets and tables are kept.", toldAfterTheRun);
    // The sets ran in a folder of their own: nothing of theirs is left to
    // remove or name.
    if (m_cancelSelectedSets)
        script.expectMessageWhileOpen(IDOK,
                                      "The run was cancelled: the tables of the last complete run are kept.\n"
                                      "The scenario's inputs and outputs are as they were before the run.",
                                      toldAfterTheRun);
    std::map<std::string, std::string> tablesBefore;  // the all-sets run's, as the chosen sets start
    std::map<std::string, std::string> outputsBefore; // the scenario's own, then
    int chosenParreps = 0;
    if (m_cancelSelectedSets) {
        CPestRunner::SetLauncher([&](const ProcessSpec& spec, const ToolStart& start) {
            ProcessSpec s = spec;
            if (PathName(s.program) == "PARREP" && InRunFolder(s.workDir)) {
                if (++chosenParreps == 1) {
                    for (const char* name : {"case.phi", "rmse.unc", "params.unc", "case1.par", "case2.par", "case3.par"})
                        tablesBefore[name] = apptest::Read(Pest(name));
                    WriteUsersFiles();
                }
            }
            if (s.out == StreamTarget::Inherit)
                s.out = StreamTarget::Null;
            if (s.err == StreamTarget::Inherit)
                s.err = StreamTarget::Null;
            if (chosenParreps == 2 && PathName(s.program) == "PARREP" && InRunFolder(s.workDir)) {
                // Cancelled as the second set's PARREP ends, its case.pst
                // written whatever the speed of the program's start and stop:
                // the stop is seen as its wait ends, and nothing more starts.
                RunResult r = RunAndWait(s, -1, start.tick);
                m_compute->GetDlgItemAs<CButton>(IDCANCEL)->Click();
                r.cancelled = true;
                return r;
            }
            return RunAndWait(s, -1, start.tick, start.stop);
        });
    }
    if (m_failFirstSelectedSet || m_failFirstSubreg1 || m_failJacobianPest) {
        // The chosen sets run in a folder of their own; the first one's
        // PARREP fails (the user's files written meanwhile), or the first
        // SUBREG1.
        CPestRunner::SetLauncher([this, failedRecord, parrepFailed = false, subregFailed = false,
                                  usersWrote = false](const ProcessSpec& spec, const ToolStart& start) mutable {
            ProcessSpec s = spec;
            const std::string program = PathName(s.program);
            {
                // The sampled sets run side by side: their workers start programs at once.
                const std::lock_guard<std::mutex> lock(m_startedMutex);
                m_started.push_back(program);
                // The user's files, as the sampled sets' first PEST starts
                // in an agent's copy (inside the sets' own folder).
                if (m_failFirstSelectedSet && program == "pest" && !usersWrote &&
                    s.workDir.find("/.~agents-") != std::string::npos) {
                    usersWrote = true;
                    WriteUsersFiles(false);
                }
            }
            const bool failParrep =
                m_failFirstSelectedSet && program == "PARREP" && InRunFolder(s.workDir) && !parrepFailed;
            const bool failSubreg = m_failFirstSubreg1 && program == "SUBREG1" && !subregFailed;
            if (program == "pest" && m_failNextPest.exchange(false)) {
                // Where the step's PEST runs: the folder of its own.
                WriteFileAtomic(JoinPath(s.workDir, "pest/main.rec"), failedRecord);
                RunResult r;
                r.started = true;
                r.status.exited = true;
                r.status.code = 2;
                r.message = "pest: a model run failed";
                return r;
            }
            if (failParrep || failSubreg) {
                if (failParrep)
                    WriteUsersFiles(false);
                (failParrep ? parrepFailed : subregFailed) = true;
                RunResult r;
                r.started = true;
                r.status.exited = true;
                r.status.code = 1;
                r.message = failParrep ? "PARREP: cannot read the parameter value file"
                                       : "SUBREG1: cannot read the control file";
                return r;
            }
            if (s.out == StreamTarget::Inherit)
                s.out = StreamTarget::Null;
            if (s.err == StreamTarget::Inherit)
                s.err = StreamTarget::Null;
            return RunAndWait(s, -1, start.tick, start.stop);
        });
    }
    std::vector<std::string> finalTexts;
    std::map<std::string, std::string> pestBefore; // the calibration folder as the chosen sets start
    int sheets = 0;
    ModalHookScope hook([&](CDialog& d) {
        if (auto* compute = dynamic_cast<CPEST_Run_Nonlinear_Compute*>(&d)) {
            m_compute = compute;
            progressOpen = true;
            // A cultivar file of the user's, there before the chosen sets run
            // (the last progress box of the walk).
            if (finalTexts.size() == (m_cancelLatinSets ? 2u : 1u) && !PathExists(JoinPath(m_scenario, "MZCER.cul"))) {
                ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "MZCER.cul"), Cultivars("160.0")).ok);
            }
            if (m_cancelSelectedSets && finalTexts.size() == 1) {
                for (const std::string& name : FindFilesToList(Pest(""), "*", FindKind::Files))
                    pestBefore[name] = apptest::Read(Pest(name));
                for (const std::string& path : OwnOutputs()) {
                    EXPECT_TRUE(PathExists(path)) << path;
                    outputsBefore[path] = apptest::Read(path);
                }
            }
            compute->StartRuns();
            finalTexts.push_back(compute->GetDlgItemText(CPEST_Run_Nonlinear_Compute::IDC_TITLE));
            compute->GetDlgItemAs<CButton>(IDOK)->Click();
            progressOpen = false;
            return;
        }
        auto* sheet = dynamic_cast<CPEST_RunSheet*>(&d);
        ASSERT_NE(sheet, nullptr);
        ++sheets;
        CPEST_Run_Main& main = *sheet->MainPage();
        Click(main, 1923);
        Click(main, 1968);
        if (m_parallel)
            OpenLockFolder();
        Click(main, 1924);
        ASSERT_EQ(main.Records().pest.StepDone[2], 1);
        ASSERT_EQ(sheet->GetPageCount(), 2);
        EXPECT_EQ(sheet->GetTabText(1), "Uncertainty Analysis Control");
        ASSERT_TRUE(sheet->SetActivePage(1));
        CPEST_Run_Uncertainty& unc = *sheet->UncertaintyPage();
        EXPECT_FALSE(unc.GetDlgItem(1944)->IsWindowEnabled());
        if (m_failFirstSubreg1) {
            // The calibration's files, the control file SUBREG1 failed on included.
            const auto calibrationBefore = FilesOf(Pest(""));
            m_started.clear();
            Click(unc, 1943);
            EXPECT_EQ(main.Records().pest.StepDone[3], 0);
            EXPECT_EQ(m_started, std::vector<std::string>{"SUBREG1"}) << "nothing runs on what SUBREG1 left";
            EXPECT_FALSE(unc.GetDlgItem(1944)->IsWindowEnabled());
            EXPECT_TRUE(FilesOf(Pest("")) == calibrationBefore);
        }
        if (m_failJacobianPest) {
            const std::string calibrationRecord = apptest::Read(Pest("main.rec"));
            m_failNextPest = true;
            Click(unc, 1943);
            EXPECT_FALSE(m_failNextPest);
            EXPECT_EQ(main.Records().pest.StepDone[3], 0);
            EXPECT_FALSE(unc.GetDlgItem(1944)->IsWindowEnabled());
            const std::string box = script.messages().back().text;
            EXPECT_EQ(box.rfind("PEST did not write the jacobian matrix " + Pest("main.jco") +
                                    ".\nPEST ended with an error:\npest: a model run failed\nIts run record ends:\n",
                                0),
                      0u)
                << box;
            EXPECT_NE(box.find("Model run 4 failed."), std::string::npos) << box;
            EXPECT_EQ(apptest::Read(keptRecord), failedRecord);
            EXPECT_FALSE(PathExists(JoinPath(m_scenario, "pest-failed-jacobian.rmr")));
            EXPECT_EQ(apptest::Read(Pest("main.rec")), calibrationRecord);
        }
        if (m_staleJacobian) {
            std::filesystem::remove(Pest("main.jco")); // the calibration's own
            ASSERT_TRUE(MakeDirectory(JoinPath(Pest("main.jco"), "inside")).ok);
            Click(unc, 1943);
            EXPECT_EQ(main.Records().pest.StepDone[3], 0);
            EXPECT_FALSE(unc.GetDlgItem(1944)->IsWindowEnabled());
            std::filesystem::remove_all(Pest("main.jco"));
        }
        if (m_parallel)
            OpenLockFolder();
        Click(unc, 1943);
        ASSERT_EQ(main.Records().pest.StepDone[3], 1);
        EXPECT_TRUE(PathExists(Pest("main.jco")));
        Click(unc, 1944);
        ASSERT_EQ(main.Records().pest.StepDone[4], 1);
        if (m_cancelJacobian) {
            const auto calibrationBefore = FilesOf(Pest("")), scenarioBefore = FilesOf(m_scenario);
            ASSERT_TRUE(calibrationBefore.count("main.jco") && calibrationBefore.count("cov.mat"));
            std::map<std::string, std::string> outputsBefore;
            for (const std::string& path : OwnOutputs())
                outputsBefore[path] = apptest::Read(path);
            ::setenv("NIVOR_STANDIN_DAY_MS", "20", 1);
            {
                CancelProgramWindow cancel("pest", 1500);
                Click(unc, 1943);
                EXPECT_TRUE(cancel.Pressed());
            }
            ::unsetenv("NIVOR_STANDIN_DAY_MS");
            EXPECT_EQ(main.Records().pest.StepDone[3], 1);
            EXPECT_EQ(main.Records().pest.StepDone[4], 1);
            EXPECT_TRUE(unc.GetDlgItem(1944)->IsWindowEnabled());
            EXPECT_TRUE(FilesOf(Pest("")) == calibrationBefore);
            EXPECT_TRUE(FilesOf(m_scenario) == scenarioBefore);
            for (const auto& [path, bytes] : outputsBefore)
                EXPECT_TRUE(apptest::Read(path) == bytes) << path << " differs";
            EXPECT_EQ(apptest::Lines(JoinPath(m_scenario, "Scenario.qvp")).at(4), "1   0");
            EXPECT_TRUE(FindFilesToList(m_scenario, "inputs-aside.*", FindKind::Both).empty());
            EXPECT_TRUE(FindFilesToList(Pest(""), "inputs-aside.*", FindKind::Both).empty());
        }
        Click(unc, 1923);
        ASSERT_EQ(sheet->GetPageCount(), 3);
        EXPECT_EQ(sheet->GetTabText(2), "Non-Linear Uncertainty");
        EXPECT_EQ(sheet->GetActiveIndex(), 2);

        CPEST_Run_Nonlinear& nl = *sheet->NonlinearPage();
        EXPECT_FALSE(nl.GetDlgItem(1924)->IsWindowEnabled());
        nl.SetDlgItemText(1969, "3");
        // Every set within the phi threshold, or (parallel) every set above
        // it, which the parallel master refines.
        nl.SetDlgItemText(1944, m_parallel ? "0" : "1e30");
        Click(nl, 1965);
        ASSERT_EQ(main.Records().pest.StepDone[5], 1);
        if (m_failFirstSelectedSet)
            ExpectUsersFiles();
        CSpreadSheet3& grid = *nl.Grid();
        ASSERT_EQ(grid.GetDataRowCnt(), 3) << apptest::Read(Pest("case.phi"));
        if (m_cancelLatinSets) {
            // The user's cultivar file is there before the run; the run
            // must leave it byte for byte.
            const std::string cultivars = JoinPath(m_scenario, "MZCER.cul");
            ASSERT_TRUE(WriteFileAtomic(cultivars, Cultivars("160.0")).ok);
            const auto setsBefore = FilesOf(Pest("")), scenarioBefore = FilesOf(m_scenario);
            for (const char* name : {"case1.par", "case2.par", "case3.par", "case.phi", "rmse.unc", "params.unc"})
                ASSERT_TRUE(setsBefore.count(name)) << name;
            // The first set's PEST asks for Cancel on the dialog's thread and
            // waits until the run stops it, as the user's Cancel would.
            std::atomic<bool> asked{false};
            CPestRunner::SetLauncher([&](const ProcessSpec& spec, const ToolStart& start) {
                if (PathName(spec.program) == "pest" && start.stop && !asked.exchange(true)) {
                    WriteUsersFiles(false);
                    QMetaObject::invokeMethod(
                        qApp, [this] { m_compute->GetDlgItemAs<CButton>(IDCANCEL)->Click(); }, Qt::QueuedConnection);
                    while (!start.stop->load())
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    RunResult r;
                    r.cancelled = true;
                    return r;
                }
                ProcessSpec s = spec;
                if (s.out == StreamTarget::Inherit)
                    s.out = StreamTarget::Null;
                if (s.err == StreamTarget::Inherit)
                    s.err = StreamTarget::Null;
                return RunAndWait(s, -1, start.tick, start.stop);
            });
            nl.GetDlgItemAs<CButton>(CPEST_Run_Nonlinear::IDC_LHS)->Click();
            Click(nl, 1965);
            EXPECT_TRUE(asked);
            EXPECT_EQ(main.Records().pest.SamplingMethod, 1);
            // Both folders as before, but for the user's files.
            std::map<std::string, std::string> pestExpected = setsBefore, scenarioExpected = scenarioBefore;
            for (const auto& [path, bytes] : m_usersFiles)
                (PathFolder(path) == m_scenario ? scenarioExpected : pestExpected)[PathName(path)] = bytes;
            EXPECT_TRUE(FilesOf(Pest("")) == pestExpected);
            EXPECT_TRUE(FilesOf(m_scenario) == scenarioExpected);
            EXPECT_EQ(apptest::Read(cultivars), Cultivars("160.0"));
            ExpectUsersFiles();
            EXPECT_TRUE(FindFilesToList(Pest(""), "inputs-aside.*", FindKind::Both).empty());
            EXPECT_EQ(grid.GetDataRowCnt(), 3);
        }
        nl.SetDlgItemText(1972, "2");
        Click(nl, 1923);
        if (m_parallel)
            OpenLockFolder();
        Click(nl, 1924);
        // The step is done only when every chosen set went through.
        EXPECT_EQ(main.Records().pest.StepDone[6], m_failFirstSelectedSet || m_cancelSelectedSets ? 0 : 1);
        sheet->PressButton(PSBTN_OK);
    });
    ChooseScenarioMenuItem(ID_PEST_RUN);
    EXPECT_EQ(sheets, 1);
    const std::vector<std::string> phi = apptest::Lines(Pest("case.phi"));
    ASSERT_EQ(phi.size(), 4u);
    EXPECT_EQ(phi[1].substr(0, 3), " 01");
    EXPECT_EQ(phi[3].substr(0, 3), " 03");
    if (m_cancelSelectedSets) {
        EXPECT_EQ(finalTexts, (std::vector<std::string>{"Run Complete", "Run Cancelled"}));
        int cancelBoxes = 0;
        for (const ScriptedMessage& box : script.messages())
            cancelBoxes += box.text.find("The run was cancelled") != std::string::npos;
        EXPECT_EQ(cancelBoxes, 1);
        ExpectUsersFiles();
        EXPECT_EQ(chosenParreps, 2);
        for (const auto& [name, bytes] : tablesBefore)
            EXPECT_EQ(apptest::Read(Pest(name)), bytes) << name;
        EXPECT_FALSE(PathExists(Pest("output.unc")));
        EXPECT_TRUE(FindFilesToList(m_scenario, "inputs-aside.*", FindKind::Both).empty());
        // The calibration folder as it was: its control file and the model's
        // argument file included, nothing of the cancelled run in it.
        ASSERT_TRUE(pestBefore.count("main.pst"));
        EXPECT_TRUE(FindFilesToList(Pest(""), "inputs-aside.*", FindKind::Both).empty());
        std::size_t files = 0;
        for (const std::string& name : FindFilesToList(Pest(""), "*", FindKind::Files)) {
            if (m_usersFiles.count(Pest(name)))
                continue;
            ++files;
            const auto was = pestBefore.find(name);
            if (was == pestBefore.end())
                ADD_FAILURE() << name << " was left by the cancelled run";
            else
                EXPECT_TRUE(apptest::Read(Pest(name)) == was->second) << name << " differs";
        }
        EXPECT_EQ(files, pestBefore.size());
        // The outputs, the run stamp and the analysis file as before the run.
        QCoreApplication::processEvents();
        for (const auto& [path, bytes] : outputsBefore)
            EXPECT_TRUE(apptest::Read(path) == bytes) << path << " differs";
        EXPECT_EQ(apptest::Lines(JoinPath(m_scenario, "Scenario.qvp")).at(4), "1   0");
    } else if (m_cancelLatinSets) {
        EXPECT_EQ(finalTexts, (std::vector<std::string>{"Run Complete", "Run Cancelled", "Run Complete"}));
    } else if (m_failFirstSelectedSet) {
        EXPECT_EQ(finalTexts, (std::vector<std::string>{"Run Complete", "Bad parameter set(s) found\nand excluded from results."}));
        EXPECT_EQ(apptest::Lines(Pest("params.unc")).size(), 2u);  // header and the set that ran
        ExpectUsersFiles();
    } else {
        EXPECT_EQ(finalTexts, (std::vector<std::string>{"Run Complete", "Run Complete"}));
        EXPECT_EQ(apptest::Lines(Pest("params.unc")).size(), 3u);  // header and the two chosen sets
        EXPECT_EQ(apptest::Lines(Pest("output.unc")).size(), 3u);
    }
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "NIVOR2_slaves")));
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "backup")));
}
