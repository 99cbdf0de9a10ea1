// Batch runs and the analysis-file tools, walked from the project window
// through the production start-up.

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/workbenchstartup.h"
#include "platform/controls_lists.h"
#include "runs/analysissummarypage.h"
#include "runs/batchrundlg.h"
#include "runs/computedlg.h"
#include "runs/displayview.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/resultslight.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <initializer_list>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

using apptest::PumpUntil;

bool RunDialogOpen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CComputeDlg*>(w))
            return true;
    return false;
}

std::string FirstLine(const std::string& path)
{
    std::vector<std::string> lines;
    nivor::ReadTextLines(path, lines);
    return lines.empty() ? std::string() : lines[0];
}

// The example project as shipped (its run lists name the folder it was
// made in), copied into the current folder with two more scenarios.
class BatchProject : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(nivor::CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize",
                                          Cwd() + "/Loam Maize").ok);
        for (const char* d : {"Meteorology", "Analysis"})
            ASSERT_TRUE(nivor::CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/" + d, Cwd() + "/" + d).ok);
        ASSERT_TRUE(
            nivor::CopyOneFile(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Project.qvp", Cwd() + "/Project.qvp", true)
                .ok);
        for (const char* name : {"Second", "Old Layout", "Legacy"})
            ASSERT_TRUE(nivor::CopyFolderTree(Cwd() + "/Loam Maize", Cwd() + "/" + name).ok);
        // An older site image that the loaders upgrade, and one only the
        // legacy import reads.
        fs::resize_file(Cwd() + "/Old Layout/qvzzzz.000", 3916);
        fs::resize_file(Cwd() + "/Legacy/qvzzzz.000", 2724);
        // Results out of date (status 0) in one scenario: its light is red.
        nivor::WriteFileAtomic(Cwd() + "/Second/Scenario.qvp", "Second\r\nCopy\r\n0\r\n0\r\n0   0\r\n");
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
    }
    void TearDown() override
    {
        SetModalHook({});
        AppTest::TearDown();
        RegisterProjectWindows(false);
    }
    // Batch Simulations from the menu with the list's rows `rows` ticked, to the batch's end.
    static void RunBatchOf(std::initializer_list<int> rows)
    {
        SetModalHook([ticked = std::vector<int>(rows)](CDialog& d) {
            auto* list = d.GetDlgItemAs<CListCtrl>(CBatchRun::IDC_SCENARIOS);
            for (int row : ticked)
                list->SetCheck(row, true);
            d.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_BATCH_SIMULATIONS));
        ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going() && !RunDialogOpen(); }, 180000));
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(BatchProject, RunsTheCheckedScenariosOneAfterAnother)
{
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Batch Execution Not Allowed on Legacy Binary \nUse OPEN, INPUT IMPORT & SAVE on: Legacy")
        .expectMessage(IDOK, "Batch Simulations complete: 3 scenarios ran.");
    SetModalHook([&](CDialog& d) {
        auto& dlg = dynamic_cast<CBatchRun&>(d);
        auto* list = dlg.GetDlgItemAs<CListCtrl>(CBatchRun::IDC_SCENARIOS);
        ASSERT_EQ(list->GetItemCount(), 4);
        dlg.GetDlgItemAs<CButton>(CBatchRun::IDC_MARK_ALL)->Click();
        dlg.GetDlgItemAs<CButton>(CBatchRun::IDC_CLEAR_ALL)->Click();
        EXPECT_FALSE(list->GetCheck(0));
        // None has current results: three never ran (yellow), one is out of date (red).
        dlg.GetDlgItemAs<CButton>(CBatchRun::IDC_MARK_ALL_RED)->Click();
        std::vector<bool> checked;
        for (int row = 0; row < 4; ++row)
            checked.push_back(list->GetCheck(row));
        // Name order: Legacy, Loam Maize, Old Layout, Second.
        EXPECT_EQ(checked, (std::vector<bool>{true, true, true, true}));
        dlg.GetDlgItemAs<CButton>(CBatchRun::IDC_MARK_ALL)->Click();
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_BATCH_SIMULATIONS));
    ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going() && !RunDialogOpen(); }, 180000));
    QCoreApplication::processEvents();
    // The end of the batch is told once, after the refusal.
    EXPECT_EQ(script.messages().size(), 2u);

    EXPECT_EQ(theApp.Run().engine.Queue().size(), 3u);
    for (const char* name : {"Loam Maize", "Second", "Old Layout"}) {
        SCOPED_TRACE(name);
        const std::string dir = Cwd() + "/" + name;
        // The run list points here, and the run's analysis file is in this project.
        EXPECT_EQ(FirstLine(dir + "/ipnames.dat").rfind(dir + "/", 0), 0u);
        EXPECT_TRUE(fs::exists(Cwd() + "/Analysis/" + name + ".ana"));
        EXPECT_TRUE(fs::exists(dir + "/nutri.plt"));
        EXPECT_EQ(fs::file_size(dir + "/qvzzzz.000"), 4160u);
    }
    EXPECT_EQ(fs::file_size(Cwd() + "/Legacy/qvzzzz.000"), 2724u);
    EXPECT_FALSE(fs::exists(Cwd() + "/Legacy/nutri.plt"));
}

// The list shows the project list's three lights, as the scenario window
// would judge them now; "Mark All Red" takes every scenario whose results
// are not current, those never run included.
TEST_F(BatchProject, TheListsLightsAreTheProjectListsAndMarkAllRedTakesScenariosNeverRun)
{
    // "Loam Maize" ran after its input and weather were last written: green.
    nivor::WriteFileAtomic(Cwd() + "/Loam Maize/Scenario.qvp", "Loam Maize\r\nRan\r\n0\r\n0\r\n1   0\r\n");
    nivor::WriteFileAtomic(Cwd() + "/Loam Maize/cntrl.dat", "the last run\r\n");
    auto showDialog = [&](std::vector<int>& images, std::vector<bool>& red) {
        SetModalHook([&](CDialog& d) {
            auto* list = d.GetDlgItemAs<CListCtrl>(CBatchRun::IDC_SCENARIOS);
            d.GetDlgItemAs<CButton>(CBatchRun::IDC_MARK_ALL_RED)->Click();
            for (int row = 0; row < list->GetItemCount(); ++row) {
                images.push_back(list->GetItemImage(row));
                red.push_back(list->GetCheck(row));
            }
            d.EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_BATCH_SIMULATIONS));
    };
    using namespace nivor;
    std::vector<int> images;
    std::vector<bool> red;
    showDialog(images, red); // name order: Legacy, Loam Maize, Old Layout, Second
    EXPECT_EQ(images, (std::vector<int>{kLightYellow, kLightGreen, kLightYellow, kLightRed}));
    EXPECT_EQ(red, (std::vector<bool>{true, false, true, true}));

    // The weather file it reads is saved again after the run: red now.
    std::string met;
    ASSERT_TRUE(ReadFileBytes(Cwd() + "/Meteorology/Example.met", met).ok);
    ASSERT_TRUE(WriteFileAtomic(Cwd() + "/Meteorology/Example.met", met).ok);
    // A fast machine writes both within one tick of the file clock: the save
    // is dated a second later, as a user's would be.
    const auto ran = std::filesystem::last_write_time(Cwd() + "/Loam Maize/cntrl.dat");
    std::filesystem::last_write_time(Cwd() + "/Meteorology/Example.met", ran + std::chrono::seconds(1));
    images.clear();
    red.clear();
    showDialog(images, red);
    EXPECT_EQ(images, (std::vector<int>{kLightYellow, kLightRed, kLightYellow, kLightRed}));
    EXPECT_EQ(red, (std::vector<bool>{true, true, true, true}));
}

// One scenario of three fails: the end is told after the run's box has
// gone, names that scenario and why, and the project list shows each
// scenario's own light by then.
TEST_F(BatchProject, AFailedScenarioIsNamedAfterTheRunsBoxWithEachLightShown)
{
    // The engine refuses the CO2 file of "Second" only.
    ASSERT_TRUE(nivor::WriteFileAtomic(Cwd() + "/Second/yearco2.dat", "a year and its CO2\n").ok);
    auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
    ASSERT_NE(form, nullptr);
    auto* list = form->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST);
    bool runsBoxShown = true;
    std::vector<std::pair<std::string, int>> lights; // name, light

    ScriptedPrompter script;
    script.expectMessage(IDOK, "Batch Execution Not Allowed on Legacy Binary")
        .expectMessageWhileOpen(IDOK, "1 of 3 scenarios failed; its results are not current: \"Second\".", [&] {
            runsBoxShown = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<CComputeDlg*>(w) && w->isVisible())
                    runsBoxShown = true;
            for (int row = 0; row < list->GetItemCount(); ++row)
                lights.push_back({list->GetItemText(row, 0), list->GetItemImage(row)});
        });
    RunBatchOf({0, 1, 2, 3});
    ASSERT_EQ(script.messages().size(), 2u);
    const std::string& text = script.messages()[1].text;
    EXPECT_NE(text.find(Cwd() + "/Second/NIVOR2-failed.log"), std::string::npos) << text;
    EXPECT_EQ(text.find("Loam Maize"), std::string::npos) << text;
    EXPECT_FALSE(runsBoxShown);
    using namespace nivor;
    EXPECT_EQ(lights, (std::vector<std::pair<std::string, int>>{
                          {"Legacy", kLightYellow}, {"Loam Maize", kLightGreen}, {"Old Layout", kLightGreen},
                          {"Second", kLightRed}}));
}

TEST_F(BatchProject, CancelQueuesNothing)
{
    theApp.Run().engine.SetQueue({"/kept"});
    SetModalHook([](CDialog& d) {
        d.GetDlgItemAs<CButton>(CBatchRun::IDC_MARK_ALL)->Click();
        d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_BATCH_SIMULATIONS));
    EXPECT_EQ(theApp.Run().engine.Queue(), std::vector<std::string>{"/kept"});
    EXPECT_FALSE(RunDialogOpen());
}

// Two analysis files from one batch: mass balance, ".csv" and plots.
TEST_F(BatchProject, AnalysisFileToolsOnTheRunsAnalysisFiles)
{
    SetModalHook([](CDialog& d) {
        auto& dlg = dynamic_cast<CBatchRun&>(d);
        auto* list = dlg.GetDlgItemAs<CListCtrl>(CBatchRun::IDC_SCENARIOS);
        list->SetCheck(1, true); // Loam Maize
        list->SetCheck(2, true); // Old Layout
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    {
        ScriptedPrompter done;
        done.expectMessage(IDOK, "Batch Simulations complete: 2 scenarios ran.");
        ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_BATCH_SIMULATIONS));
        ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going() && !RunDialogOpen(); }, 180000));
        QCoreApplication::processEvents();
    }

    const std::string analysis = Cwd() + "/Analysis";
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Water-Nitrogen Mass Balance Summary Files Generated.")
        .expectFiles({analysis + "/Water_Balance.OUT"})
        .expectViewer(true)
        .expectMessage(IDOK, "Files successfully converted.")
        .expectFiles({})
        .expectMessage(IDOK, "Must Select at least one variable to plot.");
    int charts = -1;
    SetModalHook([&](CDialog& d) {
        auto& dlg = dynamic_cast<CAnalysisSummaryPage&>(d);
        auto* files = dlg.GetDlgItemAs<CListBox>(CAnalysisSummaryPage::IDC_ANA_FILES);
        ASSERT_EQ(files->GetCount(), 2);
        files->SetSel(0, true);
        files->SetSel(1, true);
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_MASS_BALANCE)->Click();
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_CONVERT_CSV)->Click();
        auto* vars = dlg.GetDlgItemAs<CListBox>(CAnalysisSummaryPage::IDC_VARIABLES);
        for (int i = 0; i < vars->GetCount(); ++i)
            vars->SetSel(i, false);
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_PLOT_VARS)->Click();
        EXPECT_FALSE(dlg.IsEnded());
        for (int i : {1, 2, 12})
            vars->SetSel(i, true);
        const int before = CDisplayView::OpenChartCount();
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_PLOT_VARS)->Click();
        QCoreApplication::processEvents();
        charts = CDisplayView::OpenChartCount() - before;
        EXPECT_TRUE(dlg.IsEnded());
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_PROJECT_SUMMARY));
    EXPECT_EQ(charts, 2);
    std::string list;
    nivor::ReadFileBytes(analysis + "/ANAFILES.TXT", list);
    EXPECT_EQ(list, "Loam Maize.ana\r\nOld Layout.ana\r\n");
    EXPECT_NE(script.viewed().at(0).find("Water_Balance.OUT"), std::string::npos);
    std::string balance;
    nivor::ReadFileBytes(analysis + "/Water_Balance.OUT", balance);
    EXPECT_NE(balance.find("Old Layout.ana"), std::string::npos);
    EXPECT_TRUE(fs::exists(analysis + "/Loam Maize.csv"));
    EXPECT_TRUE(nivor::FindFilesToList(analysis, "*.plt", nivor::FindKind::Files).empty());
    EXPECT_TRUE(nivor::FindFilesToList(analysis, "*.pbn", nivor::FindKind::Files).empty());
}

// A scenario that lacks a store the run reads is refused like one without
// its site store, and nothing is made up for it; with no engine to run
// either, an earlier result in the scenario does not pass for a new one.
TEST_F(BatchProject, ScenarioMissingAStoreIsRefusedAndLeftAsItWas)
{
    TempDir noPrograms;
    theApp.SetDirs({noPrograms.path(), theApp.Dirs().startup, theApp.Dirs().database});
    const std::string earlier = "an earlier run's analysis\n";
    nivor::WriteFileAtomic(Cwd() + "/Second/Second.ana", earlier);
    fs::remove(Cwd() + "/Second/qvzzzz.002");
    fs::remove(Cwd() + "/Old Layout/qvzzzz.001");
    fs::remove(Cwd() + "/Old Layout/qvzzzz.004");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Batch Execution Not Allowed: Old Layout has no qvzzzz.001, qvzzzz.004.\n"
                               "Use OPEN, INPUT IMPORT & SAVE on: Old Layout")
        .expectMessage(IDOK, "Batch Execution Not Allowed: Second has no qvzzzz.002.\n");
    SetModalHook([&](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListCtrl>(CBatchRun::IDC_SCENARIOS);
        list->SetCheck(2, true); // Old Layout
        list->SetCheck(3, true); // Second
        d.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_BATCH_SIMULATIONS));
    QCoreApplication::processEvents();
    EXPECT_TRUE(theApp.Run().engine.Queue().empty());
    EXPECT_FALSE(RunDialogOpen());
    EXPECT_EQ(script.messages().size(), 2u);
    EXPECT_FALSE(fs::exists(Cwd() + "/Second/qvzzzz.002"));
    EXPECT_FALSE(fs::exists(Cwd() + "/Old Layout/qvzzzz.001"));
    EXPECT_EQ(fs::file_size(Cwd() + "/Old Layout/qvzzzz.000"), 3916u); // not upgraded
    std::string ana;
    nivor::ReadFileBytes(Cwd() + "/Second/Second.ana", ana);
    EXPECT_EQ(ana, earlier);
}

// A scenario whose initial-state image was cut short by a crash is named
// with the reason and left out, byte for byte (no "upgrade" padding it with
// zeros); the other checked scenario still runs.
// An earlier run's progress file that cannot be removed (a folder under its
// name) would show as this run's: that scenario is left out, named with why.
TEST_F(BatchProject, AProgressFileThatStaysLeavesItsScenarioOut)
{
    const std::string progress = Cwd() + "/Old Layout/ZUVIZAV.OUT";
    ASSERT_TRUE(nivor::MakeDirectory(progress + "/inside").ok);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Scenario Old Layout is left out of the batch:\nThe progress file of an earlier run "
                               "could not be removed:\n" + progress + ": is a folder")
        .expectMessage(IDOK, "Batch Simulations complete: 1 of 2 scenarios ran; the results of these are not "
                             "current:\nOld Layout");
    RunBatchOf({1, 2}); // Loam Maize, Old Layout
    EXPECT_EQ(script.messages().size(), 2u);
    EXPECT_TRUE(fs::exists(Cwd() + "/Loam Maize/nutri.plt"));
    EXPECT_FALSE(fs::exists(Cwd() + "/Old Layout/nutri.plt"));
}

// Each scenario is readied when its turn comes: one a cancel never
// reaches keeps its images, its run-file list and its earlier progress file.
TEST_F(BatchProject, ACancelBeforeAScenariosTurnLeavesItAsItWas)
{
    const std::string old = Cwd() + "/Old Layout";
    ASSERT_TRUE(nivor::WriteFileAtomic(old + "/ZUVIZAV.OUT", "an earlier run's progress\n").ok);
    std::string ipnames;
    ASSERT_TRUE(nivor::ReadFileBytes(old + "/ipnames.dat", ipnames).ok);
    SetModalHook([](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListCtrl>(CBatchRun::IDC_SCENARIOS);
        list->SetCheck(1, true); // Loam Maize, first
        list->SetCheck(2, true); // Old Layout
        d.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_BATCH_SIMULATIONS));
    CComputeDlg* run = FindRunDialog();
    ASSERT_NE(run, nullptr);
    ScriptedPrompter stop;
    stop.expectMessage(IDYES, "Stop the simulation run?");
    run->GetDlgItemAs<CButton>(IDCANCEL)->Click();
    ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going() && !RunDialogOpen(); }, 180000));
    QCoreApplication::processEvents();

    EXPECT_EQ(fs::file_size(old + "/qvzzzz.000"), 3916u);
    std::string now;
    ASSERT_TRUE(nivor::ReadFileBytes(old + "/ipnames.dat", now).ok);
    EXPECT_EQ(now, ipnames);
    EXPECT_TRUE(fs::exists(old + "/ZUVIZAV.OUT"));
}

TEST_F(BatchProject, ACutImageLeavesItsScenarioOutAndTheBatchGoesOn)
{
    const std::string image = Cwd() + "/Old Layout/qvzzzz.001";
    std::string bytes;
    ASSERT_TRUE(nivor::ReadFileBytes(image, bytes).ok);
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(nivor::WriteFileAtomic(image, bytes).ok);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Scenario Old Layout is left out of the batch:\nError Reading from binary file " + image +
                                   "\ncut short (892 of 1784 bytes)")
        .expectMessage(IDOK, "Batch Simulations complete: 1 scenario ran.");
    RunBatchOf({1, 2}); // Loam Maize, Old Layout
    EXPECT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(theApp.Run().engine.Queue(), std::vector<std::string>{Cwd() + "/Loam Maize"});
    EXPECT_TRUE(fs::exists(Cwd() + "/Loam Maize/nutri.plt"));
    std::string now;
    ASSERT_TRUE(nivor::ReadFileBytes(image, now).ok);
    EXPECT_TRUE(now == bytes);
    EXPECT_EQ(fs::file_size(Cwd() + "/Old Layout/qvzzzz.000"), 3916u);
    EXPECT_FALSE(fs::exists(Cwd() + "/Old Layout/nutri.plt"));
}
