// The scenario window over the example project: the form, Save and Exit,
// the results light, new scenario and Save As, and Run Scenario with the
// stand-in engine.

#include "app/scenarioview.h"

#include "app/chartwindows.h"
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioholds.h"
#include "app/scenarionew.h"
#include "app/scenarionewdlg.h"
#include "app/scenariosaveasdlg.h"
#include "app/workingbackup.h"
#include "builddirs.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "platform/textviewer.h"
#include "runs/computedlg.h"
#include "runs/displayview.h"
#include "runs/plotfiledisplay.h"
#include "shared/cmasters.h"
#include "runs/enginerun.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"

#include "appfixture.h"
#include "scripted_prompter.h"
#include "smallfs.h"
#include "tempdir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace nivor;

namespace {

const std::string kRepo = NIVOR_SOURCE_DIR;

using apptest::Lines;
using apptest::PumpUntil;
using apptest::Read;

void SetFileTime(const std::string& path, int secondsFromNow)
{
    namespace fs = std::filesystem;
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(secondsFromNow));
}

class ScenarioViewTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartApp());
        SetChartWindowOpener(OpenChartWindow);
        InstallScenarioWindow();
        m_projectDir = m_project.file("Example");
        ASSERT_TRUE(CopyFolderTree(kRepo + "/examples/Example", m_projectDir).ok);
        theApp.Project().SetFolder(m_projectDir);
        theApp.SetDirs(BuildDirs());
    }

    void TearDown() override
    {
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
        theApp.GetPlotTemplate()->SetViewFactory(nullptr);
        AppTest::TearDown();
    }

    std::string ScenarioDir(const std::string& name = "Loam Maize") const { return JoinPath(m_projectDir, name); }

    // The example project in `folder` instead (on a small disk of the test's own).
    void UseProjectIn(const std::string& folder)
    {
        m_projectDir = folder;
        ASSERT_TRUE(CopyFolderTree(kRepo + "/examples/Example", m_projectDir).ok);
        theApp.Project().SetFolder(m_projectDir);
    }

    // What the project window does before it opens the scenario window.
    CScenarioView* Open(const std::string& name = "Loam Maize")
    {
        m_frame = theApp.GetScenarioTemplate()->OpenDocumentFile(ScenarioDir(name));
        if (!m_frame)
            return nullptr;
        m_view = qobject_cast<CScenarioView*>(m_frame->GetActiveView());
        QCoreApplication::processEvents();
        return m_view;
    }

    bool WaitClosed() { return PumpUntil([this] { return m_frame.isNull(); }, 5000); }

    void Refresh()
    {
        m_view->PostRefreshStatus();
        QCoreApplication::processEvents();
    }

    bool Send(int id) { return theApp.m_pMainWnd->SendCommand(id); }

    TempDir m_project;
    std::string m_projectDir;
    QPointer<CChildFrame> m_frame;
    QPointer<CScenarioView> m_view;
};

TEST_F(ScenarioViewTest, OpensTheExampleChangesThePeriodSavesAndReopens)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_frame->windowTitle().toStdString(), "Scenario-> Loam Maize");
    EXPECT_EQ(view->GetDlgItemAs<CComboBox>(CScenarioView::IDC_DAILY)->GetLBText(
                  view->GetDlgItemAs<CComboBox>(CScenarioView::IDC_DAILY)->GetCurSel()),
              "Example.met");
    EXPECT_EQ(view->GetDlgItemAs<CComboBox>(CScenarioView::IDC_SNOW)->GetCurSel(), 0);
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_MET_BEGIN), "01/01/2021");
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_MET_END), "31/12/2021");
    EXPECT_EQ(view->GetPeriodCellText(0), "01012021");
    EXPECT_EQ(view->GetPeriodCellText(1), "12312021");
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_MODIFIERS), "inactive");
    // The stored weather paths now name this project's weather folder.
    EXPECT_EQ(std::string(view->GetScenario().Records().masters.dailyWeatherPath),
              JoinPath(theApp.Project().GetMetDir(), "Example.met"));
    EXPECT_TRUE(IsDirectory(JoinPath(m_projectDir, "~Loam Maize")));

    // The period grid takes dates of the weather file only.
    CSpreadSheet3* grid = view->GetPeriodGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GetGridControl(*view, CScenarioView::IDC_PERIOD), grid);
    { // told: the column, the text and why
        ScriptedPrompter told;
        told.expectMessage(IDOK, "was not taken");
        EXPECT_FALSE(grid->EditCell(1, 1, "31/DEC/2020"));
    }
    EXPECT_TRUE(grid->EditCell(1, 1, "15/MAR/2021"));
    EXPECT_TRUE(grid->EditCell(2, 1, "30/SEP/2021"));
    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Spring to autumn");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Saving Scenario Information");
        EXPECT_TRUE(Send(ID_SAVE_SCENARIO));
        EXPECT_EQ(script.messages().at(0).caption, "Save Scenario");
    }
    const std::vector<std::string> ip = Lines(JoinPath(ScenarioDir(), "ipnames.dat"));
    ASSERT_EQ(ip.size(), 36u);
    EXPECT_EQ(ip[0], JoinPath(ScenarioDir(), "cntrl.dat"));
    EXPECT_EQ(ip[7], JoinPath(JoinPath(m_projectDir, "Analysis"), "Loam Maize.ana"));
    EXPECT_EQ(ip[8], "15  3  2021  30  9  2021");
    EXPECT_EQ(Lines(JoinPath(ScenarioDir(), "Scenario.qvp")).at(1), "Spring to autumn");

    // Saved just now: Exit has nothing to ask (the strict prompter fails on a box).
    EXPECT_TRUE(Send(ID_EXIT_SCENARIO));
    ASSERT_TRUE(WaitClosed());
    EXPECT_FALSE(theApp.IsScenarioOpen());
    EXPECT_FALSE(PathExists(JoinPath(m_projectDir, "~Loam Maize")));

    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPeriodCellText(0), "03152021");
    EXPECT_EQ(view->GetPeriodCellText(1), "09302021");
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_DESCRIPTION), "Spring to autumn");
}

TEST_F(ScenarioViewTest, ABadPeriodCellIsRefusedAndTheListKept)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string before = Read(JoinPath(ScenarioDir(), "ipnames.dat"));
    // A period cell the user emptied.
    ASSERT_TRUE(view->GetPeriodGrid()->EditCell(2, 1, ""));
    ScriptedPrompter script;
    script.expectMessage(IDOK, "end date \"\" is not a date");
    IpnamesInput in;
    EXPECT_FALSE(view->PrepareIpnames(in));
    EXPECT_EQ(Read(JoinPath(ScenarioDir(), "ipnames.dat")), before);
}

// The window works in the folders of the project it was opened in, whatever
// the application's project says later: its weather lists and the run list
// it writes name its own project's files.
TEST_F(ScenarioViewTest, TheWindowKeepsItsProjectsFolders)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    TempDir other;
    theApp.Project().SetFolder(other.path());
    view->RefreshWeatherLists();
    EXPECT_EQ(view->GetMetDir(), JoinPath(m_projectDir, "Meteorology"));
    auto* daily = view->GetDlgItemAs<CComboBox>(CScenarioView::IDC_DAILY);
    ASSERT_GE(daily->GetCurSel(), 0);
    EXPECT_EQ(daily->GetLBText(daily->GetCurSel()), "Example.met");
    ASSERT_TRUE(view->SaveScenario());
    const std::string ipnames = Read(JoinPath(ScenarioDir(), "ipnames.dat"));
    EXPECT_NE(ipnames.find(JoinPath(m_projectDir, "Meteorology/Example.met")), std::string::npos) << ipnames;
    EXPECT_EQ(ipnames.find(other.path()), std::string::npos) << ipnames;
}

TEST_F(ScenarioViewTest, AnotherDailyWeatherFileSetsThePeriodAndAnOldOneIsRefused)
{
    // Two more daily files: a year earlier, and one in the older layout.
    std::vector<std::string> met = Lines(JoinPath(theApp.Project().GetMetDir(), "Example.met"));
    std::size_t first = 0;
    while (met[first][0] == '=')
        ++first;
    met[first] = "    2020 1 1    2020 12 31   0";
    ASSERT_TRUE(WriteFileAtomic(JoinPath(theApp.Project().GetMetDir(), "Earlier.met"), JoinLines(met, LineEnd::CRLF)).ok);
    met[first] = "    1 1 1    365 12 31   0";
    ASSERT_TRUE(WriteFileAtomic(JoinPath(theApp.Project().GetMetDir(), "Old.met"), JoinLines(met, LineEnd::CRLF)).ok);

    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    auto* daily = view->GetDlgItemAs<CComboBox>(CScenarioView::IDC_DAILY);
    ASSERT_EQ(daily->GetLBText(daily->GetCurSel()), "Example.met");

    daily->SetCurSel(daily->FindStringExact(-1, "Earlier.met"));
    view->SendNotify(Notify::SelChange, CScenarioView::IDC_DAILY);
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_MET_BEGIN), "01/01/2020");
    EXPECT_EQ(view->GetPeriodCellText(0), "01012020");
    EXPECT_EQ(view->GetPeriodCellText(1), "12312020");
    EXPECT_EQ(view->GetScenario().State().gridDateMax, "12312020");
    { // told: the column, the text and why
        ScriptedPrompter told;
        told.expectMessage(IDOK, "was not taken");
        EXPECT_FALSE(view->GetPeriodGrid()->EditCell(2, 1, "01/JAN/2021"));
    }

    ScriptedPrompter script;
    script.expectMessage(IDOK, " Daily Meteorology File has not been converted");
    daily->SetCurSel(daily->FindStringExact(-1, "Old.met"));
    view->SendNotify(Notify::SelChange, CScenarioView::IDC_DAILY);
    // The stored choice (Example.met) comes back; the dates stay.
    EXPECT_EQ(daily->GetLBText(daily->GetCurSel()), "Example.met");
    EXPECT_EQ(view->GetPeriodCellText(0), "01012020");
}

TEST_F(ScenarioViewTest, TheLightFollowsTheRunAndTheInputTimes)
{
    const std::string dir = ScenarioDir();
    // The example has never run: not settled, yellow, whatever the times.
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    Refresh();
    EXPECT_EQ(view->GetLightBitmap(), 202);

    // A settled scenario whose control file is newer than every store file: green.
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "cntrl.dat"), "control\r\n").ok);
    SetFileTime(JoinPath(dir, "cntrl.dat"), 100);
    Send(ID_CLOSE_ALL_PLOTS_SCENARIO);
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "Save before closing?");
        Send(ID_EXIT_SCENARIO);
        ASSERT_TRUE(WaitClosed());
    }
    const std::vector<std::string> qvp = Lines(JoinPath(dir, "Scenario.qvp"));
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "Scenario.qvp"),
                                qvp[0] + "\r\n" + qvp[1] + "\r\n0\r\n0\r\n0   0\r\n").ok);
    view = Open();
    ASSERT_NE(view, nullptr);
    Refresh();
    EXPECT_EQ(view->GetLightBitmap(), 201);
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_STATUS_TEXT), "The simulation results are current");
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "1   0");

    // An input edited after the run (in another window): red as soon as
    // the scenario window is active again.
    SetFileTime(JoinPath(dir, "qvzzzz.002"), 200);
    CChildFrame* project = theApp.GetProjectTemplate()->GetFirstFrame();
    ASSERT_NE(project, nullptr);
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(project);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetLightBitmap(), 201);
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(m_frame);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetLightBitmap(), 200);
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "0   0");

    // Exit with No: the backup (run time 0) is older than the scenario's run
    // by more than 15 seconds, so the results are stale and closing says so.
    // The box at the bottom takes the outputs with it.
    for (const char* f : {"nutri.plt", "ZUVIZAV.OUT", "NIVOR2.LOG"})
        ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, f), "x").ok);
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "cntrl.dat"), "control of another run\r\n").ok);
    view->CheckDlgButton(CScenarioView::IDC_DELETE_OUTPUT, 1);
    ScriptedPrompter script;
    script.expectMessage(IDNO, "Save before closing?");
    Send(ID_EXIT_SCENARIO);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "0   1");
    for (const char* f : {"nutri.plt", "ZUVIZAV.OUT", "NIVOR2.LOG"})
        EXPECT_FALSE(PathExists(JoinPath(dir, f))) << f;
    EXPECT_TRUE(PathExists(JoinPath(dir, "qvzzzz.000")));
}

// Exit lets go of the scenario before the frame closes: meanwhile the
// closing window no longer counts as having it open, and a command holds it
// itself.
TEST_F(ScenarioViewTest, AClosingWindowNoLongerHasItsScenarioOpen)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CScenarioView::ViewOf(ScenarioDir()), view);
    EXPECT_TRUE(HoldForCommand({ScenarioDir()}).locks.empty());
    ASSERT_TRUE(view->OnExitScenario());
    ASSERT_FALSE(m_frame.isNull());
    EXPECT_FALSE(IsOpenInThisWorkbench(ScenarioDir()));
    const nivor::ScenarioHolds held = HoldForCommand({ScenarioDir()});
    ASSERT_EQ(held.locks.size(), 1u);
    EXPECT_TRUE(held.locks[0].Holds());
    EXPECT_TRUE(WaitClosed());
}

TEST_F(ScenarioViewTest, ExitCancelledOnceStillLetsTheWindowAndTheApplicationClose)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Edited"); // something to save
    ScriptedPrompter script;
    script.expectMessage(IDCANCEL, "Save before closing?");
    Send(ID_EXIT_SCENARIO);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_frame.isNull());
    EXPECT_FALSE(view->IsCloseAllowed());
    EXPECT_TRUE(theApp.IsScenarioOpen());

    // The main window's close asks again and closes on Yes.
    script.expectMessage(IDYES, "Save before closing?");
    EXPECT_TRUE(theApp.m_pMainWnd->close());
    EXPECT_TRUE(WaitClosed());
    EXPECT_FALSE(theApp.IsScenarioOpen());
}

// Names at the edges: a blank at the end is refused (it would list as the
// name without); a folder path one longer than a run takes is asked about
// (No keeps the dialog), one at the limit is made without a word; one made
// over the limit on Yes has its run refused before anything is written.
TEST_F(ScenarioViewTest, NamesWithATrailingBlankOrPastTheRunsPathLimit)
{
    ASSERT_NE(Open(), nullptr);
    const std::size_t room = nivor::kLongestRunPath - m_projectDir.size() - 1; // the name of a path at the limit
    const std::string atLimit(room, 'a'), pastLimit(room + 1, 'b');
    ASSERT_LE(pastLimit.size(), 240u);
    const std::string tooLong = "The scenario's folder would be " + ScenarioDir(pastLimit) + ", " +
                                std::to_string(nivor::kLongestRunPath + 1) + " characters long";
    struct Step {
        std::string name;
        int answer; // 0: no box
        std::string told;
    };
    const std::vector<std::vector<Step>> commands = {
        {{"Trail ", IDOK, "New Scenario Name: \"Trail \" ends with a blank"},
         {pastLimit, IDNO, tooLong},
         {atLimit, 0, ""}},
        {{pastLimit, IDYES, tooLong}},
    };
    for (const std::vector<Step>& steps : commands) {
        ScriptedPrompter script;
        for (const Step& s : steps)
            if (s.answer)
                script.expectMessage(s.answer, s.told);
        ModalHook old = SetModalHook([&](CDialog& dlg) {
            for (const Step& s : steps) {
                dlg.SetDlgItemText(CScenarioNew::IDC_NAME, s.name);
                dlg.OnOK();
            }
        });
        Send(ID_NEW_SCENARIO);
        SetModalHook(old);
        EXPECT_EQ(OpenScenarioName(), steps.back().name);
    }
    EXPECT_FALSE(PathExists(ScenarioDir("Trail ")));

    std::string qvp, ipnames;
    ASSERT_TRUE(ReadFileBytes(JoinPath(OpenScenarioDir(), "Scenario.qvp"), qvp).ok);
    ASSERT_TRUE(ReadFileBytes(JoinPath(OpenScenarioDir(), "ipnames.dat"), ipnames).ok);
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "project path length is longer than allowable,\nMove project to shorter path "
                                   "length directory...\nlength: " + std::to_string(nivor::kLongestRunPath + 1));
        Send(ID_RUN_SCENARIO);
    }
    EXPECT_FALSE(theApp.Run().engine.Going());
    std::string qvpAfter, ipnamesAfter;
    ASSERT_TRUE(ReadFileBytes(JoinPath(OpenScenarioDir(), "Scenario.qvp"), qvpAfter).ok);
    ASSERT_TRUE(ReadFileBytes(JoinPath(OpenScenarioDir(), "ipnames.dat"), ipnamesAfter).ok);
    EXPECT_EQ(qvpAfter, qvp);
    EXPECT_EQ(ipnamesAfter, ipnames);
}

TEST_F(ScenarioViewTest, NewScenarioFromTheDefaultAndFromTheOpenScenario)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    struct Case {
        std::string name;
        int source;
    } cases[] = {{"From Default", 0}, {"Field B", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string oldName = OpenScenarioName();
        // The scenario left behind loses its temporaries, as at Exit.
        const std::string oldTemp = JoinPath(OpenScenarioDir(), "left.TMP");
        ASSERT_TRUE(WriteFileAtomic(oldTemp, "temporary").ok);
        ScriptedPrompter script; // nothing unsaved: no question before the dialog
        // Two illegal characters, then an existing folder, then the name.
        script.expectMessage(IDOK, "contains illegal character \"<\"");
        script.expectMessage(IDOK, "contains illegal character \"?\"");
        script.expectMessage(IDOK, "Loam Maize already exists");
        ModalHook old = SetModalHook([&](CDialog& dlg) {
            auto& d = dynamic_cast<CScenarioNew&>(dlg);
            EXPECT_EQ(d.GetDlgItemText(CScenarioNew::IDC_SOURCE), OpenScenarioDir());
            d.CheckRadioButton(CScenarioNew::IDC_FROM_DEFAULT, CScenarioNew::IDC_FROM_CURRENT,
                               c.source ? CScenarioNew::IDC_FROM_CURRENT : CScenarioNew::IDC_FROM_DEFAULT);
            for (const std::string& name : {std::string("a<b?"), std::string("Loam Maize"), c.name}) {
                d.SetDlgItemText(CScenarioNew::IDC_NAME, name);
                d.OnOK();
            }
        });
        Send(ID_NEW_SCENARIO);
        SetModalHook(old);
        EXPECT_EQ(script.messages().at(0).caption, "Create New Scenario");
        EXPECT_EQ(script.messages().at(2).caption, "Create New Scenario");

        const std::string dir = ScenarioDir(c.name);
        EXPECT_EQ(OpenScenarioName(), c.name);
        EXPECT_EQ(OpenScenarioDir(), dir);
        EXPECT_EQ(m_frame->windowTitle().toStdString(), "Scenario-> " + c.name);
        const std::vector<std::string> ip = Lines(JoinPath(dir, "ipnames.dat"));
        ASSERT_GE(ip.size(), 9u);
        EXPECT_EQ(ip[0], JoinPath(dir, "cntrl.dat"));
        EXPECT_EQ(ip[4], JoinPath(dir, "qvinit.dat"));
        EXPECT_EQ(ip[7], JoinPath(JoinPath(m_projectDir, "Analysis"), c.name + ".ana"));
        EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(0), c.name);
        EXPECT_TRUE(IsDirectory(JoinPath(m_projectDir, "~" + c.name)));
        EXPECT_FALSE(PathExists(JoinPath(m_projectDir, "~" + oldName)));
        EXPECT_FALSE(PathExists(oldTemp));
        EXPECT_EQ(view->GetDlgItemAs<CComboBox>(CScenarioView::IDC_DAILY)->GetCurSel(), 0);
    }
}

TEST_F(ScenarioViewTest, SaveAsContinuesInTheCopyAndPutsTheOldScenarioBack)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string oldStore = Read(JoinPath(ScenarioDir(), "qvzzzz.004"));
    view->SetPeriodCellText(0, " 1 22021");
    // An edit of the settings the form holds, which only the copy keeps.
    view->SetDlgItemText(CScenarioView::IDC_SUMMARY, "summary of the copy");
    const std::string longText(120, 'd');
    ScriptedPrompter script;
    ModalHook old = SetModalHook([&](CDialog& dlg) {
        auto& d = dynamic_cast<CScenarioSaveAs&>(dlg);
        EXPECT_EQ(d.GetDlgItemText(CScenarioSaveAs::IDC_PROJECT), m_projectDir);
        EXPECT_EQ(d.GetDlgItemText(CScenarioSaveAs::IDC_NAME), "Loam Maize");
        // Wide enough for the title and the project's path.
        EXPECT_GE(d.minimumWidth(), CScenarioSaveAs::kMinWidth);
        EXPECT_GE(d.minimumWidth(), d.fontMetrics().horizontalAdvance(QString::fromStdString(m_projectDir)));
        d.SetDlgItemText(CScenarioSaveAs::IDC_NAME, "Copy B");
        d.SetDlgItemText(CScenarioSaveAs::IDC_DESCRIPTION, longText);
        d.OnOK();
    });
    Send(ID_SAVE_SCENARIO_AS);
    SetModalHook(old);
    const std::string dir = ScenarioDir("Copy B");
    EXPECT_EQ(OpenScenarioDir(), dir);
    EXPECT_EQ(m_frame->windowTitle().toStdString(), "Scenario-> Copy B");
    EXPECT_EQ(std::string(view->GetScenario().Records().masters.scenarioDescription), longText.substr(0, 90));
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(1), longText.substr(0, 90));
    const std::vector<std::string> ip = Lines(JoinPath(dir, "ipnames.dat"));
    ASSERT_EQ(ip.size(), 36u);
    EXPECT_EQ(ip[0], JoinPath(dir, "cntrl.dat"));
    EXPECT_EQ(ip[8], "2  1  2021  31  12  2021");
    EXPECT_TRUE(IsDirectory(JoinPath(m_projectDir, "~Copy B")));
    EXPECT_FALSE(PathExists(JoinPath(m_projectDir, "~Loam Maize")));
    CMasters copied{};
    ASSERT_TRUE(LoadStore(copied, dir).ok);
    EXPECT_STREQ(copied.scenarioSummary, "summary of the copy");
    EXPECT_EQ(std::string(copied.scenarioDescription), longText.substr(0, 90));
    // The old scenario has its saved content back.
    EXPECT_EQ(Read(JoinPath(ScenarioDir(), "qvzzzz.004")), oldStore);
}

// A scenario with a finished calibration of 600 KB opened on a disk with
// 200 KiB free: its working backup cannot be made whole. The user is told,
// and the scenario is never returned to a cut backup: Exit does not ask to
// discard, an edit of the form can only be saved or kept open, and without
// one the window closes leaving every file as it was.
TEST_F(ScenarioViewTest, ABackupThatCannotBeMadeIsToldAndNeverPutBack)
{
    SmallFs fs("2m");
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    UseProjectIn(fs.file("Example"));
    const std::string rec = "header\n   OPTIMISATION RESULTS\n" + std::string(600000, 'r');
    ASSERT_TRUE(MakeDirectory(JoinPath(ScenarioDir(), "pest")).ok);
    ASSERT_TRUE(WriteFileAtomic(JoinPath(ScenarioDir(), "pest/main.rec"), rec).ok);
    fs.Fill(200 * 1024);
    CScenarioView* view = nullptr;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The working backup of the scenario could not be made:\n");
        view = Open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(script.messages().size(), 1u);
        const std::string& told = script.messages()[0].text;
        EXPECT_TRUE(told.find(": cannot copy " + ScenarioDir() + "/") != std::string::npos ||
                    told.find("\n" + ScenarioDir() + "/") != std::string::npos)
            << told;
    }
    EXPECT_FALSE(PathExists(JoinPath(m_projectDir, "~Loam Maize")));

    const std::string description = view->GetDlgItemText(CScenarioView::IDC_DESCRIPTION);
    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Edited");
    {
        ScriptedPrompter script;
        script.expectMessage(IDCANCEL, "The changes to this scenario cannot be discarded");
        Send(ID_EXIT_SCENARIO);
        QCoreApplication::processEvents();
        EXPECT_EQ(script.messages().at(0).style & 0xFu, unsigned(MB_OKCANCEL));
        EXPECT_FALSE(m_frame.isNull());
    }
    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, description);
    Send(ID_EXIT_SCENARIO); // nothing to ask: any message box fails the test
    EXPECT_TRUE(WaitClosed());
    EXPECT_TRUE(Read(JoinPath(ScenarioDir(), "pest/main.rec")) == rec);
}

// The open finds a backup with the last saved files beside unsaved
// changes (the workbench stopped), and cannot keep it aside: it says where
// the files are, and the window makes no backup over them, offers only to
// save, and leaves them at Exit; the next open keeps them aside. Once
// saved over, they are told as older than the saved files.
TEST_F(ScenarioViewTest, SavedFilesTheOpenCannotKeepAsideStayInTheBackupAndAreNamed)
{
    const std::string backup = JoinPath(m_projectDir, "~Loam Maize");
    ASSERT_TRUE(MakeScenarioBackup(m_projectDir, "Loam Maize").ok);
    const std::string saved = Read(JoinPath(backup, "qvzzzz.000"));
    ASSERT_TRUE(WriteFileAtomic(JoinPath(ScenarioDir(), "qvzzzz.000"), saved.substr(0, 100) + "x" + saved.substr(101)).ok);
    CScenarioView* view = nullptr;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The scenario \"Loam Maize\" may hold changes that were not saved");
        RenameFaults faults;
        faults.failRenames = {1};
        SetRenameFaultsForTests(faults);
        view = Open();
        SetRenameFaultsForTests({});
        ASSERT_NE(view, nullptr);
        const std::string& told = script.messages().at(0).text;
        EXPECT_NE(told.find("could not be kept aside:\n" + backup + ": cannot move to "), std::string::npos) << told;
        EXPECT_NE(told.find("They stay in " + backup + ". This window makes no working backup of its own"),
                  std::string::npos)
            << told;
    }
    EXPECT_EQ(Read(JoinPath(backup, "qvzzzz.000")), saved);

    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Edited");
    {
        ScriptedPrompter script;
        script.expectMessage(IDCANCEL, "The changes to this scenario cannot be discarded: its last saved files stay in " +
                                           backup + ", where the open left them");
        Send(ID_EXIT_SCENARIO);
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_frame.isNull());
    }
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Saving Scenario Information");
        EXPECT_TRUE(Send(ID_SAVE_SCENARIO));
    }
    EXPECT_EQ(Read(JoinPath(backup, "qvzzzz.000")), saved);
    // Saved over: the files left there are older than the saved ones, and
    // every text says so.
    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Edited again");
    {
        ScriptedPrompter script;
        script.expectMessage(IDCANCEL, "The changes to this scenario cannot be discarded: the files it held before the "
                                       "workbench stopped, older than its last save, stay in " + backup +
                                           ", where the open left them");
        Send(ID_EXIT_SCENARIO);
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_frame.isNull());
    }
    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Edited");
    Send(ID_EXIT_SCENARIO); // saved: nothing to ask
    EXPECT_TRUE(WaitClosed());
    EXPECT_EQ(Read(JoinPath(backup, "qvzzzz.000")), saved);

    // Named at the open that keeps them aside; asked about once at the next
    // (kept), and named no more after that.
    for (int open = 0; open < 3; ++open) {
        ScriptedPrompter script;
        if (open == 0)
            script.expectMessage(IDOK, "The files the scenario \"Loam Maize\" held before the workbench stopped, "
                                       "older than a save made since, are now kept in ");
        if (open == 1)
            script.expectMessage(IDYES, "The files the scenario \"Loam Maize\" held before the workbench stopped, "
                                        "older than a save made since, are kept in ");
        ASSERT_NE(Open(), nullptr);
        if (open < 2) {
            EXPECT_EQ(script.messages().at(0).text.find("may not have been saved"), std::string::npos);
        }
        Send(ID_EXIT_SCENARIO);
        EXPECT_TRUE(WaitClosed());
    }
    const std::vector<std::string> kept = KeptAsideFolders(m_projectDir, "Loam Maize");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Read(JoinPath(kept[0], "qvzzzz.000")), saved);
}

// A backup whose making an earlier version's workbench stopped in (its
// folder holds only its mark's temporary): the open removes it and says
// so, makes the backup again, and Exit offers to discard an edit.
TEST_F(ScenarioViewTest, ABackupCutWhileBeingMadeIsMadeAgainAndExitOffersToDiscard)
{
    const std::string backup = JoinPath(m_projectDir, "~Loam Maize");
    m_project.write("Example/~Loam Maize/.working-backup.tmpAb12Cd", "NIVOR2 work");
    CScenarioView* view = nullptr;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "A working backup of the scenario \"Loam Maize\" that the workbench was making "
                                   "when it stopped was removed: " + backup + ".");
        view = Open();
        ASSERT_NE(view, nullptr);
    }
    EXPECT_TRUE(PathExists(JoinPath(backup, "qvzzzz.000")));
    const std::string settings = Read(JoinPath(ScenarioDir(), "qvzzzz.004"));
    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Edited");
    ScriptedPrompter script;
    script.expectMessage(IDNO, "Save before closing?");
    Send(ID_EXIT_SCENARIO);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(script.messages().at(0).style & 0xFu, unsigned(MB_YESNOCANCEL));
    EXPECT_FALSE(PathExists(backup));
    EXPECT_EQ(Read(JoinPath(ScenarioDir(), "qvzzzz.004")), settings);
}

// A window closed without being asked (all windows closed for another
// project) with edits in its folder leaves the last saved files in the
// backup; the next open keeps them aside and names them. Without edits the
// backup goes.
TEST_F(ScenarioViewTest, AWindowClosedUnaskedKeepsTheSavedFilesOfItsEdits)
{
    const std::string backup = JoinPath(m_projectDir, "~Loam Maize");
    const std::string image = JoinPath(ScenarioDir(), "qvzzzz.000");
    const std::string saved = Read(image);
    ASSERT_NE(Open(), nullptr);
    theApp.CloseAllDocumentWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(theApp.IsScenarioOpen());
    EXPECT_FALSE(PathExists(backup));

    ASSERT_NE(Open(), nullptr);
    const std::string added = JoinPath(ScenarioDir(), "edited.cul");
    ASSERT_TRUE(WriteFileAtomic(added, "a cultivar added as a sheet would").ok);
    theApp.CloseAllDocumentWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(theApp.IsScenarioOpen());
    EXPECT_EQ(Read(JoinPath(backup, "qvzzzz.000")), saved);
    EXPECT_FALSE(PathExists(JoinPath(backup, "edited.cul")));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The scenario \"Loam Maize\" holds changes that may not have been saved");
        ASSERT_NE(Open(), nullptr);
    }
    const std::vector<std::string> kept = KeptAsideFolders(m_projectDir, "Loam Maize");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Read(JoinPath(kept[0], "qvzzzz.000")), saved);
    EXPECT_TRUE(PathExists(added));
    Send(ID_EXIT_SCENARIO);
    EXPECT_TRUE(WaitClosed());
}

// A pipe and a link among the scenario's files: the open makes the
// backup of the plain files without waiting on the pipe or following the
// link, and names both once; Exit -> No leaves them where they are.
TEST_F(ScenarioViewTest, ThePipesAndLinksOfAScenarioAreLeftOutOfItsBackupAndNamed)
{
    const std::string pipe = JoinPath(ScenarioDir(), "notes.dat");
    const std::string link = JoinPath(ScenarioDir(), "elsewhere.cul");
    const std::string outside = m_project.write("outside.cul", "not the scenario's\n");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_symlink(outside, link);
    CScenarioView* view = nullptr;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The working backup of the scenario leaves out these entries, which are not "
                                   "plain files and are never read:");
        view = Open();
        ASSERT_NE(view, nullptr);
        const std::string& told = script.messages().at(0).text;
        EXPECT_NE(told.find("\n" + link + ": a symbolic link\n" + pipe + ": a FIFO (named pipe)\nDiscarding changes"),
                  std::string::npos)
            << told;
    }
    const std::string backup = JoinPath(m_projectDir, "~Loam Maize");
    EXPECT_TRUE(PathExists(JoinPath(backup, "qvzzzz.000")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(JoinPath(backup, "notes.dat"))));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(JoinPath(backup, "elsewhere.cul"))));
    {
        ScriptedPrompter script; // told once: a save that leaves out the same says nothing
        script.expectMessage(IDOK, "Saving Scenario Information");
        EXPECT_TRUE(Send(ID_SAVE_SCENARIO));
    }
    const std::string image = JoinPath(ScenarioDir(), "qvzzzz.000");
    const std::string saved = Read(image);
    ASSERT_TRUE(WriteFileAtomic(image, "edited as a sheet would").ok);
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "Save before closing?");
        Send(ID_EXIT_SCENARIO);
        EXPECT_TRUE(WaitClosed());
    }
    EXPECT_EQ(Read(image), saved);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(outside), "not the scenario's\n");
}

// Save As on a disk that fills during the copy: the message names the file
// and the reason, the dialog stays for another try, no part of the copy is
// left, and the open scenario keeps its edits and its backup, so that Exit
// with No still puts the saved content back.
TEST_F(ScenarioViewTest, SaveAsCutShortLeavesTheOpenScenarioAsItWas)
{
    SmallFs fs("1m");
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    UseProjectIn(fs.file("Example"));
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string co2 = JoinPath(ScenarioDir(), "yearco2.dat");
    const std::string saved = Read(co2);
    // An input sheet's edit goes straight into the folder.
    ASSERT_TRUE(WriteFileAtomic(co2, "edited\n").ok);
    fs.Fill(64 * 1024);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "The scenario could not be copied to " + ScenarioDir("Copy B") + ":\n");
    bool stayedOpen = false;
    ModalHook old = SetModalHook([&](CDialog& dlg) {
        auto& d = dynamic_cast<CScenarioSaveAs&>(dlg);
        d.SetDlgItemText(CScenarioSaveAs::IDC_NAME, "Copy B");
        d.OnOK();
        stayedOpen = !d.IsEnded();
        d.OnCancel();
    });
    Send(ID_SAVE_SCENARIO_AS);
    SetModalHook(old);
    EXPECT_TRUE(stayedOpen);
    const std::string& told = script.messages().at(0).text;
    EXPECT_TRUE(told.find(": cannot copy " + ScenarioDir()) != std::string::npos ||
                told.find(ScenarioDir() + "/") < told.find(": not copied, as the file is larger than the free space"))
        << told;
    EXPECT_EQ(script.messages().at(0).text.find("already exists"), std::string::npos);
    EXPECT_FALSE(PathExists(ScenarioDir("Copy B")));
    EXPECT_EQ(OpenScenarioDir(), ScenarioDir());
    EXPECT_EQ(m_frame->windowTitle().toStdString(), "Scenario-> Loam Maize");
    EXPECT_EQ(Read(co2), "edited\n");
    EXPECT_TRUE(IsDirectory(JoinPath(m_projectDir, "~Loam Maize")));

    script.expectMessage(IDNO, "Save before closing?");
    Send(ID_EXIT_SCENARIO);
    EXPECT_TRUE(WaitClosed());
    EXPECT_EQ(Read(co2), saved);
}

struct SlowEngine {
    explicit SlowEngine(int ms) { setenv("NIVOR_STANDIN_DAY_MS", std::to_string(ms).c_str(), 1); }
    ~SlowEngine() { unsetenv("NIVOR_STANDIN_DAY_MS"); }
};

const char* const kPlotNames[] = {"avg6in", "nuptak", "nutri",  "pest1",  "pestp",  "pest2",  "pest3",  "plant0",
                                  "plant1", "plant2", "plant3", "plant4", "plant5", "plprod", "profile"};

TEST_F(ScenarioViewTest, RunScenarioRunsTheExampleToTheEndAndTheLightTurnsGreen)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string dir = ScenarioDir();
    // A shorter period and windier Julys than the example's.
    view->SetPeriodCellText(0, " 315" "2021");
    view->SetPeriodCellText(1, " 930" "2021");
    view->GetScenario().Records().masters.metmod[2][6] = 110.0f;
    ASSERT_TRUE(Send(ID_RUN_SCENARIO));
    EXPECT_EQ(theApp.Run().engine.Queue(), std::vector<std::string>{dir});
    EXPECT_TRUE(theApp.Run().engine.Going());
    ASSERT_NE(FindRunDialog(), nullptr);

    // The run-file list Run Scenario wrote, with the project's folder in place.
    std::string golden = Read(TestDataPath("app/ipnames_run.golden"));
    for (size_t at; (at = golden.find("@PROJECT@")) != std::string::npos;)
        golden.replace(at, 9, m_projectDir);
    EXPECT_EQ(Read(JoinPath(dir, "ipnames.dat")), golden);

    // A second start while the engine runs is refused.
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Simulation model is executing try later");
        view->OnRunScenario();
    }

    ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going() && FindRunDialog() == nullptr; }, 120000));
    QCoreApplication::processEvents();
    for (const char* name : kPlotNames)
        EXPECT_TRUE(PathExists(JoinPath(dir, std::string(name) + ".plt"))) << name;
    EXPECT_NE(Read(JoinPath(dir, "NIVOR2.LOG")).find("normal end"), std::string::npos);
    // The engine read the scenario's crop file, which holds its maize.
    EXPECT_NE(Read(JoinPath(dir, "NIVOR2.LOG")).find("plgen.dat: 4 generic crops"), std::string::npos);
    EXPECT_EQ(view->GetLightBitmap(), 201);
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "1   0");

    if (const char* shots = std::getenv("NIVOR_SCREENSHOT_DIR"))
        m_frame->grab().save(QString::fromStdString(JoinPath(shots, "scenariowindow.png")));

    // Charts open as windows of kind 101 in the main window and close with the scenario.
    CPlotFileDisplay display(view, dir, "Loam Maize");
    const int charts = display.Display(JoinPath(dir, "nutri.plt"), "", true);
    EXPECT_GT(charts, 0);
    EXPECT_EQ(int(theApp.GetPlotTemplate()->GetFrames().size()), charts);
    ASSERT_FALSE(theApp.GetPlotTemplate()->GetFrames().empty());
    EXPECT_NE(qobject_cast<CDisplayView*>(theApp.GetPlotTemplate()->GetFrames()[0]->GetActiveView()), nullptr);
    if (const char* shots = std::getenv("NIVOR_SCREENSHOT_DIR")) {
        theApp.m_pMainWnd->resize(1280, 900);
        QCoreApplication::processEvents();
        theApp.m_pMainWnd->grab().save(QString::fromStdString(JoinPath(shots, "mainwindow.png")));
    }
    // Exit belongs to the scenario window: a chart window's menu has none.
    EXPECT_FALSE(theApp.m_pMainWnd->GetCommandUI(ID_EXIT_SCENARIO).m_bEnabled);
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(m_frame);
    ScriptedPrompter script;
    script.expectMessage(IDYES, "Save before closing?");
    EXPECT_TRUE(Send(ID_EXIT_SCENARIO));
    ASSERT_TRUE(WaitClosed());
    EXPECT_TRUE(theApp.GetPlotTemplate()->GetFrames().empty());
}

TEST_F(ScenarioViewTest, RunScenarioStopsAtItsChecksWithoutStartingAnything)
{
    struct Case {
        const char* what;
        std::function<void(CScenarioView&)> spoil;
        std::vector<std::string> messages;
    } cases[] = {
        {"no snow file", [](CScenarioView& v) { v.GetDlgItemAs<CComboBox>(CScenarioView::IDC_SNOW)->SetCurSel(-1); },
         {"Must first select a Snow Datafile"}},
        {"empty period cell", [](CScenarioView& v) { v.GetPeriodGrid()->EditCell(1, 1, ""); },
         {"begin date \"\" is not a date"}},
        {"older store image",
         [this](CScenarioView&) {
             std::string image = Read(JoinPath(ScenarioDir(), "qvzzzz.000"));
             image.resize(3852); // an older layout a run does not take
             WriteFileAtomic(JoinPath(ScenarioDir(), "qvzzzz.000"), image);
         },
         {"Older Version of Scenario Detected", "!RUN ABORTED!"}},
    };
    const std::string list = Read(JoinPath(ScenarioDir(), "ipnames.dat"));
    const std::string store = Read(JoinPath(ScenarioDir(), "qvzzzz.000"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScenarioView* view = Open();
        ASSERT_NE(view, nullptr);
        const int status = view->GetResultsStatus();
        c.spoil(*view);
        {
            ScriptedPrompter script;
            for (const std::string& m : c.messages)
                script.expectMessage(IDOK, m);
            EXPECT_TRUE(Send(ID_RUN_SCENARIO));
        }
        EXPECT_FALSE(theApp.Run().engine.Going());
        EXPECT_EQ(FindRunDialog(), nullptr);
        EXPECT_TRUE(theApp.Run().engine.Queue().empty());
        EXPECT_EQ(view->GetResultsStatus(), status);
        EXPECT_EQ(Read(JoinPath(ScenarioDir(), "ipnames.dat")), list);
        // Back to the example for the next case, without asking.
        WriteFileAtomic(JoinPath(ScenarioDir(), "qvzzzz.000"), store);
        theApp.GetScenarioTemplate()->CloseAllDocuments();
        QCoreApplication::processEvents();
    }
}

TEST_F(ScenarioViewTest, CommandsOfOtherSubsystemsAreDisabledUntilPluggedIn)
{
    int sheets = 0;
    CScenarioView::PlugCommand(ID_SITE_DESCRIPTION, [&](CScenarioView& v) {
        ++sheets;
        v.PostRefreshStatus();
    });
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    CScenarioView::PlugCommand(ID_SITE_DESCRIPTION, nullptr);
    EXPECT_TRUE(Send(ID_SITE_DESCRIPTION));
    EXPECT_EQ(sheets, 1);
    for (int id : {ID_MANAGEMENT_PRACTICES, ID_WHAT_IF, ID_IMPORT_DAT_FILES, ID_TIME_SERIES, ID_PEST_RUN,
                   ID_DIST_INPUT_RUN, ID_INTERACTIVE_PLOTTING, ID_RUN_WITH_UNCERTAINTY})
        EXPECT_FALSE(theApp.m_pMainWnd->GetCommandUI(id).m_bEnabled) << id;
    for (int id : {ID_NEW_SCENARIO, ID_SAVE_SCENARIO, ID_SAVE_SCENARIO_AS, ID_EXIT_SCENARIO, ID_RUN_SCENARIO,
                   ID_AUTOPLOT, ID_VIEW_OUTPUT_FILES, ID_CLOSE_ALL_PLOTS_SCENARIO})
        EXPECT_TRUE(theApp.m_pMainWnd->GetCommandUI(id).m_bEnabled) << id;

    // An older store image runs the plugged-in import before the run goes on.
    std::string image = Read(JoinPath(ScenarioDir(), "qvzzzz.000"));
    const std::string whole = image;
    image.resize(3852); // an older layout a run does not take
    ASSERT_TRUE(WriteFileAtomic(JoinPath(ScenarioDir(), "qvzzzz.000"), image).ok);
    CScenarioView::PlugImport([&](CScenarioView&) {
        WriteFileAtomic(JoinPath(ScenarioDir(), "qvzzzz.000"), whole);
        return 1;
    });
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Older Version of Scenario Detected");
        EXPECT_TRUE(Send(ID_RUN_SCENARIO));
    }
    CScenarioView::PlugImport(nullptr);
    EXPECT_TRUE(theApp.Run().engine.Going());
    ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going() && FindRunDialog() == nullptr; }, 120000));
}

TEST_F(ScenarioViewTest, FileCommandsAskAndTouchOnlyTheirFiles)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string dir = ScenarioDir();
    for (const char* f : {"expdata.dat", "Comp2Exp.Out", "maize.cul", "dssat.qvx"})
        ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, f), "x").ok);
    ScriptedPrompter script;
    script.expectMessage(IDNO, "Ok to delete DSSAT cultivar and qvx files?");
    script.expectMessage(IDYES, "Ok to delete Experimental data file?");
    script.expectViewer(true);
    EXPECT_TRUE(Send(ID_DELETE_DSSAT_FILES));
    EXPECT_TRUE(Send(ID_DELETE_EXPERIMENTAL_DATA));
    EXPECT_TRUE(Send(ID_PRMS_SNOW));
    EXPECT_TRUE(PathExists(JoinPath(dir, "maize.cul")));
    EXPECT_TRUE(PathExists(JoinPath(dir, "dssat.qvx")));
    EXPECT_FALSE(PathExists(JoinPath(dir, "expdata.dat")));
    EXPECT_FALSE(PathExists(JoinPath(dir, "Comp2Exp.Out")));
    EXPECT_TRUE(PathExists(JoinPath(dir, "qvzzzz.000")));
    EXPECT_EQ(script.viewed(), std::vector<std::string>{JoinPath(theApp.Project().GetMetDir(), "Example.sno")});
}

// Asked for again, the snow file comes to the front in the viewer it is
// open in, showing the file as it is now, rather than in a second one; the
// desktop is not asked again.
TEST_F(ScenarioViewTest, TheSnowFileAskedForAgainComesToTheFrontInItsViewer)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string snow = JoinPath(theApp.Project().GetMetDir(), "Example.sno");
    ScriptedPrompter script;
    script.expectViewer(false); // no desktop application for it: the workbench's own window
    ASSERT_TRUE(Send(ID_PRMS_SNOW));
    const auto viewers = [] { return theApp.m_pMainWnd->findChildren<CTextViewer*>(); };
    ASSERT_EQ(viewers().size(), 1);
    auto* viewerFrame = qobject_cast<QMdiSubWindow*>(viewers()[0]->parentWidget());
    ASSERT_NE(viewerFrame, nullptr);
    auto* scenarioFrame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_NE(scenarioFrame, nullptr);
    scenarioFrame->mdiArea()->setActiveSubWindow(scenarioFrame);
    ASSERT_TRUE(WriteFileAtomic(snow, Read(snow) + "a line added since\n").ok);

    ASSERT_TRUE(Send(ID_PRMS_SNOW));
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_EQ(viewerFrame->mdiArea()->activeSubWindow(), viewerFrame);
    EXPECT_TRUE(viewers()[0]->Text()->toPlainText().contains("a line added since"));
    EXPECT_EQ(script.viewed(), std::vector<std::string>{snow});
}

// A cancelled run that changed nothing in the scenario leaves its stamp
// and its light as they were; one whose preparations changed an input (the
// observations a save left aside) leaves them red.
TEST_F(ScenarioViewTest, ACancelledRunLeavesTheLightAsItWasWhenNothingChanged)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string dir = ScenarioDir();
    // A complete run first: its results are current.
    ASSERT_TRUE(Send(ID_RUN_SCENARIO));
    ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going() && FindRunDialog() == nullptr; }, 60000));
    QCoreApplication::processEvents();
    ASSERT_EQ(view->GetLightBitmap(), 201);
    const std::string stamp = Read(JoinPath(dir, "Scenario.qvp"));
    const int light = view->GetLightBitmap();
    SlowEngine slow(40);
    const auto runAndCancel = [this] {
        ASSERT_TRUE(Send(ID_RUN_SCENARIO));
        CComputeDlg* dlg = FindRunDialog();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(PumpUntil([dlg] { return dlg->Run() && dlg->Run()->Progress().day >= 3; }, 30000));
        dlg->OnCancel();
        ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going() && FindRunDialog() == nullptr; }, 10000));
        QCoreApplication::processEvents();
    };
    runAndCancel();
    EXPECT_EQ(Read(JoinPath(dir, "Scenario.qvp")), stamp);
    EXPECT_EQ(view->GetLightBitmap(), light);
    EXPECT_FALSE(view->IsResultsStale());

    ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "expdata.tmp"), Read(JoinPath(dir, "expdata.dat")) + "\n").ok);
    runAndCancel();
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "0   1");
    EXPECT_EQ(view->GetLightBitmap(), 200);
    EXPECT_TRUE(view->IsResultsStale());
}

// The run dialog's own Cancel asks as Escape and the close do: Enter on the
// question lets the run go on, and only "Stop Run" stops it.
TEST_F(ScenarioViewTest, TheRunDialogsCancelButtonAsksBeforeItStops)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    SlowEngine slow(40);
    ASSERT_TRUE(Send(ID_RUN_SCENARIO));
    CComputeDlg* dlg = FindRunDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(PumpUntil([dlg] { return dlg->Run() && dlg->Run()->Progress().day >= 3; }, 30000));
    ScriptedPrompter script;
    script.expectEnter("Stop the simulation run?");
    dlg->GetDlgItemAs<CButton>(IDCANCEL)->Click();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].buttons, (std::vector<std::string>{"Stop Run", "No"}));
    EXPECT_FALSE(dlg->Run()->Cancelled());
    EXPECT_TRUE(theApp.Run().engine.Going());
    script.expectMessage(IDYES, "Stop the simulation run?");
    dlg->GetDlgItemAs<CButton>(IDCANCEL)->Click();
    ASSERT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going() && FindRunDialog() == nullptr; }, 10000));
    EXPECT_EQ(script.messages().size(), 2u);
}

// Escape on the progress box asks "Stop the simulation run?"; the user
// answers nothing while the run ends by itself. The question is closed (No:
// the run is over) and the box goes after it; the light is red while the
// run goes and green once it has completed.
TEST_F(ScenarioViewTest, TheRunEndingUnderTheStopQuestionClosesItAndThenTheProgressBox)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string dir = ScenarioDir();
    SlowEngine slow(5);
    ASSERT_TRUE(Send(ID_RUN_SCENARIO));
    QPointer<CComputeDlg> dlg = FindRunDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(view->GetLightBitmap(), 200);
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_STATUS_TEXT), kRunGoingText);
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "0   1");

    bool boxWasThere = false;
    ScriptedPrompter script;
    script.expectMessageWhileOpen(IDYES, "Stop the simulation run?", [&] {
        EXPECT_TRUE(PumpUntil([] { return !theApp.Run().engine.Going(); }, 120000));
        PumpUntil([] { return false; }, 300);
        boxWasThere = dlg && dlg->IsCreated();
    });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.data(), &escape);
    EXPECT_TRUE(boxWasThere) << "the progress box went while its question was open";
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.messages()[0].closedByWindow);
    ASSERT_TRUE(PumpUntil([&] { return dlg.isNull(); }, 5000));
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp")).at(4), "1   0");
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetLightBitmap(), 201);
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_STATUS_TEXT), "The simulation results are current");
}

// A chart's box is open (a click on the chart) when its scenario closes:
// the box is closed first and the chart goes after it.
TEST_F(ScenarioViewTest, AChartClosedWithItsScenarioClosesItsBoxFirst)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string plot = JoinPath(ScenarioDir(), "water.plt");
    ASSERT_TRUE(CopyOneFile(TestDataPath("runs/water.plt"), plot, true).ok);
    CPlotFileDisplay display(view, ScenarioDir(), "Loam Maize");
    ASSERT_GT(display.Display(plot, "", false), 0);
    ASSERT_FALSE(theApp.GetPlotTemplate()->GetFrames().empty());
    QPointer<CChildFrame> chartFrame = theApp.GetPlotTemplate()->GetFrames()[0];
    auto* chart = qobject_cast<CDisplayView*>(chartFrame->GetActiveView());
    ASSERT_NE(chart, nullptr);

    bool chartWasThere = false;
    ScriptedPrompter script;
    script.expectMessageWhileOpen(IDOK, "", [&] {
        theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(m_frame);
        Send(ID_EXIT_SCENARIO);
        EXPECT_TRUE(WaitClosed());
        PumpUntil([] { return false; }, 300);
        chartWasThere = !chartFrame.isNull();
    });
    chart->OnChartHit({ChartHit::Subset, 1, -1});
    EXPECT_TRUE(chartWasThere) << "the chart went while its box was open";
    ASSERT_GE(script.messages().size(), 1u);
    EXPECT_TRUE(script.messages()[0].closedByWindow);
    EXPECT_TRUE(PumpUntil([&] { return chartFrame.isNull(); }, 5000));
    EXPECT_TRUE(theApp.GetPlotTemplate()->GetFrames().empty());
}

// The project window opens this window through the scenario window kind.
class ScenarioFromProjectTest : public AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        RegisterProjectWindows(false);
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
    }
};

TEST_F(ScenarioFromProjectTest, TheProjectWindowOpensTheScenarioWindow)
{
    ASSERT_TRUE(CopyFolderTree(kRepo + "/examples/Example", Cwd()).ok);
    RegisterProjectWindows();
    InstallScenarioWindow();
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());

    QPointer<CChildFrame> frame = theApp.GetScenarioTemplate()->GetFirstFrame();
    ASSERT_FALSE(frame.isNull());
    auto* view = qobject_cast<CScenarioView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Scenario-> Loam Maize");
    EXPECT_TRUE(theApp.IsScenarioOpen());
    auto* daily = view->GetDlgItemAs<CComboBox>(CScenarioView::IDC_DAILY);
    ASSERT_GE(daily->GetCurSel(), 0);
    EXPECT_EQ(daily->GetLBText(daily->GetCurSel()), "Example.met");
    EXPECT_TRUE(IsDirectory(JoinPath(Cwd(), "~Loam Maize")));

    // Opened and left as it was: Exit closes without a question.
    EXPECT_TRUE(view->OnExitScenario());
    ASSERT_TRUE(PumpUntil([&] { return frame.isNull(); }, 5000));
    EXPECT_FALSE(theApp.IsScenarioOpen());
    EXPECT_EQ(OpenScenarioName(), "");
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "~Loam Maize")));
}

} // namespace
