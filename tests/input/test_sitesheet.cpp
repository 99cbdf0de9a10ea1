#include "input/mypropertysheet.h"
#include "input/siteglobals.h"
#include "input/sitesheetopener.h"

#include "horizon_fixture.h"
#include "input/horizontexture.h"
#include "platform/controls.h"
#include "scripted_prompter.h"
#include "shared/cmasterm.h"
#include "shared/cmasters.h"
#include "shared/soilproperties.h"
#include "shared/store.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace nivor;

namespace {

struct ModalHookScope {
    explicit ModalHookScope(ModalHook h) : previous(SetModalHook(std::move(h))) {}
    ~ModalHookScope() { SetModalHook(previous); }
    ModalHook previous;
};

// A scenario folder with a three-horizon profile (loam, clay loam, sand
// ending at 20, 45 and 90 cm) and marked initial states.
class SiteSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Profile p;
        CMasterp& s = *p.site;
        s.nhor = 3;
        s.aef = 0.8f;
        s.area = 12.5f;
        s.slope = 2.0f * kDegreesToRadians;
        s.xlat = 40.0f * kDegreesToRadians;
        s.longitude = 104.0f * kDegreesToRadians;
        s.climateZone = 2;
        s.co2 = 330;
        const int textures[3] = {3, 7, 0};
        const float depths[3] = {20, 45, 90};
        for (int h = 0; h < 3; ++h) {
            p.init->initialSoilWaterPotential[h] = -100.0f;
            ApplyTextureChoice(s, *p.init, h, textures[h]);
            s.horthk[h] = depths[h];
            std::strcpy(s.horizonName[h], "Clarion");
        }
        auto m = std::make_unique<CMasterm>();
        ASSERT_TRUE(SaveStore(s, dir.path()).ok);
        ASSERT_TRUE(SaveStore(*p.init, dir.path()).ok);
        ASSERT_TRUE(SaveStore(*m, dir.path()).ok);
        std::memset(&g_masters, 0, sizeof g_masters);
    }

    Profile Saved() const
    {
        Profile p;
        EXPECT_TRUE(LoadStore(*p.site, dir.path()).ok);
        EXPECT_TRUE(LoadStore(*p.init, dir.path()).ok);
        return p;
    }

    TempDir dir;
};

CMyPropertySheet& AsSheet(CDialog& dlg) { return dynamic_cast<CMyPropertySheet&>(dlg); }

} // namespace

TEST_F(SiteSheetTest, OkSavesTheStoresAndTakesTheDescriptionBack)
{
    std::string description = "Loam Maize";
    ModalHookScope hook([&](CDialog& dlg) {
        CMyPropertySheet& sheet = AsSheet(dlg);
        EXPECT_EQ(sheet.GetTabText(0), "General Information");
        EXPECT_EQ(g_nHorizons, 3);
        CMyPropertyPage1& page = sheet.m_page1;
        EXPECT_EQ(page.GetDlgItemText(CMyPropertyPage1::IDC_NAME), "Loam Maize");
        page.SetDlgItemText(CMyPropertyPage1::IDC_NAME, "Loam Maize 2");
        page.SetDlgItemText(CMyPropertyPage1::IDC_AREA, "20");
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    EXPECT_EQ(RunSiteDescriptionSheet(dir.path(), description), IDOK);
    EXPECT_EQ(description, "Loam Maize 2");
    EXPECT_EQ(Saved().site->area, 20.0f);
}

TEST_F(SiteSheetTest, CancelSavesNothing)
{
    std::string description = "Loam Maize";
    ModalHookScope hook([&](CDialog& dlg) {
        CMyPropertySheet& sheet = AsSheet(dlg);
        sheet.m_page1.SetDlgItemText(CMyPropertyPage1::IDC_AREA, "20");
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(RunSiteDescriptionSheet(dir.path(), description), IDCANCEL);
    EXPECT_EQ(description, "Loam Maize");
    EXPECT_EQ(Saved().site->area, 12.5f);
}

TEST_F(SiteSheetTest, GeneralInformationPage)
{
    CMyPropertySheet sheet;
    g_masterp = *Saved().site;
    g_nHorizons = 3;
    ASSERT_TRUE(sheet.InitForTest());
    CMyPropertyPage1& page = sheet.m_page1;
    EXPECT_EQ(page.GetDlgItemText(CMyPropertyPage1::IDC_SLOPE), "2");
    EXPECT_EQ(page.GetDlgItemText(CMyPropertyPage1::IDC_SERIES), "Clarion");
    EXPECT_FALSE(page.GetDlgItem(CMyPropertyPage1::IDC_CO2_INPUT)->IsWindowVisible());

    // CO2 0 shows the "CO2 Input" button while typing; another value hides it.
    page.SetDlgItemText(CMyPropertyPage1::IDC_CO2, "0");
    EXPECT_TRUE(page.GetDlgItem(CMyPropertyPage1::IDC_CO2_INPUT)->IsWindowVisible());
    page.SetDlgItemText(CMyPropertyPage1::IDC_CO2, "350");
    EXPECT_FALSE(page.GetDlgItem(CMyPropertyPage1::IDC_CO2_INPUT)->IsWindowVisible());

    // 90.5 degrees of slope is refused and the sheet stays open.
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK);
        page.SetDlgItemText(CMyPropertyPage1::IDC_SLOPE, "90.5");
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        EXPECT_FALSE(sheet.IsEnded());
    }
    page.SetDlgItemText(CMyPropertyPage1::IDC_SLOPE, "45");
    page.SetDlgItemText(CMyPropertyPage1::IDC_SERIES, "");
    page.SetDlgItemText(CMyPropertyPage1::IDC_COUNTY, "Story");
    EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_FLOAT_EQ(g_masterp.slope, 0.785398f);
    EXPECT_EQ(g_masterp.co2, 350);
    EXPECT_STREQ(g_masters.county, "Story");
    for (int h = 0; h < 3; ++h)
        EXPECT_STREQ(g_masterp.horizonName[h], "loam") << h;
}
