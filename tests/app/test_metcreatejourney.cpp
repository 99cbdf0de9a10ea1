// Making weather and breakpoint files from measured data, from the project
// window's "&Meteorology" menu through the production start-up: the user
// pastes days through the grid's context menu, creates the weather file,
// its snow file and its breakpoint file; and pastes hourly rain to make a
// breakpoint file.

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/childframe.h"
#include "app/workbenchstartup.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"
#include "weather/brkcreatedlg.h"
#include "weather/brkhourlydlg.h"
#include "weather/metcreatedlg.h"

#include "appfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include <filesystem>

using namespace nivor;

namespace {

// Two days of measured weather as a user copies them from a spreadsheet.
const char* const kTwoDays = "31/12/2000\t-2.5\t12.5\t150\t10.25\t0\t80\t0\t25.4\n"
                             "01/01/2001\t0\t8\t0\t5.5\t0.2\t100\t12.5\t0\n";

// Runs each test on a private copy of the example project with the workbench registered as in
// production. Dialogs are operated by a ModalHookScope callback, while file choosers and messages
// are answered from a ScriptedPrompter; both must be set up before the menu item is chosen, since
// the whole exchange happens inside that call.
class MetCreateJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The tests write into the project's Meteorology folder, so they work on a copy in the
        // current directory and leave the source tree as it was.
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok);
        // Comes before StartApp so that the first project window is already made with the
        // registered views and commands.
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
        m_met = JoinPath(Cwd(), "Meteorology");
        // Done after start-up because it keeps the executable and database directories found there
        // and replaces only the one between them with the source tree's data.
        theApp.SetDirs({theApp.Dirs().executable, std::string(NIVOR_SOURCE_DIR) + "/data", theApp.Dirs().database});
    }
    void TearDown() override
    {
        // Ends the engine even if a test stopped at a failed assertion between Begin and End, so
        // that the next test does not start with the engine going.
        theApp.Run().engine.End();
        // Plugged commands belong to the class and not to a window, so they would still be there
        // for later tests.
        for (int command : {ID_MET_FROM_MEASURED, ID_BRK_FROM_HOURLY, ID_BRK_FROM_MET})
            CProjectForm::PlugCommand(command, nullptr);
        AppTest::TearDown();
    }
    // Copied text pasted at the grid's first cell through its context menu.
    static void PasteThroughTheMenu(ScriptedPrompter& script, CSpreadSheet3& grid, const std::string& text)
    {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        // Makes the first cell the current one, so that the pasted block starts there.
        grid.ClickCell(1, 1);
        // The choice must be scripted before the right click, because the popup opens and is
        // answered within that call.
        script.expectPopup(ID_GRID_PASTE);
        grid.RightClickCell(1, 1, 10, 10);
    }

    std::string m_met;
};

TEST_F(MetCreateJourney, PastedDaysBecomeWeatherSnowAndBreakpointFiles)
{
    ScriptedPrompter script;
    // The two choosers come in this order: the weather file first, then the breakpoint file made
    // from it. No chooser is scripted for the snow file, which takes its name from the weather
    // file.
    script.expectFiles({JoinPath(m_met, "Farm.MET")});
    script.expectFiles({JoinPath(m_met, "Farm.BRK")});
    script.expectMessage(IDOK, "The breakpoint file has been saved:\n" + JoinPath(m_met, "Farm.BRK"));
    int dialogs = 0;
    ModalHookScope hook([&](CDialog& dlg) {
        ++dialogs;
        // The first dialog takes the pasted days; pressing OK there leads on to the second, which
        // falls through to the code below.
        if (auto* create = dynamic_cast<CCreateMetFile*>(&dlg)) {
            PasteThroughTheMenu(script, *create->DailyGrid(), kTwoDays);
            EXPECT_EQ(create->DailyGrid()->GetDataRowCnt(), 2);
            dlg.GetDlgItemAs<CButton>(IDOK)->Click();
            return;
        }
        // A cast to a reference throws if any other dialog turns up, so an unexpected one cannot
        // pass unnoticed.
        auto& brk = dynamic_cast<CBrkCreatefrommetrain&>(dlg);
        // The second dialog opens with the weather file just made already chosen.
        EXPECT_EQ(brk.GetDlgItemText(CBrkCreatefrommetrain::IDC_MET_FILE), "Farm.MET");
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    ChooseProjectMenuItem(ID_MET_FROM_MEASURED);
    EXPECT_EQ(dialogs, 2);
    std::string met, snow, brk;
    EXPECT_TRUE(ReadFileBytes(JoinPath(m_met, "Farm.MET"), met).ok);
    // The header carries the first and last pasted day, 31 December 2000 and 1 January 2001.
    EXPECT_NE(met.find("\r\n    2000 12 31    2001 1 1   0\r\n"), std::string::npos);
    EXPECT_TRUE(ReadFileBytes(JoinPath(m_met, "Farm.SNO"), snow).ok);
    EXPECT_TRUE(ReadFileBytes(JoinPath(m_met, "Farm.BRK"), brk).ok);
    // 31 December 2000 is day 366 of a leap year. Its pasted 25.4 appears as 1.000, since 25.4
    // millimetres are one inch. The second day, pasted with 0, adds no lines, so this storm ends
    // the file.
    EXPECT_TRUE(brk.ends_with("     2000      366        2        0     1.000\r\n"
                              "    0.000        0     1.000       120\r\n"));
    // No out.brk may be left beside the files the user asked for.
    EXPECT_FALSE(PathExists(JoinPath(m_met, "out.brk")));
}

// The open scenario's weather lists show the new files at once and keep
// what they had chosen.
TEST_F(MetCreateJourney, TheOpenScenarioListsTheNewFilesAndKeepsItsChoice)
{
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    CChildFrame* frame = theApp.GetScenarioTemplate()->GetFirstFrame();
    ASSERT_NE(frame, nullptr);
    auto* view = qobject_cast<CScenarioView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    // The order matters: `chosen` and `made` are matched to these lists by position further down.
    const int ids[] = {CScenarioView::IDC_DAILY, CScenarioView::IDC_BREAKPOINT, CScenarioView::IDC_SNOW};
    std::vector<std::string> chosen;
    for (int id : ids) {
        auto* combo = view->GetDlgItemAs<CComboBox>(id);
        // Each list must have a selection to begin with, or there would be no choice to keep.
        ASSERT_GE(combo->GetCurSel(), 0) << id;
        chosen.push_back(combo->GetLBText(combo->GetCurSel()));
    }

    ScriptedPrompter script;
    script.expectFiles({JoinPath(m_met, "Farm.MET")});
    script.expectFiles({JoinPath(m_met, "Farm.BRK")});
    script.expectMessage(IDOK, "The breakpoint file has been saved");
    // Both dialogs are confirmed with OK, but only the weather dialog has a grid to paste into.
    ModalHookScope hook([&](CDialog& dlg) {
        if (auto* create = dynamic_cast<CCreateMetFile*>(&dlg)) {
            PasteThroughTheMenu(script, *create->DailyGrid(), kTwoDays);
        }
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    // The user goes back to the project window for its Meteorology menu.
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
    // Lets the change of active window take effect before the project menu is used.
    QCoreApplication::processEvents();
    ChooseProjectMenuItem(ID_MET_FROM_MEASURED);
    const char* made[] = {"Farm.MET", "Farm.BRK", "Farm.SNO"};
    for (int k = 0; k < 3; ++k) {
        auto* combo = view->GetDlgItemAs<CComboBox>(ids[k]);
        EXPECT_GE(combo->FindStringExact(-1, made[k]), 0) << made[k];
        ASSERT_GE(combo->GetCurSel(), 0) << ids[k];
        // Compared by text and not by index, because new entries may move the old ones within the
        // list.
        EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), chosen[k]);
    }
}

// Saved as "Example" beside the example's "Example.met", "Example.sno" and
// "Example.brk": each name spelled in another case is asked about as the
// same name would be, and the user's snow file stays unless replaced.
TEST_F(MetCreateJourney, ANameDifferingOnlyInCaseIsAskedAboutAndTheSnowFileKept)
{
    // Kept to show later that the weather file was replaced and the snow file was not.
    const std::string yearBefore = apptest::Read(JoinPath(m_met, "Example.met"));
    const std::string snowBefore = apptest::Read(JoinPath(m_met, "Example.sno"));
    ScriptedPrompter script;
    // Enter answers No: back to the chooser, where the same name is chosen and replaced.
    script.expectFiles({JoinPath(m_met, "Example.MET")});
    script.expectEnter("Example.MET already exists as Example.met.\nDo you want to replace it?");
    script.expectFiles({JoinPath(m_met, "Example.MET")});
    script.expectMessage(IDYES, "Example.MET already exists as Example.met.");
    // Enter declines here as well, but this time it only keeps the old snow file; the weather file
    // is still written and the breakpoint step follows.
    script.expectEnter("The snow file Example.sno already exists.\nReplace it with the default snow parameters?");
    script.expectFiles({JoinPath(m_met, "Example.BRK")});
    script.expectMessage(IDYES, "Example.BRK already exists as Example.brk.");
    script.expectMessage(IDOK, "The breakpoint file has been saved");
    ModalHookScope hook([&](CDialog& dlg) {
        if (auto* create = dynamic_cast<CCreateMetFile*>(&dlg)) {
            PasteThroughTheMenu(script, *create->DailyGrid(), kTwoDays);
            dlg.GetDlgItemAs<CButton>(IDOK)->Click();
            return;
        }
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    ChooseProjectMenuItem(ID_MET_FROM_MEASURED);
    // On a file system that tells upper from lower case, a second file under the typed spelling
    // would show up here. The answers must act on the files under their existing names.
    for (const char* other : {"Example.MET", "Example.SNO", "Example.BRK"})
        EXPECT_FALSE(std::filesystem::exists(JoinPath(m_met, other))) << other;
    const std::string year = apptest::Read(JoinPath(m_met, "Example.met"));
    EXPECT_NE(year, yearBefore);
    EXPECT_NE(year.find("    2000 12 31    2001 1 1   0\r\n"), std::string::npos);
    EXPECT_EQ(apptest::Read(JoinPath(m_met, "Example.sno")), snowBefore);
    EXPECT_NE(apptest::Read(JoinPath(m_met, "Example.brk")).find("2000"), std::string::npos);
}

TEST_F(MetCreateJourney, PastedHourlyRainBecomesABreakpointFile)
{
    std::string hours;
    // One row for each hour from 0 to 23, with rain of 6 in hour 3 alone.
    for (int h = 0; h < 24; ++h)
        hours += "01/03/2004\t" + std::to_string(h) + (h == 3 ? "\t6\n" : "\t0\n");
    ScriptedPrompter script;
    script.expectFiles({JoinPath(m_met, "Rain.BRK")});
    script.expectMessage(IDOK, "Smoothing abnormal data.");
    script.expectMessage(IDOK, "The breakpoint file has been saved:\n" + JoinPath(m_met, "Rain.BRK"));
    ModalHookScope hook([&](CDialog& dlg) {
        auto& rain = dynamic_cast<CBrkPointFromHourly&>(dlg);
        PasteThroughTheMenu(script, *rain.Grid(), hours);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        // Shows that the click really ended the dialog with OK and was not held back by a check of
        // the data.
        EXPECT_EQ(dlg.GetResult(), IDOK);
    });
    ChooseProjectMenuItem(ID_BRK_FROM_HOURLY);
    std::string brk;
    ASSERT_TRUE(ReadFileBytes(JoinPath(m_met, "Rain.BRK"), brk).ok);
    EXPECT_NE(brk.find("Normalized storm breakpoint file"), std::string::npos);
    // 1 March 2004 is day 31 + 29 + 1 = 61. Hour 3 runs from minute 180 to minute 240, and 6
    // millimetres divided by 25.4 give 0.236 inches.
    EXPECT_TRUE(brk.ends_with("    2004       61        2        0      0.236\r\n   0.000      180   0.236      240\r\n"));
}

TEST_F(MetCreateJourney, TheProjectWindowMakesABreakpointFileFromAnExistingWeatherFile)
{
    auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
    ASSERT_NE(form, nullptr);
    ScriptedPrompter script;
    script.expectFiles({JoinPath(m_met, "FromExample.BRK")});
    script.expectMessage(IDOK, "The breakpoint file has been saved");
    ModalHookScope hook([&](CDialog& dlg) {
        auto& brk = dynamic_cast<CBrkCreatefrommetrain&>(dlg);
        // Opened on its own, the dialog has no weather file chosen, unlike when it follows the
        // making of one.
        EXPECT_EQ(brk.GetDlgItemText(CBrkCreatefrommetrain::IDC_MET_FILE), "");
        auto* combo = brk.GetDlgItemAs<CComboBox>(CBrkCreatefrommetrain::IDC_MET_FILE);
        combo->SetCurSel(combo->FindStringExact(-1, "Example.met"));
        // Setting the selection from code does not send a change notice, so it is sent by hand, as
        // a user's choice would do.
        brk.SendNotify(Notify::SelChange, CBrkCreatefrommetrain::IDC_MET_FILE);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    // The command goes straight to the project form, which must report it as handled.
    EXPECT_TRUE(form->OnCmdMsg(ID_BRK_FROM_MET));
    std::string brk;
    ASSERT_TRUE(ReadFileBytes(JoinPath(m_met, "FromExample.BRK"), brk).ok);
    EXPECT_NE(brk.find("User created breakpoint rainfall file from daily met file"), std::string::npos);
}

TEST_F(MetCreateJourney, NothingOpensWhileTheEngineRuns)
{
    theApp.Run().engine.Begin();
    int dialogs = 0;
    // The hook only counts and presses nothing, as no dialog should come up.
    ModalHookScope hook([&](CDialog&) { ++dialogs; });
    ScriptedPrompter script;
    for (int command : {ID_MET_FROM_MEASURED, ID_BRK_FROM_HOURLY}) {
        script.expectMessage(IDOK, "Simulation model is executing try later");
        auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        QAction* item = frame->FindMenuAction(IDR_PROJECT, command);
        ASSERT_NE(item, nullptr);
        // A disabled action ignores trigger(), so the scripted message also shows that the item
        // stays enabled while the engine runs and that the command itself refuses.
        item->trigger();
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(script.messages().size(), 2u);
    theApp.Run().engine.End();
}

} // namespace
