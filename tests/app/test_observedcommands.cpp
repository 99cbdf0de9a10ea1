// The user's road to the observed data, through the start-up main() runs:
// open the example project and its scenario from the project window, Edit
// Experimental Data opens the sheet, new output depths and OK rebuild
// "expdata.dat" (its measurements kept) and register the engine outputs;
// Delete Old Experimental Data removes the file after a Yes.

#include "app/observedcommands.h"

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "management/managementoptionssheet.h"
#include "observed/expdatasheet.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "runs/plotfiledisplay.h"
#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"

#include "appfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <cstring>

using namespace nivor;

namespace {

class ObservedCommandsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok);
        m_scenario = JoinPath(Cwd(), "Loam Maize");
        std::string measured;
        ASSERT_TRUE(ReadFileBytes(TestDataPath("observed/golden/layeronly.dat"), measured).ok);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "expdata.dat"), measured).ok);
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
    }

    void TearDown() override
    {
        AppTest::TearDown();
        RegisterProjectWindows(false);
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
        theApp.GetPlotTemplate()->SetViewFactory(nullptr);
        SetChartWindowOpener(nullptr);
        for (int id : {ID_SITE_DESCRIPTION, ID_SELECT_OUTPUT, ID_DEBUGGING_FLAGS, ID_ITERATION_CONTROL,
                       ID_BREAKTHROUGH_NODE, ID_SHUTDOWN_COMPONENTS, ID_WHAT_IF, ID_MANAGEMENT_PRACTICES,
                       ID_EDIT_EXPERIMENTAL_DATA, ID_DELETE_EXPERIMENTAL_DATA})
            CScenarioView::PlugCommand(id, nullptr);
        CScenarioView::PlugImport(nullptr);
        for (int s = 0; s < kManagementPageSlots; ++s)
            SetManagementPage(ManagementPageSlot(s), nullptr);
    }

    // A scenario-window menu item chosen as the user would: it must be
    // enabled when its menu opens.
    void Choose(int command)
    {
        ChooseScenarioMenuItem(command);
    }

    // As the user does it: select the scenario in the project window and press Open Scenario.
    void OpenScenario()
    {
        auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
        ASSERT_NE(form, nullptr);
        CListCtrl* list = form->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST);
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == "Loam Maize")
                list->SetSelected(i);
        form->GetDlgItemAs<CButton>(IDC_OPEN_SCENARIO)->Click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(theApp.IsScenarioOpen());
        ASSERT_EQ(OpenScenarioDir(), m_scenario);
    }

    std::string ScenarioFile(const std::string& name) const
    {
        std::string bytes;
        ReadFileBytes(JoinPath(m_scenario, name), bytes);
        return bytes;
    }

    std::string m_scenario;
};

} // namespace

TEST_F(ObservedCommandsTest, EditExperimentalDataWritesTheDepthsAndRegistersTheOutputs)
{
    OpenScenario();
    const int codesBefore = OpenWindowRecords().mastero.nProfileOut;
    int sheets = 0;
    {
        ModalHookScope hook([&](CDialog& dlg) {
            ++sheets;
            auto* sheet = dynamic_cast<observed::ExpDataSheet*>(&dlg);
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->GetWindowText(), "Experimental Data");
            EXPECT_EQ(sheet->GetActiveIndex(), 0);
            CSpreadSheet3* grid = sheet->m_horizonOut.GetGrid();
            ASSERT_TRUE(grid->EditCell(1, 1, "5"));
            ASSERT_TRUE(grid->EditCell(1, 2, "15"));
            // A yield typed on its page, the efficiency left out.
            CSpreadSheet3* yield = sheet->m_yield.GetGrid();
            for (const auto& [col, text] : std::vector<std::pair<int, std::string>>{
                     {1, "20"}, {2, "9"}, {3, "2021"}, {4, "9100.5"}, {6, "1"}})
                ASSERT_TRUE(yield->EditCell(col, 1, text));
            sheet->GetDlgItemAs<CButton>(IDOK)->Click();
        });
        Choose(ID_EDIT_EXPERIMENTAL_DATA);
    }
    EXPECT_EQ(sheets, 1);
    const std::vector<std::string> lines = SplitLines(ScenarioFile("expdata.dat"));
    ASSERT_GT(lines.size(), 46u);
    EXPECT_EQ(lines[3].substr(0, 12), "5.00 15.00 1");
    EXPECT_EQ(lines[5], "= " + m_scenario + " =");
    EXPECT_EQ(lines[50], "  5   6   2001   10.0        0.30      0 "); // the measured water content, kept
    EXPECT_EQ(lines.back(), " 20     9     2021       9100.50   -99.0     1   ");
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "expdata.tmp")));

    // The engine's outputs for the comparison, saved with the scenario's output controls.
    CMastero saved{};
    const std::string image = ScenarioFile("qvzzzz.003");
    ASSERT_EQ(image.size(), sizeof saved);
    std::memcpy(&saved, image.data(), sizeof saved);
    EXPECT_GE(saved.nProfileOut, codesBefore);
    const std::vector<int> codes(saved.profileOutCodes, saved.profileOutCodes + saved.ProfileOutCount());
    EXPECT_NE(std::find(codes.begin(), codes.end(), 19), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1), codes.end());
}

// Depths out of order: after their error, "Continue with exit?" names its
// saving answer; Escape, the close and Enter keep the sheet open and the
// file as it was, and only "Save with Errors" writes the data.
TEST_F(ObservedCommandsTest, OnlySaveWithErrorsWritesAfterTheDepthOrderError)
{
    OpenScenario();
    const std::string before = ScenarioFile("expdata.dat");
    enum Way { Escape, Close, Enter, Save };
    for (const Way way : {Escape, Close, Enter, Save}) {
        SCOPED_TRACE(way);
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Layer values must be increasing with depth.");
        switch (way) {
        case Escape: script.expectEscape("Continue with exit?"); break;
        case Close: script.expectClose("Continue with exit?"); break;
        case Enter: script.expectEnter("Continue with exit?"); break;
        case Save: script.expectMessage(IDYES, "Continue with exit?"); break;
        }
        int sheets = 0;
        {
            ModalHookScope hook([&](CDialog& dlg) {
                ++sheets;
                auto* sheet = dynamic_cast<observed::ExpDataSheet*>(&dlg);
                ASSERT_NE(sheet, nullptr);
                CSpreadSheet3* grid = sheet->m_horizonOut.GetGrid();
                ASSERT_TRUE(grid->EditCell(1, 1, "15"));
                ASSERT_TRUE(grid->EditCell(1, 2, "5"));
                sheet->GetDlgItemAs<CButton>(IDOK)->Click();
                EXPECT_EQ(sheet->IsEnded(), way == Save);
                if (!sheet->IsEnded())
                    sheet->GetDlgItemAs<CButton>(IDCANCEL)->Click();
            });
            Choose(ID_EDIT_EXPERIMENTAL_DATA);
        }
        EXPECT_EQ(sheets, 1);
        ASSERT_EQ(script.messages().size(), 2u);
        const ScriptedMessage& m = script.messages()[1];
        EXPECT_EQ(m.buttons, (std::vector<std::string>{"Save with Errors", "Go Back"}));
        EXPECT_EQ(m.destroys, IDYES);
        EXPECT_EQ(m.enterAnswer, IDNO);
        EXPECT_EQ(m.closingAnswer, IDNO);
        if (way == Save)
            EXPECT_EQ(SplitLines(ScenarioFile("expdata.dat")).at(3).substr(0, 12), "15.00 5.00 1");
        else
            EXPECT_EQ(ScenarioFile("expdata.dat"), before);
    }
}

TEST_F(ObservedCommandsTest, DeleteOldExperimentalDataAsksFirst)
{
    OpenScenario();
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "COMP2EXP.OUT"), "compared\n").ok);
    ScriptedPrompter script;
    script.expectMessage(IDNO, "Ok to delete Experimental data file?");
    Choose(ID_DELETE_EXPERIMENTAL_DATA);
    EXPECT_TRUE(PathExists(JoinPath(m_scenario, "expdata.dat")));

    // A save's left-over goes too, or the next run would bring the data back.
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "expdata.tmp"), "unfinished\n").ok);
    script.expectMessage(IDYES, "Ok to delete Experimental data file?");
    Choose(ID_DELETE_EXPERIMENTAL_DATA);
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "expdata.dat")));
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "expdata.tmp")));
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "COMP2EXP.OUT")));
    EXPECT_EQ(script.messages().at(1).style, unsigned(MB_YESNO));

    // What cannot be deleted (a folder where the comparison file stands) is told with its path;
    // the other file is still deleted.
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "expdata.dat"), "observed\n").ok);
    ASSERT_TRUE(MakeDirectory(JoinPath(m_scenario, "Comp2Exp.Out")).ok);
    script.expectMessage(IDYES, "Ok to delete Experimental data file?");
    script.expectMessage(IDOK, "The experimental data could not be deleted:\n" + JoinPath(m_scenario, "Comp2Exp.Out"));
    Choose(ID_DELETE_EXPERIMENTAL_DATA);
    EXPECT_FALSE(PathExists(JoinPath(m_scenario, "expdata.dat")));
    EXPECT_EQ(script.messages().size(), 4u);
}
