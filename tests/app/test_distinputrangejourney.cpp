// A user's path to the distributed-input ranges: the workbench starts as
// main() starts it, opens the example scenario from the project window, picks
// Distributed Input > Define Input Range from the scenario window's menu,
// generates the soil ranges, presses OK, and finds them saved with the
// scenario; Cancel on a second visit rewrites the record unchanged.

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "distinput/distinputeditsheet.h"
#include "distinput/distinputresultspage.h"
#include "platform/spreadsheet3.h"
#include "shared/convert.h"
#include "shared/distinputsettings.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include "examplejourney.h"
#include "layoutchecks.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QCoreApplication>

#include <functional>
#include <vector>

namespace {

class DistInputRangeJourney : public ExampleJourney {
protected:
    void TearDown() override
    {
        CScenarioView::PlugCommand(ID_DIST_INPUT_RANGE, nullptr);
        ExampleJourney::TearDown();
    }
    // Define Input Range from the scenario window's menu, the sheet driven by `drive`.
    void DefineInputRange(std::function<void(CDISTINPUT_EditRunSheet&)> drive)
    {
        int sheets = 0;
        SetModalHook([&](CDialog& dlg) {
            auto* sheet = dynamic_cast<CDISTINPUT_EditRunSheet*>(&dlg);
            if (!sheet) {
                ADD_FAILURE() << "unexpected dialog " << dlg.GetDlgId();
                return;
            }
            ++sheets;
            EXPECT_EQ(sheet->GetWindowText(), "Distributed Input - Ranges");
            drive(*sheet);
        });
        ChooseScenarioMenuItem(ID_DIST_INPUT_RANGE);
        SetModalHook(nullptr);
        EXPECT_EQ(sheets, 1);
    }
};

} // namespace

TEST_F(DistInputRangeJourney, SoilRangesAreSavedWithTheScenario)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    const std::string scenario = nivor::JoinPath(Cwd(), "Loam Maize");
    ASSERT_EQ(OpenScenarioDir(), scenario);

    // Never run: the pages would have no model input to read.
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Please Run NIVOR at least once before\nattempting to use Distributed Input.");
        SetModalHook([](CDialog& dlg) { ADD_FAILURE() << "unexpected dialog " << dlg.GetDlgId(); });
        ChooseScenarioMenuItem(ID_DIST_INPUT_RANGE);
        SetModalHook(nullptr);
        EXPECT_EQ(script.messages().size(), 1u);
    }
    ASSERT_TRUE(RunScenarioFromMenu());

    std::string shownMin;
    DefineInputRange([&](CDISTINPUT_EditRunSheet& sheet) {
        EXPECT_EQ(sheet.GetTabText(1), "Soil Properties");
        ASSERT_TRUE(sheet.SetActivePage(1));
        sheet.m_soil->GetDlgItemAs<CButton>(2099)->Click();
        sheet.m_soil->GetDlgItemAs<CButton>(2100)->Click();
        shownMin = sheet.m_soil->GetDlgItemText(2102);
        EXPECT_NE(shownMin, "0");
        ScriptedPrompter script;
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    CDistInputSettings saved;
    ASSERT_TRUE(LoadStore(saved, scenario).ok);
    EXPECT_EQ(saved.bVaryBulkDensity, 1);
    EXPECT_EQ(DoubleToStrStream(saved.adBulkDensityMin[0]), shownMin);

    const std::string before = apptest::Read(scenario + "/qvzzzz.006");
    DefineInputRange([&](CDISTINPUT_EditRunSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(sheet.m_soil->GetDlgItemText(2102), shownMin);
        EXPECT_TRUE(sheet.m_soil->IsDlgButtonChecked(2100));
        sheet.m_soil->SetDlgItemText(2102, "0.5");
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(apptest::Read(scenario + "/qvzzzz.006"), before);
}

TEST_F(DistInputRangeJourney, EveryPageNarrowsToASmallScreen)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    ASSERT_TRUE(RunScenarioFromMenu());
    DefineInputRange([&](CDISTINPUT_EditRunSheet& sheet) {
        // On a scenario with no distributed-input run the result pages say
        // so on the page, with no box (the script fails on any).
        ScriptedPrompter script;
        sheet.show();
        std::vector<QWidget*> pages;
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            ASSERT_TRUE(sheet.SetActivePage(page));
            pages.push_back(sheet.GetPage(page));
        }
        QCoreApplication::processEvents();
        for (CDistInputResultsPage* results : {static_cast<CDistInputResultsPage*>(sheet.m_rmseResults.get()),
                                               static_cast<CDistInputResultsPage*>(sheet.m_r2Results.get())}) {
            EXPECT_NE(results->GetDlgItemText(IDC_DISTINPUT_RESULTS_NOTE).find("has no distributed-input results yet"),
                      std::string::npos);
            EXPECT_EQ(results->Grid()->GetDataRowCnt(), 0);
        }
        ExpectPagesNarrowTo(sheet, pages);
        sheet.PressButton(PSBTN_CANCEL);
    });
}
