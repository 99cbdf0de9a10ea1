// Failures a user must hear of, walked from the production start-up on the
// example project: a run whose engine fails says so and names its log
// without stamping "Last Executed"; the log then opens in the workbench's
// own text window when the desktop's opener fails; the site sheet's Browse
// Nodes opens the node browser.

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "input/horizondescriptionpage.h"
#include "input/miscoutputpage.h"
#include "input/sitedescriptionsheet.h"
#include "input/outputcontrolsheet.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"
#include "platform/textviewer.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/cmasterp.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "examplejourney.h"
#include "fakedesktop.h"
#include "scripted_prompter.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <thread>

using namespace nivor;

namespace {

class ToldFailuresJourney : public ExampleJourney {
protected:
    void SetUp() override
    {
        ExampleJourney::SetUp();
        m_scenario = JoinPath(Cwd(), "Loam Maize");
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    }
    void TearDown() override
    {
        ExampleJourney::TearDown();
        UndoWorkbenchRegistration();
    }
    static CScenarioView* View()
    {
        CChildFrame* frame = theApp.GetScenarioTemplate()->GetFirstFrame();
        return frame ? qobject_cast<CScenarioView*>(frame->GetActiveView()) : nullptr;
    }
    static CListCtrl* List()
    {
        auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
        return form ? form->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST) : nullptr;
    }
    // The workbench's own text windows in the MDI area.
    static std::vector<CTextViewer*> TextWindows()
    {
        std::vector<CTextViewer*> out;
        for (QMdiSubWindow* w : theApp.m_pMainWnd->findChild<QMdiArea*>()->subWindowList())
            if (auto* viewer = qobject_cast<CTextViewer*>(w->widget()))
                out.push_back(viewer);
        return out;
    }

    std::string m_scenario;
};

} // namespace

TEST_F(ToldFailuresJourney, AFailedRunSaysSoKeepsLastExecutedAndItsLogOpensHere)
{
    ASSERT_TRUE(RunScenarioFromMenu());
    ASSERT_EQ(View()->GetLightBitmap(), 201);
    const std::string executed = List()->GetItemText(0, 2);
    const std::string runTime = apptest::Lines(JoinPath(m_scenario, "Scenario.qvp")).at(3);
    ASSERT_NE(executed, "");

    // The weather file loses its last day: the engine refuses the period.
    std::vector<std::string> met = apptest::Lines(JoinPath(theApp.Project().GetMetDir(), "Example.met"));
    met.pop_back();
    std::string text;
    for (const std::string& line : met)
        text += line + "\r\n";
    ASSERT_TRUE(WriteFileAtomic(JoinPath(theApp.Project().GetMetDir(), "Example.met"), text).ok);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // a later second for the failed run

    // The run's folder goes with it; the failed pass's log is kept in the scenario.
    const std::string log = JoinPath(m_scenario, "NIVOR2-failed.log");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The run failed");
        ASSERT_TRUE(RunScenarioFromMenu());
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_NE(script.messages()[0].text.find("\"Loam Maize\""), std::string::npos) << script.messages()[0].text;
        EXPECT_NE(script.messages()[0].text.find("exit code 2"), std::string::npos) << script.messages()[0].text;
        EXPECT_NE(script.messages()[0].text.find(log), std::string::npos) << script.messages()[0].text;
        EXPECT_EQ(script.messages()[0].style & MB_ICONMASK, unsigned(MB_ICONERROR));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(View()->GetLightBitmap(), 200);
    EXPECT_EQ(List()->GetItemText(0, 2), executed);
    EXPECT_EQ(apptest::Lines(JoinPath(m_scenario, "Scenario.qvp")).at(3), runTime);
    EXPECT_NE(apptest::Read(log).find("no weather for 12/31/2021"), std::string::npos);

    // View Output Files on a desktop whose opener fails (exit 4): the log
    // opens in the workbench's own window.
    ASSERT_TRUE(TextWindows().empty());
    FakeDesktop desktop(4);
    ScriptedPrompter script;
    script.expectFiles({log});
    script.expectDesktopViewer();
    ChooseScenarioMenuItem(ID_VIEW_OUTPUT_FILES);
    QCoreApplication::processEvents();
    EXPECT_EQ(desktop.Opened(), log + "\n");
    const std::vector<CTextViewer*> windows = TextWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->FilePath(), log);
    EXPECT_NE(windows[0]->Text()->toPlainText().toStdString().find("no weather for 12/31/2021"), std::string::npos);
}

// xdg-open may fail only after the workbench has taken it as started (exit
// 4 after 3 s was seen): View Output Files > NIVOR.OUT still opens the
// file in the workbench's own window when it does.
TEST_F(ToldFailuresJourney, TheRunsSummaryOpensHereWhenTheDesktopOpenerFailsLate)
{
    ASSERT_TRUE(RunScenarioFromMenu());
    const std::string summary = JoinPath(m_scenario, "NIVOR.OUT");
    ASSERT_TRUE(PathExists(summary));
    FakeDesktop desktop(4, 3);
    ScriptedPrompter script;
    script.expectFiles({summary});
    script.expectDesktopViewer();
    ChooseScenarioMenuItem(ID_VIEW_OUTPUT_FILES);
    QCoreApplication::processEvents();
    EXPECT_TRUE(TextWindows().empty()); // still taken as opening on the desktop
    ASSERT_TRUE(apptest::PumpUntil([] { return !TextWindows().empty(); }, 8000));
    const std::vector<CTextViewer*> windows = TextWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->FilePath(), summary);
    EXPECT_EQ(desktop.Opened(), summary + "\n");
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(ToldFailuresJourney, PrmsSnowParametersOpenHereWhenTheDesktopOpenerFails)
{
    FakeDesktop desktop(4);
    ScriptedPrompter script;
    script.expectDesktopViewer();
    ChooseScenarioMenuItem(ID_PRMS_SNOW);
    QCoreApplication::processEvents();
    const std::vector<CTextViewer*> windows = TextWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->FilePath(), JoinPath(theApp.Project().GetMetDir(), "Example.sno"));
}

TEST_F(ToldFailuresJourney, TheSiteSheetsBrowseNodesOpensTheNodeBrowser)
{
    int browsers = 0, sheets = 0;
    ScriptedPrompter script;
    script.expectMessage(IDOK, " The depth you chose is at numerical node number: 5");
    SetModalHook([&](CDialog& dlg) {
        auto* sheet = dynamic_cast<CMyPropertySheet*>(&dlg);
        if (!sheet) { // the node browser
            ++browsers;
            auto* list = dlg.GetDlgItemAs<CListBox>(1368);
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->GetCount(), 4);
            list->SetCurSel(4);
            dlg.GetDlgItemAs<CButton>(IDOK)->Click();
            return;
        }
        ++sheets;
        CMyPropertyPage2* page = nullptr;
        for (int i = 0; i < sheet->GetPageCount() && !page; ++i)
            if ((page = dynamic_cast<CMyPropertyPage2*>(sheet->GetPage(i)))) {
                ASSERT_TRUE(sheet->SetActivePage(i));
            }
        ASSERT_NE(page, nullptr);
        CWnd* browse = page->GetDlgItem(CMyPropertyPage2::IDC_BROWSE_NODES);
        ASSERT_TRUE(browse->IsWindowEnabled());
        page->GetDlgItemAs<CButton>(CMyPropertyPage2::IDC_BROWSE_NODES)->Click();
        sheet->PressButton(PSBTN_CANCEL);
    });
    ChooseScenarioMenuItem(ID_SITE_DESCRIPTION);
    SetModalHook(nullptr);
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(browsers, 1);
}

// A profile the layering cannot serve (a horizon bottom between whole
// centimetres): the output sheet's Browse Nodes says so instead of nothing.
TEST_F(ToldFailuresJourney, BrowseNodesOnAProfileWithoutNodesSaysWhy)
{
    CMasterp site{};
    ASSERT_TRUE(LoadStore(site, m_scenario).ok);
    site.horthk[0] = 20.5f;
    ASSERT_TRUE(SaveStore(site, m_scenario).ok);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "The numerical nodes generator had a problem with your horizons.");
    int sheets = 0;
    std::string shown;
    SetModalHook([&](CDialog& dlg) {
        auto* sheet = dynamic_cast<CMyPropertySheet4*>(&dlg);
        if (!sheet)
            return; // the node browser ends in its set-up
        ++sheets;
        CMyPropertyPage44& misc = sheet->m_page44;
        const std::string before = misc.GetDlgItemText(CMyPropertyPage44::IDC_NODE);
        misc.GetDlgItemAs<CButton>(CMyPropertyPage44::IDC_BROWSE_NODES)->Click();
        EXPECT_EQ(misc.GetDlgItemText(CMyPropertyPage44::IDC_NODE), before);
        sheet->PressButton(PSBTN_CANCEL);
    });
    ChooseScenarioMenuItem(ID_BREAKTHROUGH_NODE);
    SetModalHook(nullptr);
    EXPECT_EQ(sheets, 1);
}
