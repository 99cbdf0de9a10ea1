// A user's path to the soil hydraulics: the workbench starts as main() starts
// it, opens the example project, opens its scenario from the project window,
// picks Site Description from the scenario window's menu, switches the
// hydraulic method, presses OK, and finds the change saved when the sheet is
// opened again.

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/globals.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "input/mypropertysheet.h"
#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/soilproperties.h"
#include "shared/store.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QCoreApplication>

#include <functional>
#include <memory>

using namespace nivor;
using P3 = CMyPropertyPage3;

namespace {

class SiteSheetJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok);
        RegisterWorkbench();
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        AppTest::TearDown();
        RegisterProjectWindows(false);
        CScenarioView::PlugCommand(ID_SITE_DESCRIPTION, nullptr);
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
    }

    // Site Description from the scenario window's menu, with the sheet
    // driven by `drive`.
    void RunSiteDescription(std::function<void(CMyPropertySheet&)> drive)
    {
        int sheets = 0;
        SetModalHook([&](CDialog& dlg) {
            auto* sheet = dynamic_cast<CMyPropertySheet*>(&dlg);
            ASSERT_NE(sheet, nullptr);
            ++sheets;
            drive(*sheet);
        });
        QAction* item = theApp.m_pMainWnd->FindMenuAction(IDR_SCENARIO, ID_SITE_DESCRIPTION);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
        SetModalHook(nullptr);
        EXPECT_EQ(sheets, 1);
    }
};

} // namespace

TEST_F(SiteSheetJourney, HydraulicMethodSwitchIsSavedOnOk)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    ASSERT_TRUE(g_bScenarioOpen);
    const std::string scenario = JoinPath(Cwd(), "Loam Maize");
    ASSERT_EQ(g_strScenarioDir, scenario);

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
        EXPECT_EQ(grid->Core().value(5, 1), "0.031000");
        EXPECT_NEAR(std::stof(grid->Core().value(1, 1)), -saved->soilhp[0][kHb], 1e-6);
        sheet.PressButton(PSBTN_CANCEL);
    });
}
