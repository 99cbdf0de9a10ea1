// A user's path to the soil hydraulics: the workbench starts as main() starts
// it, opens the example project, opens its scenario from the project window,
// picks Site Description from the scenario window's menu, switches the
// hydraulic method, presses OK, and finds the change saved when the sheet is
// opened again.

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "input/advancednutrientsheet.h"
#include "input/sitedescriptionsheet.h"
#include "input/outputcontrolsheet.h"
#include "input/simadjust.h"
#include "input/whatifsheet.h"
#include "input/nutrientparams.h"
#include "input/tileheadgate.h"
#include "platform/controls_lists.h"
#include "shared/cmasterm.h"
#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/soilproperties.h"
#include "shared/store.h"

#include "examplejourney.h"
#include "scripted_prompter.h"
#include "smallfs.h"

#include <QAction>
#include <QCoreApplication>

#include <filesystem>
#include <functional>
#include <memory>

using namespace nivor;
using P3 = CMyPropertyPage3;

namespace {

class SiteSheetJourney : public ExampleJourney {
protected:
    // Site Description from the scenario window's menu, with the sheet
    // driven by `drive`.
    void RunSiteDescription(std::function<void(CMyPropertySheet&)> drive)
    {
        int sheets = 0;
        SetModalHook([&](CDialog& dlg) {
            auto* sheet = dynamic_cast<CMyPropertySheet*>(&dlg);
            if (!sheet) { // a dialog one of the pages opened
                nested(dlg);
                return;
            }
            ++sheets;
            drive(*sheet);
        });
        ChooseScenarioMenuItem(ID_SITE_DESCRIPTION);
        SetModalHook(nullptr);
        EXPECT_EQ(sheets, 1);
    }

    std::function<void(CDialog&)> nested = [](CDialog& d) { ADD_FAILURE() << "unexpected dialog " << d.GetDlgId(); };
};

} // namespace

TEST_F(SiteSheetJourney, HydraulicMethodSwitchIsSavedOnOk)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    ASSERT_TRUE(theApp.IsScenarioOpen());
    const std::string scenario = JoinPath(Cwd(), "Loam Maize");
    ASSERT_EQ(OpenScenarioDir(), scenario);

    float thetaR = 0;
    RunSiteDescription([&](CMyPropertySheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(2));
        P3& page = sheet.m_page3;
        const int first = page.CheckedHydraulicMethod();
        EXPECT_TRUE(first == kMinimumInputMethod || first == kFullBcMethod);
        // Estimate from 15 and 1/3 bar, with a residual water content of our own.
        page.GetDlgItemAs<CButton>(P3::IDC_FIFTEEN_BAR)->Click();
        EXPECT_EQ(page.CheckedHydraulicMethod(), kFifteenBarMethod);
        CSpreadSheet3* grid = page.Grid(kFifteenBarMethod);
        ASSERT_FALSE(grid->isHidden());
        ASSERT_TRUE(grid->EditCell(6, 1, "0.031"));
        thetaR = 0.031f;
        ScriptedPrompter script;
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        for (const ScriptedMessage& m : script.messages())
            ADD_FAILURE() << "unexpected warning: " << m.text;
        EXPECT_TRUE(sheet.IsEnded());
    });

    // Saved: a full set for every horizon, estimated from the edited row.
    auto saved = std::make_unique<CMasterp>();
    ASSERT_TRUE(LoadStore(*saved, scenario).ok);
    ASSERT_GE(saved->nhor, 1);
    for (int h = 0; h < saved->nhor; ++h)
        EXPECT_EQ(saved->soilpp[h][kPpFlag], 0.0f) << h;
    EXPECT_EQ(saved->soilhp[0][kThetaR], thetaR);

    // Reopened, the page shows the free full set with the saved values.
    RunSiteDescription([&](CMyPropertySheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(2));
        P3& page = sheet.m_page3;
        EXPECT_EQ(page.CheckedHydraulicMethod(), kFullBcMethod);
        CSpreadSheet3* grid = page.Grid(kFullBcMethod);
        EXPECT_FALSE(grid->isHidden());
        EXPECT_EQ(grid->Core().displayText(5, 1), "0.031000");
        EXPECT_NEAR(std::stof(grid->Core().value(1, 1)), -saved->soilhp[0][kHb], 1e-6);
        sheet.PressButton(PSBTN_CANCEL);
    });
}

TEST_F(SiteSheetJourney, ErosionNutrientsAndHeadGateAreSavedOnOk)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    const std::string scenario = JoinPath(Cwd(), "Loam Maize");
    EXPECT_TRUE(RemoveIfPresent(JoinPath(scenario, "Grisel.dat")).ok);
    const std::string firstDay = OpenScenarioView()->GetScenario().State().gridDateMin;

    int tileDialogs = 0, nutrientSheets = 0;
    nested = [&](CDialog& d) {
        if (auto* gate = dynamic_cast<CTileHeadGate*>(&d)) {
            ++tileDialogs;
            ASSERT_TRUE(gate->Grid()->EditCell(1, 1, firstDay));
            ASSERT_TRUE(gate->Grid()->EditCell(2, 1, "45"));
            gate->GetDlgItemAs<CButton>(IDOK)->Click();
        } else if (auto* advanced = dynamic_cast<CMyPropertySheet1*>(&d)) {
            ++nutrientSheets;
            ASSERT_TRUE(advanced->SetActivePage(1));
            advanced->m_page21.SetDlgItemText(CMyPropertyPage21::IDC_VOLATILIZATION, "2500");
            advanced->PressButton(PSBTN_OK);
        } else {
            ADD_FAILURE() << "unexpected dialog " << d.GetDlgId();
        }
    };
    RunSiteDescription([&](CMyPropertySheet& sheet) {
        // Tile drains bring the head gate button, which opens its dialog.
        ASSERT_TRUE(sheet.SetActivePage(4));
        CMyPropertyPage5& control = sheet.m_page5;
        control.GetDlgItemAs<CButton>(CMyPropertyPage5::IDC_DRAINS_YES)->Click();
        CWnd* gate = control.GetDlgItem(CMyPropertyPage5::IDC_HEAD_GATE);
        ASSERT_TRUE(gate->IsWindowVisible());
        ASSERT_TRUE(gate->IsWindowEnabled());
        control.GetDlgItemAs<CButton>(CMyPropertyPage5::IDC_HEAD_GATE)->Click();

        // The example's populations lie beyond the advanced pages' limits:
        // the defaults first.
        ASSERT_TRUE(sheet.SetActivePage(7));
        sheet.m_page8.GetDlgItemAs<CButton>(CMyPropertyPage8::IDC_RESET_DETAILED)->Click();
        sheet.m_page8.GetDlgItemAs<CButton>(CMyPropertyPage8::IDC_EDIT_DETAILED)->Click();
        sheet.m_page8.GetDlgItemAs<CButton>(CMyPropertyPage8::IDC_RESET_RATIOS)->Click();

        ASSERT_TRUE(sheet.SetActivePage(9));
        CMyPropertyPage10& erosion = sheet.m_page10;
        erosion.SetDlgItemText(CMyPropertyPage10::IDC_SLOPE_LENGTH, "42");
        ASSERT_TRUE(erosion.DatesGrid()->EditCell(2, 1, "150"));
        for (int r = 1; r <= 3; ++r)
            ASSERT_TRUE(erosion.FactorGrid()->EditCell(2, r, "0.2"));
        ScriptedPrompter script;
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        for (const ScriptedMessage& m : script.messages())
            ADD_FAILURE() << "unexpected message: " << m.text;
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_EQ(tileDialogs, 1);
    EXPECT_EQ(nutrientSheets, 1);

    auto site = std::make_unique<CMasterp>();
    ASSERT_TRUE(LoadStore(*site, scenario).ok);
    EXPECT_EQ(site->adcay, 2500.0f);
    EXPECT_EQ(site->cn[1], 80.0f);
    auto man = std::make_unique<CMasterm>();
    ASSERT_TRUE(LoadStore(*man, scenario).ok);
    ASSERT_EQ(man->numthg, 1);
    EXPECT_EQ(man->thgdepth[0], 45);

    // "Grisel.dat" with the database's header and the two periods.
    std::string text;
    ASSERT_TRUE(ReadFileBytes(JoinPath(scenario, "Grisel.dat"), text).ok);
    EXPECT_EQ(text.rfind("= Soil erosion inputs", 0), 0u) << text;
    EXPECT_NE(text.find("\n42        "), std::string::npos) << text;
    EXPECT_NE(text.find("\n001       150       \n"), std::string::npos) << text;
}

TEST_F(SiteSheetJourney, OutputSheetBrowsesTheNodes)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    int browsers = 0;
    std::string shown;
    SetModalHook([&](CDialog& dlg) {
        auto* sheet = dynamic_cast<CMyPropertySheet4*>(&dlg);
        if (!sheet) { // the node browser
            ++browsers;
            auto* list = dlg.GetDlgItemAs<CListBox>(1368);
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->GetCount(), 4);
            list->SetCurSel(4);
            dlg.GetDlgItemAs<CButton>(IDOK)->Click();
            return;
        }
        CMyPropertyPage44& misc = sheet->m_page44;
        ASSERT_TRUE(misc.GetDlgItem(CMyPropertyPage44::IDC_BROWSE_NODES)->IsWindowEnabled());
        misc.GetDlgItemAs<CButton>(CMyPropertyPage44::IDC_BROWSE_NODES)->Click();
        shown = misc.GetDlgItemText(CMyPropertyPage44::IDC_NODE);
        sheet->PressButton(PSBTN_CANCEL);
    });
    QAction* item = theApp.m_pMainWnd->FindMenuAction(IDR_SCENARIO, ID_BREAKTHROUGH_NODE);
    ASSERT_NE(item, nullptr);
    item->trigger();
    QCoreApplication::processEvents();
    SetModalHook(nullptr);
    EXPECT_EQ(browsers, 1);
    EXPECT_EQ(shown, "5");
}

namespace {

// The example project on a small disk of its own, the workbench started in
// it as in the journeys above.
class FullDiskJourney : public SiteSheetJourney {
protected:
    void SetUp() override
    {
        SiteSheetJourney::SetUp();
        if (!fs.Mounted())
            GTEST_SKIP() << fs.Why();
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", fs.path()).ok);
        // Started in the project's folder (the fixture puts its own folder back).
        std::filesystem::current_path(fs.path());
    }
    SmallFs fs{"2m"}; // the example, its backup and the images' temporaries
};

} // namespace

// Site Description's OK on a full disk: the box names the image and the
// reason, the workbench and the sheet stay; with space freed, OK saves.
TEST_F(FullDiskJourney, SiteSheetOkOnAFullDiskAsksForSpaceAndSavesOnTheNextOk)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    const std::string scenario = JoinPath(fs.path(), "Loam Maize");
    ASSERT_EQ(OpenScenarioDir(), scenario);
    std::string before[3];
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(ReadFileBytes(StorePath(scenario, k), before[k]).ok);

    RunSiteDescription([&](CMyPropertySheet& sheet) {
        sheet.m_page1.SetDlgItemText(CMyPropertyPage1::IDC_AREA, "33");
        fs.Fill();
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Error writing to binary file " + JoinPath(scenario, "qvzzzz.000") +
                                           "\nwrite failed (No space left on device)\n"
                                           "None of the scenario's store files was changed.");
            EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
            EXPECT_FALSE(sheet.IsEnded());
        }
        for (int k = 0; k < 3; ++k) {
            std::string now;
            ReadFileBytes(StorePath(scenario, k), now);
            EXPECT_TRUE(now == before[k]) << kStoreFileNames[k] << " changed";
        }
        fs.Free();
        ScriptedPrompter quiet;
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        EXPECT_TRUE(sheet.IsEnded());
    });
    // The workbench goes on with the scenario open, its site saved.
    EXPECT_TRUE(theApp.IsScenarioOpen());
    EXPECT_NE(theApp.GetScenarioTemplate()->GetFirstView(), nullptr);
    auto site = std::make_unique<CMasterp>();
    ASSERT_TRUE(LoadStore(*site, scenario).ok);
    EXPECT_EQ(site->area, 33.0f);
}

// The county, state and field number confirmed in Site Description wait in
// the scenario's settings for Save Scenario. What If (its sheet and Reset
// All) works on those settings, so Save writes them.
TEST_F(SiteSheetJourney, CountyEnteredInSiteDescriptionOutlivesWhatIfAndIsSaved)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    const std::string scenario = JoinPath(Cwd(), "Loam Maize");
    RunSiteDescription([](CMyPropertySheet& sheet) {
        CMyPropertyPage1& page = sheet.m_page1;
        page.SetDlgItemText(CMyPropertyPage1::IDC_COUNTY, "Story");
        page.SetDlgItemText(CMyPropertyPage1::IDC_STATE, "Iowa");
        page.SetDlgItemText(CMyPropertyPage1::IDC_FIELD, "F7");
        ScriptedPrompter quiet;
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        EXPECT_TRUE(sheet.IsEnded());
    });

    int sheets = 0;
    SetModalHook([&](CDialog& dlg) {
        if (auto* sheet = dynamic_cast<CMyPropertySheet6*>(&dlg)) {
            ++sheets;
            sheet->m_page26.SetDlgItemText(CMyPropertyPage26::IDC_FERT_UREA, "80");
            sheet->PressButton(PSBTN_OK);
            return;
        }
        auto& what = dynamic_cast<CSimAdjust&>(dlg);
        what.GetDlgItemAs<CButton>(CSimAdjust::IDC_MANAGEMENT)->Click();
        CMasters afterSheet{};
        EXPECT_TRUE(LoadStore(afterSheet, scenario).ok);
        EXPECT_EQ(afterSheet.pctFertUrea, 80.0f);
        EXPECT_STREQ(afterSheet.county, "Story");
        what.GetDlgItemAs<CButton>(CSimAdjust::IDC_RESET)->Click();
        what.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    ChooseScenarioMenuItem(ID_WHAT_IF);
    SetModalHook(nullptr);
    EXPECT_EQ(sheets, 1);
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Saving Scenario Information");
        ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
    }
    CMasters saved{};
    ASSERT_TRUE(LoadStore(saved, scenario).ok);
    EXPECT_STREQ(saved.county, "Story");
    EXPECT_STREQ(saved.state, "Iowa");
    EXPECT_STREQ(saved.fieldNumber, "F7");
    EXPECT_EQ(saved.pctFertUrea, 100.0f); // Reset All
}
