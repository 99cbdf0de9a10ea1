// The Soil Hydraulics, Soil Physical Properties and Hydraulic Control pages
// of the site sheet, and the advanced dialogs they open, driven offscreen
// through their controls.

#include "builddirs.h"
#include "input/advmacropores.h"
#include "input/advmicropores.h"
#include "input/advrichardequ.h"
#include "input/horizontexture.h"
#include "input/sitedescriptionsheet.h"

#include "platform/controls_lists.h"
#include "modalhookscope.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/soilproperties.h"
#include "tempdir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace nivor;
using P3 = CMyPropertyPage3;
using P4 = CMyPropertyPage4;
using P5 = CMyPropertyPage5;

namespace {

// Two horizons entered as minimum input: loam (bulk density set for a total
// porosity of 0.45) ending at 30 cm, clay loam ending at 60 cm.
class HydraulicPagesTest : public ::testing::Test {
protected:
    // Runs after the fixture's constructor, so the sheet already exists when the records are
    // filled. This works because the pages read the records when Open activates them, and a test
    // may change the records further before that call.
    void SetUp() override
    {
        // Clearing the bytes is valid only while the record types stay plain data. It gives the
        // pages zeros in all fields not set below, such as no drains and no pore radii.
        std::memset(&m_records.masterp, 0, sizeof m_records.masterp);
        std::memset(&m_records.masteri, 0, sizeof m_records.masteri);
        std::memset(&m_records.masters, 0, sizeof m_records.masters);
        CMasterp& s = m_records.masterp;
        s.nhor = 2;
        s.aef = 0.9f;
        s.climateZone = 2;
        s.co2 = 330;
        s.b = 4.4f;
        // The last argument is a texture choice, one less than the row in BrooksCoreyClassTable:
        // choice 3 is loam in row 4, choice 7 is clay loam in row 8.
        ApplyTextureChoice(s, m_records.masteri, 0, 3);
        ApplyTextureChoice(s, m_records.masteri, 1, 7);
        // Set after the texture choice so that this density is the one that stands: 1 - 0.55 gives
        // the porosity of 0.45 that the tests calculate with.
        s.soilpp[0][kBulkDensity] = 2.65f * 0.55f;
        // Despite the name, these are the depths of the lower boundaries, so both horizons are 30
        // cm thick.
        s.horthk[0] = 30;
        s.horthk[1] = 60;
        for (int h = 0; h < 2; ++h)
            s.soilpp[h][kPpFlag] = 1.0f;
    }

    // The sheet on page `index` (2 hydraulics, 3 physical, 4 control).
    CMyPropertySheet& Open(int index)
    {
        // EXPECT is used because ASSERT returns without a value and compiles only in functions
        // returning void. A failure here is reported, but the test carries on with the sheet.
        EXPECT_TRUE(m_sheet.InitForTest());
        EXPECT_TRUE(m_sheet.SetActivePage(index));
        return m_sheet;
    }

    P3& Page3() { return m_sheet.m_page3; }
    CSpreadSheet3& Grid(int method) { return *m_sheet.m_page3.Grid(method); }
    bool Checked(CControlsHost& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }
    // Goes through the button itself, so the page's own handlers run as they would for a user,
    // including conversions and messages.
    void Click(CControlsHost& page, int id) { page.GetDlgItemAs<CButton>(id)->Click(); }
    // The radios checked and the grids shown on the hydraulics page, by method 1..5.
    std::string Shown()
    {
        // Entry 0 is a filler, which lets the method number serve directly as the index.
        const int radios[6] = {0, P3::IDC_MINIMUM_INPUT, P3::IDC_CONSTRAINED_BC, P3::IDC_FULL_BC,
                               P3::IDC_FIFTEEN_BAR, P3::IDC_CORRELATION};
        std::string s;
        // Two characters per method, radio then grid: "rg--------" is minimum input alone and
        // "--rg------" the constrained set. A second radio or grid left on would change the
        // string.
        for (int m = 1; m <= 5; ++m)
            s += (Checked(Page3(), radios[m]) ? "r" : "-") + std::string(Grid(m).isHidden() ? "-" : "g");
        return s;
    }

    TempDir m_scenario; // these pages read and write no file of it
    ScenarioRecords m_records;
    ScenarioState m_state;
    // Must stay the last member: it is built from the records, folder and state declared above,
    // and members are destroyed in reverse order, so those outlive it.
    CMyPropertySheet m_sheet{m_records, m_scenario.path(), m_state, BuildDirs()};
};

// Columns and rows count from one. An empty or non-numeric cell makes stof throw, which fails the
// test.
float Value(CSpreadSheet3& g, int col, int row) { return std::stof(g.Core().value(col, row)); }

} // namespace

TEST_F(HydraulicPagesTest, MinimumInputKsatCodesAndRebuild)
{
    Open(2);
    EXPECT_EQ(Shown(), "rg--------");
    CSpreadSheet3& grid = Grid(kMinimumInputMethod);
    EXPECT_EQ(grid.GetMaxRows(), 2);
    EXPECT_EQ(grid.Core().header(1), "Saturated Hydraulic Conductivity (cm/hr)");
    EXPECT_EQ(grid.Core().displayText(4, 1), "1/3 Bar");

    // 1/3 bar, saturated water content 0.45, FC33 0.25, Ksat -1.
    ASSERT_TRUE(grid.EditCell(3, 1, "0.25"));
    // Editing the field capacity rebuilt the whole horizon, so the saturated content is the
    // porosity from the densities. The code -1 entered next therefore works from 0.45 - 0.25 =
    // 0.20 and gives about 3.84 cm/hr.
    EXPECT_NEAR(m_records.masterp.soilhp[0][kThetaS], 0.45f, 1e-6);
    ASSERT_TRUE(grid.EditCell(1, 1, "-1"));
    EXPECT_NEAR(Value(grid, 1, 1), 764.5 * std::pow(0.2, 3.29), 1e-5);
    EXPECT_EQ(m_records.masterp.soilhp[0][kKs], Value(grid, 1, 1));
    EXPECT_EQ(m_records.masterp.clat[0], m_records.masterp.soilhp[0][kKs]);
    EXPECT_EQ(m_records.masterp.soilhp[0][kTheta333], 0.25f);
    EXPECT_EQ(Value(Grid(kConstrainedBcMethod), 4, 1), Value(grid, 1, 1)); // the full-set views follow
    EXPECT_EQ(Value(Grid(kFullBcMethod), 1, 1), -m_records.masterp.soilhp[0][kHb]);

    // Code -3 takes the horizon's texture class.
    ASSERT_TRUE(grid.EditCell(1, 2, "-3"));
    // The second horizon was given texture choice 7, hence row 8.
    EXPECT_EQ(m_records.masterp.soilhp[1][kKs], BrooksCoreyClassTable[8][kKs]);

    // An invalid entry warns on a 1/3-bar row, not on a 1/10-bar row; both keep it.
    {
        // The script lives only for this block, so the message is expected for this one edit.
        ScriptedPrompter script;
        script.expectMessage(IDOK, std::string(17, ' ') + "Invaid KSat Entry Try Again! \n Enter KSat >=0.0 OR "
                                                          "Code (-1,-2,-3) for default calculations");
        ASSERT_TRUE(grid.EditCell(1, 1, "-2.5"));
        EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONWARNING));
    }
    EXPECT_EQ(m_records.masterp.soilhp[0][kKs], -2.5f);
    // The pressure cell alone moves the horizon to the 1/10-bar switch and rebuilds it. The next
    // edit then repeats the invalid code on that row with no message scripted.
    ASSERT_TRUE(grid.EditCell(4, 2, "1/10 Bar"));
    EXPECT_EQ(m_records.masterp.minInputWcAt10kPa[1], 1);
    EXPECT_EQ(m_records.masterp.soilhp[1][kTheta333] == 0, false); // derived again from the 1/10-bar value
    ASSERT_TRUE(grid.EditCell(1, 2, "-2.5"));
    EXPECT_EQ(m_records.masterp.soilhp[1][kKs], -2.5f);
    { // told: the column, the text and why; below the column's limit
        // Two different refusals: -2.5 lies within the column's range and is stored although it is
        // no valid code, while -5 is turned away by the grid, and EditCell returns false.
        ScriptedPrompter told;
        told.expectMessage(IDOK, "was not taken");
        EXPECT_FALSE(grid.EditCell(1, 2, "-5"));
    }
}

TEST_F(HydraulicPagesTest, FullSetsConstrainedAndFree)
{
    Open(2);
    Click(Page3(), P3::IDC_CONSTRAINED_BC); // shares 1044's group: nothing to convert
    EXPECT_EQ(Shown(), "--rg------");
    CSpreadSheet3& c = Grid(kConstrainedBcMethod);
    // The two full-set grids have the same wording in this header and differ only in their blanks,
    // which tells them apart here.
    EXPECT_EQ(c.Core().header(11), "  (C2)            2nd Intercept <K-curve>");
    EXPECT_EQ(Grid(kFullBcMethod).Core().header(11), "   (C2)         2nd Intercept <K-curve>");

    // One edit updates the dependent cells as well: column 10 (S1) takes the -20 of column 1, and
    // column 3 (N2) is computed as 3 * A2 + 2. The record holds the pressure without its sign.
    ASSERT_TRUE(c.EditCell(1, 1, "-20"));
    EXPECT_EQ(m_records.masterp.soilhp[0][kHb], 20.0f);
    EXPECT_EQ(Value(c, 1, 1), -20.0f);
    EXPECT_EQ(Value(c, 10, 1), -20.0f);
    EXPECT_NEAR(Value(c, 3, 1), 3 * m_records.masterp.soilhp[0][kLambda] + 2, 1e-6);

    // Ksat -2 with saturated water content 0.45 and FC33 0.30 from the row.
    ASSERT_TRUE(c.EditCell(6, 1, "0.45"));
    // Both water contents have to be in the row before the code is typed, because code -2 uses
    // their gap: 0.45 - 0.30 = 0.15 gives about 0.52 cm/hr.
    ASSERT_TRUE(c.EditCell(7, 1, "0.30"));
    ASSERT_TRUE(c.EditCell(4, 1, "-2"));
    EXPECT_NEAR(m_records.masterp.soilhp[0][kKs], 509.4 * std::pow(0.15, 3.633), 1e-5);
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, std::string(15, ' ') + "Invaid KSat Entry");
        ASSERT_TRUE(c.EditCell(4, 2, "-2.5"));
    }
    EXPECT_EQ(m_records.masterp.soilhp[1][kKs], -2.5f);

    // Cell tips of data rows.
    int multi = 0, width = 0;
    std::string tip;
    bool show = false;
    c.onTextTipFetch(3, 2, multi, width, tip, show);
    EXPECT_EQ(tip, "automatically set as\n N2=3 * A2 + 2");
    EXPECT_TRUE(show);
    // Row 3 lies below the two horizons. The string still holds the tip fetched before, so the
    // call has to clear it.
    c.onTextTipFetch(3, 3, multi, width, tip, show);
    EXPECT_EQ(tip, "");

    // The free full set: 1053 is a group of its own, so 1052 still counts and its grid converts.
    Click(Page3(), P3::IDC_FULL_BC);
    EXPECT_EQ(Shown(), "----rg----");
    CSpreadSheet3& f = Grid(kFullBcMethod);
    EXPECT_EQ(Value(f, 1, 1), -20.0f);
    // Read before the edit, so that the comparison shows S1 no longer follows column 1 once the
    // free set is active.
    const float s1 = Value(f, 10, 1);
    ASSERT_TRUE(f.EditCell(1, 1, "-30"));
    EXPECT_EQ(m_records.masterp.soilhp[0][kHb], 30.0f);
    EXPECT_EQ(Value(f, 10, 1), s1); // nothing constrained here
    EXPECT_EQ(m_records.masterp.soilpp[0][kPpFlag], 0.0f);
}

TEST_F(HydraulicPagesTest, SwitchingMethodsConvertsTheProfile)
{
    Open(2);
    // Changed in the record after the page is open: the conversion reads the stored porosity at
    // the moment of the click, so 0.40 and not 0.45 becomes the saturated content.
    m_records.masterp.soilpp[0][kPorosity] = 0.40f; // the porosity column, told apart from 1 - bd/pd
    Click(Page3(), P3::IDC_FIFTEEN_BAR);
    EXPECT_EQ(Shown(), "------rg--");
    EXPECT_FLOAT_EQ(m_records.masterp.soilhp[0][kThetaS], 0.40f);
    EXPECT_EQ(m_records.masterp.soilpp[0][kPpFlag], 0.0f);
    CSpreadSheet3& fifteen = Grid(kFifteenBarMethod);
    EXPECT_FLOAT_EQ(Value(fifteen, 3, 1), 0.40f);
    EXPECT_NEAR(Value(fifteen, 5, 1), m_records.masterp.soilhp[0][kTheta15000], 1e-6);

    // The 15-bar grid's values become a correlation estimate.
    ASSERT_TRUE(fifteen.EditCell(4, 1, "0.28"));
    ASSERT_TRUE(fifteen.EditCell(6, 1, "0.03"));
    Click(Page3(), P3::IDC_CORRELATION);
    EXPECT_EQ(Shown(), "--------rg");
    // Repeats the conversion by hand from the cells of the 15-bar grid. The estimate for 1/3 and
    // 15 bar is the right one although the click chose correlation, since the method being left
    // decides.
    float want[13] = {};
    want[kKs] = Value(fifteen, 1, 1);
    want[kThetaS] = 0.40f;
    want[kTheta333] = 0.28f;
    want[kTheta15000] = Value(fifteen, 5, 1);
    want[kThetaR] = 0.03f;
    EstimateBcFrom33And15Bar(want);
    EXPECT_FLOAT_EQ(m_records.masterp.soilhp[0][kHb], want[kHb]);
    EXPECT_FLOAT_EQ(m_records.masterp.soilhp[0][kTheta100], want[kTheta100]);

    // Back to minimum input: nothing converted, the stored values shown.
    const float hb = m_records.masterp.soilhp[0][kHb];
    // Returning to minimum input changes the kind to 1 but estimates nothing, so the bubbling
    // pressure from the last conversion stays and the grid shows the stored 0.28.
    Click(Page3(), P3::IDC_MINIMUM_INPUT);
    EXPECT_EQ(Shown(), "rg--------");
    EXPECT_EQ(m_records.masterp.soilhp[0][kHb], hb);
    EXPECT_EQ(m_records.masterp.soilpp[0][kPpFlag], 1.0f);
    EXPECT_NEAR(Value(Grid(kMinimumInputMethod), 3, 1), 0.28f, 1e-6);

    // The page reopens on minimum input or the free full set, as the first horizon says.
    m_records.masterp.soilpp[0][kPpFlag] = 0;
    // Leaving the page and coming back makes it choose its method again. Kind 0 cannot tell a full
    // set from the 15-bar or correlation entries, so the free full set is shown.
    m_sheet.SetActivePage(3);
    m_sheet.SetActivePage(2);
    EXPECT_EQ(Shown(), "----rg----");
}

TEST_F(HydraulicPagesTest, OkWithFifteenBarMakesAFullSetAndWarns)
{
    Open(2);
    Click(Page3(), P3::IDC_FIFTEEN_BAR);
    CSpreadSheet3& fifteen = Grid(kFifteenBarMethod);
    ASSERT_TRUE(fifteen.EditCell(3, 1, "0.45"));
    ASSERT_TRUE(fifteen.EditCell(4, 1, "0.25"));
    ASSERT_TRUE(fifteen.EditCell(5, 1, "0.30")); // 15 bar above 1/3 bar
    ScriptedPrompter script;
    // The messages are expected in this order: the bubbling pressure comes from the estimate made
    // on OK, and the 15-bar content of 0.30 then lies above the 0.25 at 1/3 bar.
    script.expectMessage(IDOK, "Warning Bubbling Pressure Exceeds -100")
        .expectMessage(IDOK, "1/3b Water Content less than 15b\nAdjust Water Contents\nAt Horizon: 1");
    EXPECT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_TRUE(m_sheet.IsEnded());
    // OK has switched the page itself to the free full set, and column 9 of its grid holds the
    // 15-bar content just stored.
    EXPECT_EQ(Shown(), "----rg----");
    EXPECT_EQ(m_records.masterp.soilpp[0][kPpFlag], 0.0f);
    EXPECT_EQ(m_records.masterp.soilpp[1][kPpFlag], 0.0f);
    EXPECT_EQ(m_records.masterp.soilhp[0][kTheta15000], 0.30f);
    EXPECT_EQ(Value(Grid(kFullBcMethod), 9, 1), 0.30f);
}

TEST_F(HydraulicPagesTest, OkCutsSaturatedWaterContentToPorosity)
{
    m_records.masterp.soilpp[1][kBulkDensity] = 1.325f; // total porosity 0.5
    Open(2);
    Click(Page3(), P3::IDC_FULL_BC);
    // The grid accepts 0.52 although the porosity of this horizon is 1 - 1.325 / 2.65 = 0.5. The
    // limit is applied on OK, which tells the user and cuts the record.
    ASSERT_TRUE(Grid(kFullBcMethod).EditCell(6, 2, "0.52"));
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Saturated Water Content Greater than Total Porosity\nSet to Porosity\nAt Horizon: 2");
    EXPECT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_TRUE(m_sheet.IsEnded());
    EXPECT_FLOAT_EQ(m_records.masterp.soilhp[1][kThetaS], 0.5f);
}

TEST_F(HydraulicPagesTest, AdvancedRichardsParametersInBar)
{
    // The record keeps heads as negative numbers, 1000 to the bar, and the dialog shows them
    // positive in bar: -333 appears as 0.333. The minimum head is shown in whole bars, so -15500
    // appears as 15.
    m_records.masterp.hmin = -15500;
    m_records.masterp.wiltingHead = -15000;
    m_records.masterp.fieldCapacityHead = -333.0f;
    m_records.masterp.maxcycle_rich = 1;
    m_records.masterp.maxiter_rich = 3000;
    m_records.masterp.rich_eps = 1e-6f;
    Open(2);
    // The expectations inside the hook run only if a dialog opens. The count, checked after the
    // click, proves that it did, exactly once.
    int opened = 0;
    ModalHookScope hook([&](CDialog& dlg) {
        auto& d = dynamic_cast<CAdvRichardEqu&>(dlg);
        ++opened;
        EXPECT_EQ(d.GetDlgItemText(CAdvRichardEqu::IDC_MINIMUM_HEAD), "15");
        EXPECT_EQ(d.GetDlgItemText(CAdvRichardEqu::IDC_FIELD_CAPACITY_HEAD), "0.333");
        {
            // A refused value leaves the record as it was and the dialog open.
            ScriptedPrompter script;
            // One message for each refused OK: first a wilting head of 201, then a field capacity
            // of 0.95.
            script.expectMessage(IDOK).expectMessage(IDOK);
            // A valid entry typed together with a bad one. The record must still hold 1 cycle
            // after the refused OK, so the dialog stores either everything or nothing.
            d.SetDlgItemText(CAdvRichardEqu::IDC_MAX_CYCLES, "4");
            d.SetDlgItemText(CAdvRichardEqu::IDC_WILTING_HEAD, "201");
            d.GetDlgItemAs<CButton>(IDOK)->Click();
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(m_records.masterp.maxcycle_rich, 1);
            d.SetDlgItemText(CAdvRichardEqu::IDC_WILTING_HEAD, "200");
            d.SetDlgItemText(CAdvRichardEqu::IDC_FIELD_CAPACITY_HEAD, "0.95");
            d.GetDlgItemAs<CButton>(IDOK)->Click();
            EXPECT_FALSE(d.IsEnded());
            // The wilting head of 200 was acceptable this time, but the bad field capacity kept it
            // out of the record too.
            EXPECT_EQ(m_records.masterp.wiltingHead, -15000);
        }
        d.SetDlgItemText(CAdvRichardEqu::IDC_FIELD_CAPACITY_HEAD, "0.9");
        d.GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_TRUE(d.IsEnded());
    });
    Click(Page3(), P3::IDC_ADVANCED_RICHARDS);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m_records.masterp.hmin, -15000); // the whole bar shown is what is stored back
    EXPECT_EQ(m_records.masterp.wiltingHead, -200000);
    EXPECT_FLOAT_EQ(m_records.masterp.fieldCapacityHead, -900.0f);
    EXPECT_EQ(m_records.masterp.maxcycle_rich, 4);
}

TEST_F(HydraulicPagesTest, PhysicalPageLocksAndMicroporosity)
{
    m_records.masterp.yesmac = 1;
    m_records.masterp.soilhp[0][kTheta15000] = 0.2f;
    m_records.masterp.soilhp[0][kThetaS] = 0.5f;
    m_records.masterp.soilhp[1][kTheta15000] = 0.5f;
    m_records.masterp.soilhp[1][kThetaS] = 0.5f;
    m_records.masterp.mcpor[0][1] = 0; // no pore radius
    Open(3);
    P4& page = m_sheet.m_page4;
    CSpreadSheet3& g = *page.Grid();
    // 0.444444 is 0.2 / 0.45, not 0.2 / 0.5, so the divisor is not the plain saturated content of
    // the horizon. The second horizon, with 0.5 for both contents, shows 1.
    EXPECT_EQ(g.Core().displayText(P4::ColMicroporosity, 1), "0.444444");
    EXPECT_EQ(Value(g, P4::ColMicroporosity, 2), 1.0f);
    EXPECT_EQ(g.Core().displayText(P4::ColTextureGroup, 2), "2 - Medium");
    for (int col : {P4::ColTextureGroup, P4::ColHeatCapacity, P4::ColMicroporosity}) {
        EXPECT_TRUE(g.Core().isLocked(col, 1)) << col;
        EXPECT_EQ(g.Core().backColor(col, 1), 0xCCCCCCu) << col;
    }
    EXPECT_FALSE(g.Core().isLocked(P4::ColCrackDepth, 2));
    EXPECT_EQ(g.Core().backColor(P4::ColCrackDepth, 2), kWhite);
    EXPECT_TRUE(page.GetDlgItem(P4::IDC_ADVANCED_MACROPORES)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(P4::IDC_SPECIFIED_MICROPOROSITY)->IsWindowVisible());
    { // told: the column, the text and why
        ScriptedPrompter told;
        told.expectMessage(IDOK, "was not taken");
        // 0.005 is below the column's minimum of 0.010, so the cell refuses it; 0.02 is taken and
        // is still in the record after OK.
        EXPECT_FALSE(g.EditCell(P4::ColPoreRadius, 2, "0.005"));
    }
    EXPECT_TRUE(g.EditCell(P4::ColPoreRadius, 2, "0.02"));
    int multi = 0, width = 0;
    std::string tip;
    bool show = false;
    g.onTextTipFetch(P4::ColPoreRadius, 1, multi, width, tip, show);
    EXPECT_EQ(tip, "range (.010...10.000)");

    // No macropores: their columns close and the advanced button goes.
    Click(page, P4::IDC_MACROPORES);
    // Walks from the first macropore column to the last by number, so the column constants between
    // them have to stay consecutive.
    for (int col = P4::ColMacroporosity; col <= P4::ColCrackDepth; ++col) {
        EXPECT_TRUE(g.Core().isLocked(col, 1)) << col;
        EXPECT_EQ(g.Core().backColor(col, 1), 0xCCCCCCu) << col;
    }
    EXPECT_FALSE(page.GetDlgItem(P4::IDC_ADVANCED_MACROPORES)->IsWindowVisible());
    EXPECT_FALSE(g.EditCell(P4::ColCrackDepth, 1, "3"));
    // Switched on again for the rest of the test: the columns reopen, and the final check expects
    // yesmac to be 1.
    Click(page, P4::IDC_MACROPORES);
    EXPECT_FALSE(g.Core().isLocked(P4::ColCrackDepth, 1));

    // Known microporosity: the column opens with the defaults, and the dialog sets them from a pressure.
    m_records.masterp.micp[0] = 0.9f;
    // Ticking the box replaces the 0.9 placed in the record with the default, 0.444444 again, and
    // unlocks the column.
    Click(page, P4::IDC_KNOWN_MICROPOROSITY);
    EXPECT_EQ(g.Core().displayText(P4::ColMicroporosity, 1), "0.444444");
    EXPECT_FALSE(g.Core().isLocked(P4::ColMicroporosity, 1));
    EXPECT_TRUE(page.GetDlgItem(P4::IDC_SPECIFIED_MICROPOROSITY)->IsWindowVisible());
    m_records.masterp.soilhp[0][kThetaR] = 0.03f;
    // With the 0.2 set above, the horizon now has water contents of 0.35 at 1/3 bar and 0.2 at 15
    // bar, so a lower pressure than 15 bar has to give a larger microporosity.
    m_records.masterp.soilhp[0][kTheta333] = 0.35f;
    ModalHookScope hook([&](CDialog& dlg) {
        auto& d = dynamic_cast<CAdvMicropores&>(dlg);
        auto* combo = d.GetDlgItemAs<CComboBox>(CAdvMicropores::IDC_PRESSURE);
        EXPECT_EQ(combo->GetCount(), 19);
        EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "15");
        combo->SetCurSel(8); // 10 bar
        // Selecting an entry from code sends no notification under Win32 rules, so the selection
        // change has to be sent separately for the dialog to react.
        d.SendNotify(Notify::SelChange, CAdvMicropores::IDC_PRESSURE);
        d.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    Click(page, P4::IDC_SPECIFIED_MICROPOROSITY);
    EXPECT_GT(m_records.masterp.micp[0], 0.444445f); // wetter at 10 bar than at 15
    EXPECT_FLOAT_EQ(Value(g, P4::ColMicroporosity, 1), m_records.masterp.micp[0]);

    ASSERT_TRUE(g.EditCell(P4::ColMicroporosity, 2, "0.8"));
    EXPECT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_TRUE(m_sheet.IsEnded());
    // The zero radius has become the default of 0.1, while the second horizon keeps its typed
    // 0.02.
    EXPECT_EQ(m_records.masterp.mcpor[0][1], 0.1f);
    EXPECT_EQ(m_records.masterp.mcpor[1][1], 0.02f);
    EXPECT_EQ(m_records.masterp.micp[1], 0.8f);
    EXPECT_EQ(m_records.masterp.nmicp, 1);
    EXPECT_EQ(m_records.masterp.yesmac, 1);
}

TEST_F(HydraulicPagesTest, ControlPageCascades)
{
    m_records.masterp.irebot = 3;
    m_records.masterp.icrust = 0;
    Open(4);
    P5& page = m_sheet.m_page5;
    // Bottom boundary code 3 selects constant flux. The checks at the end expect 2 after unit
    // gradient has been chosen.
    EXPECT_TRUE(Checked(page, P5::IDC_CONSTANT_FLUX));
    EXPECT_TRUE(Checked(page, P5::IDC_DRAINS_NO));
    EXPECT_FALSE(page.GetDlgItem(P5::IDC_CRUST_CONDUCTIVITY)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(P5::IDC_DRAIN_SPACING)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(P5::IDC_LEAKAGE)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(P5::IDC_HEAD_GATE)->IsWindowVisible());

    Click(page, P5::IDC_CRUST_YES);
    EXPECT_TRUE(page.GetDlgItem(P5::IDC_CRUST_CONDUCTIVITY)->IsWindowEnabled());

    // Drains on a record without drain values: defaults, a water table, saturation and constant flux.
    page.SetDlgItemText(P5::IDC_FIELD_SATURATION, "0.85");
    Click(page, P5::IDC_DRAINS_YES);
    EXPECT_EQ(page.GetDlgItemText(P5::IDC_DRAIN_SPACING), "1000.0");
    EXPECT_EQ(page.GetDlgItemText(P5::IDC_DRAIN_RADIUS), "20.0");
    EXPECT_EQ(page.GetDlgItemText(P5::IDC_DRAIN_DEPTH), "10.0");
    EXPECT_TRUE(page.GetDlgItem(P5::IDC_DRAIN_DEPTH)->IsWindowEnabled());
    EXPECT_TRUE(page.GetDlgItem(P5::IDC_HEAD_GATE)->IsWindowVisible());
    EXPECT_TRUE(Checked(page, P5::IDC_WATER_TABLE_YES));
    EXPECT_TRUE(page.GetDlgItem(P5::IDC_LEAKAGE)->IsWindowEnabled());
    EXPECT_EQ(page.GetDlgItemText(P5::IDC_FIELD_SATURATION), "1.0");
    EXPECT_TRUE(Checked(page, P5::IDC_CONSTANT_FLUX));

    // No water table: saturation 0.9, unit gradient flow, and the drains go.
    Click(page, P5::IDC_WATER_TABLE_NO);
    EXPECT_EQ(page.GetDlgItemText(P5::IDC_FIELD_SATURATION), "0.9");
    EXPECT_TRUE(Checked(page, P5::IDC_UNIT_GRADIENT));
    EXPECT_FALSE(Checked(page, P5::IDC_CONSTANT_FLUX));
    EXPECT_TRUE(Checked(page, P5::IDC_DRAINS_NO));
    EXPECT_FALSE(page.GetDlgItem(P5::IDC_DRAIN_SPACING)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(P5::IDC_HEAD_GATE)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(P5::IDC_LEAKAGE)->IsWindowEnabled());

    // A value out of range keeps the sheet open on the page.
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK);
        page.SetDlgItemText(P5::IDC_MIXING, "101");
        // PressButton returns true even when a page rejects its values. Only IsEnded tells whether
        // the sheet closed.
        EXPECT_TRUE(m_sheet.PressButton(PSBTN_OK));
        EXPECT_FALSE(m_sheet.IsEnded());
    }
    page.SetDlgItemText(P5::IDC_MIXING, "4.4");
    EXPECT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_TRUE(m_sheet.IsEnded());
    EXPECT_EQ(m_records.masterp.irebot, 2);
    EXPECT_EQ(m_records.masterp.idrain, 0);
    EXPECT_EQ(m_records.masterp.itbl, 0);
    EXPECT_EQ(m_records.masterp.icrust, 1);
    EXPECT_EQ(m_records.masterp.aef, 0.9f);
    // Turning the drains off again clears idrain but not the drain spacing.
    EXPECT_EQ(m_records.masterp.drspac, 1000.0f); // the defaults typed in stay
}

TEST_F(HydraulicPagesTest, HorizonsInsertedAfterVisitingThePagesAreKept)
{
    // Distinct macropore rows and conductivities for the two horizons.
    for (int h = 0; h < 2; ++h) {
        // Each horizon gets its own values, so a row that ended up in the wrong slot after the
        // insertion can be recognized.
        m_records.masterp.mcpor[h][0] = 0.01f * (h + 1);
        m_records.masterp.horizonCoef[h] = 0.002f * (h + 1);
        m_records.masterp.textureGroup[h] = h + 1;
    }
    m_records.masterp.soilhp[0][kThetaS] = 0.45f; // the porosity of the fixture's first horizon
    const float ksat[2] = {m_records.masterp.soilhp[0][kKs], m_records.masterp.soilhp[1][kKs]};
    // Both pages are opened before the insertion on purpose: their grids then hold two rows, and
    // storing these on OK must not overwrite the shifted record.
    Open(2);
    m_sheet.SetActivePage(3);
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    CMyPropertyPage2& horizons = m_sheet.m_page2;
    horizons.Grid()->SetActiveCell(1, 1);
    horizons.GetDlgItemAs<CButton>(CMyPropertyPage2::IDC_INSERT_HORIZON)->Click();
    ASSERT_EQ(m_sheet.Records().masterp.nhor, 3);
    EXPECT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_TRUE(m_sheet.IsEnded());
    // Slot 1 is the copy of the first horizon, slot 2 the former second.
    const int from[3] = {0, 0, 1};
    for (int h = 0; h < 3; ++h) {
        // The expected value repeats the expression used to fill the record, which allows an exact
        // comparison. Slot 2 expects 0.01 * 2, the value the second horizon had before.
        EXPECT_EQ(m_records.masterp.mcpor[h][0], 0.01f * (from[h] + 1)) << h;
        EXPECT_EQ(m_records.masterp.horizonCoef[h], 0.002f * (from[h] + 1)) << h;
        EXPECT_EQ(m_records.masterp.textureGroup[h], from[h] + 1) << h;
        EXPECT_EQ(m_records.masterp.soilhp[h][kKs], ksat[from[h]]) << h;
    }
}

TEST_F(HydraulicPagesTest, MicroporeDialogCancelChangesNothing)
{
    m_records.masterp.soilhp[0][kTheta15000] = 0.2f;
    m_records.masterp.soilhp[0][kThetaS] = 0.5f;
    // Set by hand, so that opening the dialog, which starts at a pressure of its own, would show
    // up here if it already wrote to the record.
    m_records.masterp.micp[0] = 0.3f;
    CAdvMicropores d(m_records.masterp);
    ASSERT_TRUE(d.InitForTest());
    d.GetDlgItemAs<CButton>(IDCANCEL)->Click();
    EXPECT_TRUE(d.IsEnded());
    EXPECT_EQ(m_records.masterp.micp[0], 0.3f);
}

TEST_F(HydraulicPagesTest, Screenshots)
{
    Open(2);
    const std::string dir = std::string(NIVOR_BIN_DIR) + "/../tests/";
    for (int index : {2, 3, 4}) {
        m_sheet.SetActivePage(index);
        // Takes the size the sheet asks for but at least 900 by 560 in each direction.
        m_sheet.resize(m_sheet.sizeHint().expandedTo(QSize(900, 560)));
        const QImage shot = m_sheet.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        // Saving is not checked, so a folder that cannot be written does not fail the test. The
        // number in the name is the page index plus one, which matches the page classes.
        shot.save(QString::fromStdString(dir + "site_page" + std::to_string(index + 1) + ".png"));
    }
    m_sheet.SetActivePage(2);
    Click(Page3(), P3::IDC_CONSTRAINED_BC);
    m_sheet.grab().toImage().save(QString::fromStdString(dir + "site_page3_constrained.png"));

    CAdvRichardEqu richards(m_records.masterp);
    CAdvMacropores macropores(m_records.masterp);
    CAdvMicropores micropores(m_records.masterp);
    const std::pair<CDialog*, const char*> dialogs[] = {
        {&richards, "adv_richards.png"}, {&macropores, "adv_macropores.png"}, {&micropores, "adv_micropores.png"}};
    for (const auto& [dlg, name] : dialogs) {
        ASSERT_TRUE(dlg->InitForTest());
        dlg->resize(dlg->sizeHint());
        dlg->grab().toImage().save(QString::fromStdString(dir + name));
    }
}
