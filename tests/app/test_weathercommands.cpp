// "Edit/Verify Meteorology Files" from the project window's menu, through
// the production start-up: the chooser, then the editor of the chosen kind
// on the example project's weather file.

#include "app/weathercommands.h"

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/resultslight.h"
#include "shared/workbenchdirs.h"
#include "weather/brkedit.h"
#include "weather/metedit.h"
#include "weather/metfile.h"
#include "weather/metgenerate.h"

#include "appfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <filesystem>

using namespace nivor;

namespace {

// Each test works on its own copy of the example project under Cwd(). m_original holds the weather
// file's bytes as they were before the test touched anything, so "unchanged" can be checked byte
// for byte.
class WeatherCommandsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The copy is made before the application starts, and the tests edit this copy, never the
        // example in the source tree.
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok);
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
        m_met = JoinPath(Cwd(), "Meteorology");
        m_file = JoinPath(m_met, "Example.met");
        ASSERT_TRUE(ReadFileBytes(m_file, m_original).ok);
    }
    void TearDown() override
    {
        // Commands are plugged into the class, not into one form, so they would outlive this test.
        // Both are set back to null before the base class takes the application down.
        CProjectForm::PlugCommand(ID_MET_EDIT, nullptr);
        CProjectForm::PlugCommand(ID_MET_GENERATE, nullptr);
        AppTest::TearDown();
    }
    // "&Edit/Verify Meteorology Files".
    void ChooseEditFromTheMenu() { ChooseProjectMenuItem(ID_MET_EDIT); }
    // Reads the file anew on each call, so a test can look at the disk while the editor is still
    // open.
    std::string Bytes() const
    {
        std::string b;
        ReadFileBytes(m_file, b);
        return b;
    }

    std::string m_met, m_file, m_original;
};

TEST_F(WeatherCommandsTest, EditVerifySaveWithErrorsAsksFirstAndNoThenCancelLeavesTheFile)
{
    // The answers are queued before the menu command, because the chooser, the editor and the
    // question all come up inside that one call. The prompter and the hook must both stay in scope
    // until it returns.
    ScriptedPrompter script;
    script.expectFiles({m_file});
    script.expectMessage(IDNO, "Save it with these errors?");
    int editors = 0;
    // The hook plays the user while the dialog is open. A failed ASSERT in it leaves only the
    // lambda, and a hook that is never called checks nothing, so the count tested after the
    // command shows that the editor really came up, and once.
    ModalHookScope hook([&](CDialog& dlg) {
        ++editors;
        auto* editor = dynamic_cast<CMetEdit*>(&dlg);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Path(), m_file);
        EXPECT_EQ(editor->m_nRowCount, 365);
        CSpreadSheet3* grid = editor->Grid();
        // The column comes first, then the row. Columns count from 0 along a line of the file, so
        // Tmin, the third value, is column 2, and rows count from 1, which is why the message
        // below names row 10.
        ASSERT_TRUE(grid->EditCell(2, 10, "5")); // Tmin above Tmax of -1.1
        dlg.GetDlgItemAs<CButton>(CMetEdit::IDC_VERIFY)->Click();
        EXPECT_NE(dlg.GetDlgItemText(CWeatherEditor::IDC_INSTRUCTIONS).find("Row: 10"), std::string::npos);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        // Answering No leaves the editor open with the edit still in it. The backup is still there
        // at this point and goes only when Cancel ends the dialog, as the checks after the command
        // show.
        EXPECT_FALSE(dlg.IsEnded());
        EXPECT_EQ(Bytes(), m_original); // asked before the save: nothing written
        EXPECT_TRUE(PathExists(m_file + ".backup"));
        dlg.GetDlgItemAs<CButton>(IDCANCEL)->Click();
    });
    ChooseEditFromTheMenu();
    EXPECT_EQ(editors, 1);
    const FileRequest& chooser = script.fileRequests().at(0);
    EXPECT_EQ(chooser.title, "Open Meteorology Datafile");
    EXPECT_EQ(chooser.okLabel, "Open File");
    EXPECT_EQ(chooser.initialDir, m_met);
    EXPECT_FALSE(chooser.mustExist);
    EXPECT_EQ(Bytes(), m_original);
    EXPECT_FALSE(PathExists(m_file + ".backup"));
}

TEST_F(WeatherCommandsTest, AValidEditIsSaved)
{
    ScriptedPrompter script;
    script.expectFiles({m_file});
    ModalHookScope hook([&](CDialog& dlg) {
        // The cast to a reference throws when another kind of dialog opens, so no null check is
        // needed here.
        auto& editor = dynamic_cast<CWeatherEditor&>(dlg);
        ASSERT_TRUE(editor.Grid()->EditCell(9, 3, "12.5"));
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_EQ(dlg.GetResult(), IDOK);
    });
    ChooseEditFromTheMenu();
    const std::vector<std::string> lines = SplitLines(Bytes());
    // Row 3 is at index 38, so row 1 is at index 36, below 36 lines of heading. Column 9 is the
    // tenth and last value, where the 12.5 appears.
    EXPECT_EQ(lines.at(38), "   3   2021   -9.8   -0.8   150   6.2   0   65   0    12.5");
    EXPECT_FALSE(PathExists(m_file + ".backup"));
}

// The scenario reads the project's weather file: saving it in the editor
// after a run turns the scenario's light from green to red, in its window
// and in the project list.
TEST_F(WeatherCommandsTest, SavingTheScenariosWeatherFileTurnsItsLightRed)
{
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    ASSERT_TRUE(RunScenarioFromMenu());
    CChildFrame* frame = theApp.GetScenarioTemplate()->GetFirstFrame();
    ASSERT_NE(frame, nullptr);
    auto* view = qobject_cast<CScenarioView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
    ASSERT_NE(form, nullptr);
    CListCtrl* list = form->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST);
    // The light has to be green in both places first, or the red found at the end would prove
    // nothing about the save.
    ASSERT_EQ(view->GetLightBitmap(), 201);
    ASSERT_EQ(view->GetDlgItemText(CScenarioView::IDC_STATUS_TEXT), "The simulation results are current");
    ASSERT_EQ(list->GetItemImage(0), kLightGreen);

    // Back to the project window for its Meteorology menu.
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
    // Lets the change of window settle before a command is chosen from the project window's menu.
    QCoreApplication::processEvents();
    ScriptedPrompter script;
    script.expectFiles({m_file});
    ModalHookScope hook([&](CDialog& dlg) {
        ASSERT_TRUE(dynamic_cast<CWeatherEditor&>(dlg).Grid()->EditCell(9, 3, "12.5"));
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_EQ(dlg.GetResult(), IDOK);
    });
    ChooseEditFromTheMenu();
    // Runs the events still waiting after the save before the lights are read.
    QCoreApplication::processEvents();
    // Shows that the save did change the file, so the red lights have a cause.
    EXPECT_NE(Bytes(), m_original);
    EXPECT_EQ(view->GetLightBitmap(), 200);
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_STATUS_TEXT), "The simulation results need to be Updated");
    EXPECT_EQ(list->GetItemImage(0), kLightRed);
}

TEST_F(WeatherCommandsTest, TheChosenNameDecidesTheEditor)
{
    const std::string hourly = JoinPath(m_met, "Station.hmt");
    ASSERT_TRUE(CopyOneFile(std::string(NIVOR_TEST_DATA) + "/weather/hourly_small.hmt", hourly, false).ok);
    ScriptedPrompter script;
    // The answers are used up in order over three commands: the hourly file, then a name that is
    // refused with a message, then an empty choice, which stands for Cancel.
    script.expectFiles({hourly})
        .expectFiles({JoinPath(m_met, "notes.txt")})
        .expectMessage(IDOK, "\"" + JoinPath(m_met, "notes.txt") + "\" is not a valid meteorology file.")
        .expectFiles({});
    std::vector<std::string> opened;
    ModalHookScope hook([&](CDialog& dlg) {
        // Every dialog that opens is recorded, so the single comparison at the end catches a wrong
        // editor as well as one opened for notes.txt or after the cancel.
        opened.push_back(dynamic_cast<CHrlyMetEdit*>(&dlg) ? "hourly" : "other");
        dlg.OnCancel();
    });
    ChooseEditFromTheMenu();
    ChooseEditFromTheMenu();
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONERROR));
    ChooseEditFromTheMenu(); // cancelled: nothing opens
    EXPECT_EQ(opened, std::vector<std::string>{"hourly"});
}

TEST_F(WeatherCommandsTest, TheBreakpointFileOpensInItsEditorAndSavesBack)
{
    const std::string brk = JoinPath(m_met, "Example.brk");
    std::string original;
    ASSERT_TRUE(ReadFileBytes(brk, original).ok);
    ScriptedPrompter script;
    script.expectFiles({brk});
    ModalHookScope hook([&](CDialog& dlg) {
        auto& editor = dynamic_cast<CBrkEdit&>(dlg);
        ASSERT_GT(editor.StormGrid()->GetDataRowCnt(), 10);
        // Open the first storm, raise its last depth, put it back and save.
        editor.StormGrid()->DoubleClickCell(1, 1);
        ASSERT_EQ(editor.ShownGroup(), CBrkEdit::Group::Points);
        ASSERT_TRUE(editor.PointGrid()->EditCell(2, 4, "0.25"));
        // Two saves are needed: this one hands the points back to the storm and returns to the
        // storm list, and OK then writes the file.
        dlg.GetDlgItemAs<CButton>(CBrkEdit::IDC_POINTS_SAVE)->Click();
        ASSERT_EQ(editor.ShownGroup(), CBrkEdit::Group::Storms);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_EQ(dlg.GetResult(), IDOK);
    });
    ChooseEditFromTheMenu();
    std::string saved;
    ASSERT_TRUE(ReadFileBytes(brk, saved).ok);
    const std::vector<std::string> lines = SplitLines(saved), before = SplitLines(original);
    // Row 4 of the points is the fourth pair, 0.250 at 960. The storm's own line ends in the same
    // 0.250, so an edit of the last depth must show in both lines.
    EXPECT_EQ(lines.at(20), "     2021        6        4        0    0.250");
    EXPECT_EQ(lines.at(21), "    0.000       840    0.089       870    0.151       900    0.250       960");
    // Indexes 20 and 21 belong to the edited storm; from 22 on the file must match the original
    // line for line.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 22, lines.end()),
              std::vector<std::string>(before.begin() + 22, before.end()));
}

// "&Generate Climate (*.MET / *.BRK)" with the example scenario open: the
// stand-in generator from the executable directory, the database's stations.
TEST_F(WeatherCommandsTest, GenerateClimateFillsTheProjectsMeteorologyFolder)
{
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    const std::string scenario = OpenScenarioDir();
    // Files of the generator's names in the scenario are the user's: they stay.
    ASSERT_TRUE(WriteFileAtomic(JoinPath(scenario, "NIVOR.MET"), "the user's own\n").ok);
    // Back to the project window, whose menu holds the meteorology tools.
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
    int dialogs = 0;
    ModalHookScope hook([&](CDialog& dlg) {
        ++dialogs;
        auto* gen = dynamic_cast<CMetGenerate*>(&dlg);
        ASSERT_NE(gen, nullptr);
        EXPECT_EQ(gen->GetDlgItemText(CMetGenerate::IDC_FOLDER), m_met);
        auto* states = gen->GetDlgItemAs<CComboBox>(CMetGenerate::IDC_STATE);
        states->SetCurSel(states->FindStringExact(-1, "Iowa"));
        // The change of state is announced by hand, and before the station is looked up, because
        // the station list must be Iowa's by then.
        gen->SendNotify(Notify::SelChange, CMetGenerate::IDC_STATE);
        auto* stations = gen->GetDlgItemAs<CComboBox>(CMetGenerate::IDC_STATION);
        stations->SetCurSel(stations->FindStringExact(-1, "AMES"));
        gen->SetDlgItemText(CMetGenerate::IDC_BASE_NAME, "Ames");
        gen->SetDlgItemText(CMetGenerate::IDC_BEGIN_YEAR, "2021");
        // This prompter lives only inside the hook, since the one message expected comes from the
        // OK click below.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Generate Climate has finished: the files \"Ames.*\" are in\n" + m_met + ".");
        gen->GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_EQ(dlg.GetResult(), IDOK);
    });
    ChooseProjectMenuItem(ID_MET_GENERATE);
    EXPECT_EQ(dialogs, 1);
    MetFileData met;
    ASSERT_TRUE(ReadMetFile(JoinPath(m_met, "Ames.MET"), MetKind::Daily, met).ok);
    // One record for each day of 2021, which is not a leap year.
    EXPECT_EQ(met.RecordCount(), 365);
    EXPECT_TRUE(PathExists(JoinPath(m_met, "Ames.BRK")));
    EXPECT_TRUE(PathExists(JoinPath(m_met, "Ames.SNO")));
    EXPECT_EQ(Bytes(), m_original);
    // The search ignores case, so a leftover in any spelling is found. NIVOR.MET is not in this
    // list because the user's file of that name must still be there, which is checked next.
    for (const char* left : {"zep90.inp", "zep90.usr", "ZEP90.FIL", "NIVOR.BRK", "NIVOR.SNO"})
        EXPECT_EQ(FindPathNoCase(JoinPath(scenario, left)), "") << left;
    std::string kept;
    ASSERT_TRUE(ReadFileBytes(JoinPath(scenario, "NIVOR.MET"), kept).ok);
    EXPECT_EQ(kept, "the user's own\n");
    EXPECT_EQ(GetCurrentDir(), Cwd());
}

// A base name whose files are there in another case ("Example" beside
// "Example.met"): asked about first, and Enter keeps them.
TEST_F(WeatherCommandsTest, GenerateClimateAsksBeforeReplacingTheProjectsWeather)
{
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
    ScriptedPrompter script;
    script.expectEnter("These meteorology files already exist:\nExample.brk\nExample.met\nExample.sno\n"
                       "Replace them with the generated climate?");
    int dialogs = 0;
    ModalHookScope hook([&](CDialog& dlg) {
        ++dialogs;
        auto* gen = dynamic_cast<CMetGenerate*>(&dlg);
        ASSERT_NE(gen, nullptr);
        gen->SetDlgItemText(CMetGenerate::IDC_BASE_NAME, "Example");
        gen->GetDlgItemAs<CButton>(IDOK)->Click();
        // Declining the replacement returns to the dialog instead of closing it, so the user could
        // still pick another base name.
        EXPECT_FALSE(dlg.IsEnded());
        gen->GetDlgItemAs<CButton>(IDCANCEL)->Click();
    });
    ChooseProjectMenuItem(ID_MET_GENERATE);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Bytes(), m_original);
    // Here the exact spelling matters: on a file system that tells case apart, Example.MET beside
    // Example.met would mean that the generated files had been copied in after all.
    for (const char* other : {"Example.MET", "Example.BRK", "Example.SNO"})
        EXPECT_FALSE(std::filesystem::exists(JoinPath(m_met, other))) << other;
}

} // namespace
