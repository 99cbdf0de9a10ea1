// A user's paths into pages that check what is typed where it is typed: the
// workbench starts as main() starts it and opens the example scenario; the
// calibration data entry refuses letters for NOPTMAX with one message, the
// equilibration wizard a minimum air temperature above the maximum, Generate
// Climate zero years, the Initial State grid "-500x", the yield page a
// harvest efficiency of 1.5, the distributed-input ranges a lower end above the
// upper one (naming the property and the layer). Then a distributed-input run
// is cancelled with Escape while it runs: it stops, says so, and takes the
// workers' folders away.

#include "distinput/distinputeditsheet.h"
#include "distinput/distinputrunsheet.h"
#include "estimation/pesteditsheet.h"
#include "input/initialstatesheet.h"
#include "input/residueconditionsheet.h"
#include "observed/expdatasheet.h"
#include "shared/cmasteri.h"
#include "shared/convert.h"
#include "input/reseqsheet.h"
#include "shared/distinputsettings.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"
#include "weather/metgenerate.h"

#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "examplejourney.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <functional>

namespace {

class InputChecksJourney : public ExampleJourney {
protected:
    void SetUp() override
    {
        ExampleJourney::SetUp();
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
        m_scenario = nivor::JoinPath(Cwd(), "Loam Maize");
        ASSERT_EQ(OpenScenarioDir(), m_scenario);
    }
    void TearDown() override
    {
        for (int id : {ID_PEST_INPUT, ID_PEST_RUN, ID_DIST_INPUT_RANGE, ID_DIST_INPUT_RUN, ID_EDIT_EXPERIMENTAL_DATA})
            CScenarioView::PlugCommand(id, nullptr);
        ExampleJourney::TearDown();
    }
    // The scenario menu's command, every dialog it opens handed to `drive`.
    void Run(int command, const std::function<void(CDialog&)>& drive)
    {
        ModalHookScope hook([&](CDialog& dlg) { drive(dlg); });
        ChooseScenarioMenuItem(command);
    }
    static void PressEscape(QWidget* w)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &key);
    }

    std::string m_scenario;
};

} // namespace

TEST_F(InputChecksJourney, NoptmaxLettersGiveOneMessageAndTheSheetStays)
{
    ASSERT_TRUE(RunScenarioFromMenu()); // the calibration pages read the run's model input
    int sheets = 0;
    Run(ID_PEST_INPUT, [&](CDialog& d) {
        auto* sheet = dynamic_cast<CPEST_EditSheet*>(&d);
        ASSERT_NE(sheet, nullptr) << d.GetDlgId();
        ++sheets;
        ASSERT_EQ(sheet->GetActiveIndex(), 0);
        sheet->m_main->SetDlgItemText(1665, "abc");
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Please enter an integer.");
            EXPECT_TRUE(sheet->PressButton(PSBTN_OK));
            EXPECT_EQ(script.messages().size(), 1u);
        }
        EXPECT_FALSE(sheet->IsEnded());
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        EXPECT_EQ(sheet->m_main->GetDlgItemText(1665), "abc");
        sheet->m_main->SetDlgItemText(1665, "5");
        EXPECT_TRUE(sheet->PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(sheets, 1);
}

TEST_F(InputChecksJourney, TheWizardRefusesAMinimumAirTemperatureAboveTheMaximum)
{
    int wizards = 0;
    Run(ID_RESIDUE_STATE, [&](CDialog& d) {
        if (auto* w = dynamic_cast<CResEqSheet*>(&d)) {
            ++wizards;
            w->m_page1.SetDlgItemText(CResEqPage1::IDC_MIN_TEMP, "35");
            w->m_page1.SetDlgItemText(CResEqPage1::IDC_MAX_TEMP, "30");
            {
                ScriptedPrompter script;
                script.expectMessage(IDOK, "The Minimum Air Temperature (C) must not be above the Maximum Air "
                                           "Temperature (C).");
                EXPECT_TRUE(w->PressButton(PSBTN_NEXT));
                EXPECT_EQ(script.messages().size(), 1u);
            }
            EXPECT_EQ(w->GetActiveIndex(), 0);
            EXPECT_EQ(w->m_page1.GetDlgItemText(CResEqPage1::IDC_MIN_TEMP), "35");
            w->m_page1.SetDlgItemText(CResEqPage1::IDC_MIN_TEMP, "-5");
            EXPECT_TRUE(w->PressButton(PSBTN_NEXT));
            EXPECT_EQ(w->GetActiveIndex(), 1);
            EXPECT_TRUE(w->PressButton(PSBTN_CANCEL));
            return;
        }
        auto* sheet = dynamic_cast<CMyPropertySheet2*>(&d);
        ASSERT_NE(sheet, nullptr) << d.GetDlgId();
        sheet->m_page22.GetDlgItemAs<CButton>(CMyPropertyPage22::IDC_EQUILIBRATE)->Click();
        EXPECT_TRUE(sheet->PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(wizards, 1);
}

TEST_F(InputChecksJourney, GenerateClimateRefusesZeroYearsBeforeTheGeneratorRuns)
{
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
    int dialogs = 0;
    ModalHookScope hook([&](CDialog& dlg) {
        auto* gen = dynamic_cast<CMetGenerate*>(&dlg);
        ASSERT_NE(gen, nullptr);
        ++dialogs;
        gen->SetDlgItemText(CMetGenerate::IDC_YEARS, "0");
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Please enter a whole number from 1 to 200 as the Number of Years.");
            gen->GetDlgItemAs<CButton>(IDOK)->Click();
        }
        EXPECT_FALSE(dlg.IsEnded());
        gen->GetDlgItemAs<CButton>(IDCANCEL)->Click();
    });
    ChooseProjectMenuItem(ID_MET_GENERATE);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(nivor::FindFilesToList(m_scenario, "zep90.*", nivor::FindKind::Files).empty());
}

TEST_F(InputChecksJourney, AReversedRangeIsNamedThenACancelledRunCleansUp)
{
    ASSERT_TRUE(RunScenarioFromMenu()); // the cases start from the run's model input
    // Ksat of layer 1 turned round: OK names the property and the layer and
    // the sheet stays; put right, bulk density varied, OK saves.
    Run(ID_DIST_INPUT_RANGE, [&](CDialog& d) {
        auto* sheet = dynamic_cast<CDISTINPUT_EditRunSheet*>(&d);
        ASSERT_NE(sheet, nullptr) << d.GetDlgId();
        ASSERT_TRUE(sheet->SetActivePage(1));
        auto& soil = *sheet->m_soil;
        soil.GetDlgItemAs<CButton>(2099)->Click(); // Generate Min/Max Values
        const std::string upper = soil.GetDlgItemText(2152);
        soil.SetDlgItemText(2132, "1e9");
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Ksat Hydraulic Conductivity, Soil Layer 1: the lower end (1e+09) is above "
                                       "the upper end (" + upper + ").");
            EXPECT_TRUE(sheet->PressButton(PSBTN_OK));
            EXPECT_EQ(script.messages().size(), 1u);
        }
        EXPECT_FALSE(sheet->IsEnded());
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        soil.GetDlgItemAs<CButton>(2099)->Click();
        soil.GetDlgItemAs<CButton>(2100)->Click(); // vary bulk density
        ScriptedPrompter script;
        EXPECT_TRUE(sheet->PressButton(PSBTN_OK));
    });
    CDistInputSettings saved;
    ASSERT_TRUE(LoadStore(saved, m_scenario).ok);
    ASSERT_EQ(saved.bVaryBulkDensity, 1);

    // Escape while the sets run stops them; the dialog stays until the run
    // has cleaned up, says "Run Cancelled", and Escape then closes it.
    std::string label, statusWhenCancelled;
    bool closed = false;
    Run(ID_DIST_INPUT_RUN, [&](CDialog& d) {
        if (auto* compute = dynamic_cast<CDISTINPUT_Run_Compute*>(&d)) {
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                const std::string status = compute->GetDlgItemText(CDISTINPUT_Run_Compute::IDC_STATUS);
                if (status.rfind("Running parameter set", 0) != 0)
                    return;
                watch.stop();
                PressEscape(compute);
                statusWhenCancelled = compute->GetDlgItemText(CDISTINPUT_Run_Compute::IDC_STATUS);
                EXPECT_TRUE(compute->IsRunning());
                EXPECT_FALSE(compute->IsEnded());
            });
            watch.start();
            compute->show();
            ASSERT_TRUE(apptest::PumpUntil([&] { return compute->GetDlgItem(IDOK)->IsWindowVisible(); }, 60000));
            label = compute->LabelText();
            EXPECT_FALSE(compute->GetDlgItem(IDCANCEL)->IsWindowVisible());
            PressEscape(compute);
            closed = compute->IsEnded();
            return;
        }
        auto* sheet = dynamic_cast<CDISTINPUT_RunSheet*>(&d);
        ASSERT_NE(sheet, nullptr) << d.GetDlgId();
        sheet->m_mainPage.SetDlgItemText(CDISTINPUT_Run_Main::IDC_SETS, "40");
        sheet->m_mainPage.GetDlgItemAs<CButton>(CDISTINPUT_Run_Main::IDC_RUN)->Click();
        EXPECT_TRUE(sheet->PressButton(PSBTN_OK));
    });
    EXPECT_EQ(statusWhenCancelled.rfind("Cancelling", 0), 0u) << statusWhenCancelled;
    EXPECT_EQ(label, "Run Cancelled");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(Cwd(), "NIVOR2_slaves")));
    // Nothing of the cancelled run passes for results: the scenario had none.
    EXPECT_FALSE(nivor::PathExists(m_scenario + "/DistInput"));
    EXPECT_TRUE(nivor::FindFilesToList(m_scenario, ".DistInput*", nivor::FindKind::Folders).empty());
}

TEST_F(InputChecksJourney, GridsRefuseWhatTheirPageDoesNotAllow)
{
    std::string shown;
    Run(ID_INITIAL_STATE, [&](CDialog& d) {
        auto& sheet = dynamic_cast<CMyPropertySheet3&>(d);
        CMyPropertyPage13& page = sheet.m_page13;
        page.GetDlgItemAs<CButton>(CMyPropertyPage13::IDC_POTENTIAL)->Click();
        CSpreadSheet3* heads = page.HeadGrid();
        shown = heads->Core().value(CMyPropertyPage13::ColWater, 1);
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Please enter a number for Tensiometric Potential (- cm water) of layer 1: "
                                       "\"-500x\" is not one.");
            EXPECT_FALSE(heads->EditCell(CMyPropertyPage13::ColWater, 1, "-500x"));
            EXPECT_EQ(script.messages().size(), 1u);
        }
        EXPECT_EQ(heads->Core().value(CMyPropertyPage13::ColWater, 1), shown);
        ScriptedPrompter script;
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    CMasteri saved{};
    ASSERT_TRUE(LoadStore(saved, m_scenario).ok);
    // The head the grid showed, not the -500 that "-500x" was once taken as.
    EXPECT_EQ(FloatToStr(saved.initialSoilWaterPotential[0]), shown);

    Run(ID_EDIT_EXPERIMENTAL_DATA, [&](CDialog& d) {
        auto* sheet = dynamic_cast<observed::ExpDataSheet*>(&d);
        ASSERT_NE(sheet, nullptr) << d.GetDlgId();
        CSpreadSheet3* yield = sheet->m_yield.GetGrid();
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Harvest Efficiency should be between 0 and 1.\nEnter -99 for missing data.");
            EXPECT_FALSE(yield->EditCell(5, 1, "1.5"));
            EXPECT_EQ(script.messages().size(), 1u);
        }
        EXPECT_EQ(yield->Core().value(5, 1), "");
        ScriptedPrompter none;
        EXPECT_TRUE(yield->EditCell(5, 1, "-99"));
        EXPECT_TRUE(yield->EditCell(5, 1, "0.85"));
        EXPECT_EQ(yield->Core().value(5, 1), "0.85");
        sheet->GetDlgItemAs<CButton>(IDCANCEL)->Click();
    });
}
