// A user's path from a run's fit tables to a case scenario: the workbench
// starts as main() starts it, the example scenario is opened and run, the
// user opens Define Input Range, goes to the "RMSE Results" tab, sorts,
// ticks a case and presses Generate/Run Selected Scenarios. The case becomes
// a scenario of the project holding the case's values, run by the engine;
// the open scenario is the one it was, with its records.

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/workbenchstartup.h"
#include "distinput/distinputeditsheet.h"
#include "distinput/distinputresultspage.h"
#include "distinput/distinputtemplatewriter.h"
#include "platform/controls.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "examplejourney.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <QCoreApplication>

#include <cstring>
#include <memory>

using namespace nivor;
using apptest::Read;

namespace {

class DistInputResultsJourney : public ExampleJourney {
protected:
    void SetUp() override
    {
        ExampleJourney::SetUp();
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
        m_scenario = JoinPath(Cwd(), "Loam Maize");
        ASSERT_EQ(OpenScenarioDir(), m_scenario);
    }
    void TearDown() override
    {
        ExampleJourney::TearDown();
        UndoWorkbenchRegistration();
    }

    // What a run varying the bulk density of every horizon leaves: its
    // par2par files, the value files of cases 4 and 9 and the two fit tables.
    void WriteRunResults()
    {
        ScenarioRecords& records = OpenWindowRecords();
        records.distInput.bVaryLayers = 1;
        records.distInput.bVaryBulkDensity = 1;
        ASSERT_TRUE(MakeDirectory(JoinPath(m_scenario, "DistInput/Input")).ok);
        CDistInputTemplateWriter writer(records.distInput, records.masterp);
        writer.m_strScenarioDir = m_scenario;
        ASSERT_TRUE(writer.WritePar2ParFiles().ok);
        // The model-input template: the run's "nivor.dat" as it is (the
        // values reaching the inputs are the run's tests' concern).
        std::string nivorDat;
        ASSERT_TRUE(ReadFileBytes(FindPathNoCase(JoinPath(m_scenario, "nivor.dat")), nivorDat).ok);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "DistInput/qvdat.tpl"), "ptf @\n" + nivorDat).ok);
        ASSERT_TRUE(SaveStore(records.distInput, m_scenario).ok);
        for (auto [c, bd] : {std::pair{4, 1.55}, std::pair{9, 1.21}}) {
            std::string par = "single point 1.0 0.0\n";
            for (int h = 1; h <= records.masterp.nhor; ++h)
                par += StrFormat("bd_%d %.2f 1.0 0.0\n", h % 10, bd);
            ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, StrFormat("DistInput/Input/layercase%d.par", c)), par).ok);
        }
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "DistInput/rmse.unc"),
                                    "Set-ID,ET,LAI,\n9,10.5,0.3,\n4,9.25,0.4,\n").ok);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "DistInput/r2.unc"),
                                    "Set-ID,ET,LAI,\n9,0.5,0.3,\n4,0.7,0.4,\n").ok);
    }

    std::string m_scenario;
};

} // namespace

TEST_F(DistInputResultsJourney, ATickedCaseBecomesARunScenarioAndTheOpenScenarioStays)
{
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_RUN_SCENARIO));
    ASSERT_TRUE(apptest::PumpUntil([] { return !theApp.Run().engine.Going(); }, 120000));
    QCoreApplication::processEvents();
    WriteRunResults();
    const float bulkDensity = OpenWindowRecords().masterp.soilpp[0][2];
    const std::string caseDir = JoinPath(Cwd(), "Loam Maize-Case4");

    ScriptedPrompter script;
    script.expectMessage(IDOK, "Generated and ran 1 scenario.");
    int sheets = 0;
    {
        ModalHookScope hook([&](CDialog& dlg) {
            auto* sheet = dynamic_cast<CDISTINPUT_EditRunSheet*>(&dlg);
            ASSERT_NE(sheet, nullptr);
            ++sheets;
            ASSERT_EQ(sheet->GetPageCount(), 7);
            EXPECT_EQ(sheet->GetTabText(5), "RMSE Results");
            EXPECT_EQ(sheet->GetTabText(6), "R2 Results");
            ASSERT_TRUE(sheet->SetActivePage(5));
            auto* page = dynamic_cast<CDISTINPUT_Run_RMSES*>(sheet->GetPage(5));
            ASSERT_NE(page, nullptr);
            CSpreadSheet3& grid = *page->Grid();
            ASSERT_EQ(grid.GetMaxRows(), 2);
            grid.ClickCell(3, 0); // ET, ascending: case 4 first
            ASSERT_EQ(grid.Core().value(2, 1), "4");
            ASSERT_TRUE(grid.EditCell(1, 1, "1"));
            page->GetDlgItemAs<CButton>(IDC_DISTINPUT_GENERATE)->Click();
            EXPECT_EQ(page->GetDlgItemText(IDC_DISTINPUT_RESULTS_LABEL), "Completed Scenarios");
            sheet->PressButton(PSBTN_OK);
        });
        ChooseScenarioMenuItem(ID_DIST_INPUT_RANGE);
    }
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(script.messages().size(), 1u); // only the completion

    // The case scenario: TEMPCHEK filled its par2par input with the case's
    // values, its records were imported from the rebuilt inputs, it ran.
    const std::vector<std::string> lines = apptest::Lines(JoinPath(caseDir, "Scenario.qvp"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Loam Maize-Case4");
    EXPECT_EQ(lines[1], "Automatically generated scenario for uncertainty case 4");
    EXPECT_EQ(lines[2], std::to_string(FileModTime(JoinPath(caseDir, "COMP2EXP.OUT"))));
    EXPECT_NE(lines[2], "0");
    EXPECT_EQ(lines[3], lines[2]);
    EXPECT_EQ(lines[4], "2   0");
    EXPECT_NE(Read(JoinPath(caseDir, "DistInput/par2par.in")).find("bd_1 =       1.55"), std::string::npos)
        << Read(JoinPath(caseDir, "DistInput/par2par.in"));
    CMasterp caseRecord{};
    ASSERT_TRUE(LoadStore(caseRecord, caseDir).ok);
    EXPECT_EQ(caseRecord.nhor, OpenWindowRecords().masterp.nhor);
    EXPECT_TRUE(PathExists(JoinPath(caseDir, "qvzzzz.004")));
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "Loam Maize-Case9")));

    // The open scenario is the one it was, with its own records.
    EXPECT_EQ(OpenScenarioDir(), m_scenario);
    EXPECT_EQ(OpenScenarioName(), "Loam Maize");
    EXPECT_EQ(GetCurrentDir(), Cwd());
    EXPECT_FLOAT_EQ(OpenWindowRecords().masterp.soilpp[0][2], bulkDensity);
}
