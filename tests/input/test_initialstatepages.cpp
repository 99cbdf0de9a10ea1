// The initial-state sheet's pages, driven offscreen: the head and water
// content grids kept in step, the reset radios, the inverted salt switches
// and the pesticide columns of a scenario with fewer than three pesticides.

#include "input/initialstatesheet.h"

#include "pool_fixture.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/recordutil.h"
#include "shared/scenariorecords.h"
#include "shared/soilproperties.h"

#include <gtest/gtest.h>

using P13 = CMyPropertyPage13;

namespace {

// Tests set their values in m_records first and call Open afterwards, because the pages show what
// the records hold when the sheet is initialised.
class InitialStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillTwoHorizons(m_records.masterp, m_records.masteri);
        for (int i = 0; i < 2; ++i) {
            // Row 1 starts at -100 and row 2 at -200, so a swap of the two horizons would show;
            // water content and temperature start equal in both.
            m_records.masteri.initialSoilWaterPotential[i] = -100.0f * (i + 1);
            m_records.masteri.initialWaterContent[i] = 0.3f;
            m_records.masteri.initialSoilTemperature[i] = 12.5f;
        }
    }

    // The checks are EXPECT rather than ASSERT because gtest's ASSERT macros return without a
    // value, which a function returning a reference cannot do.
    CMyPropertySheet3& Open(int page)
    {
        EXPECT_TRUE(m_sheet.InitForTest());
        EXPECT_TRUE(m_sheet.SetActivePage(page));
        return m_sheet;
    }

    // Works out the expected water content straight from the horizon's stored parameters,
    // independently of the grids. The horizon counts from 0 while grid rows count from 1, so
    // Theta(0, h) belongs to row 1.
    float Theta(int horizon, float head) const
    {
        const float* bc = m_records.masterp.soilhp[horizon];
        return WaterContentAtHead(head, bc[0], bc[1], bc[4], bc[5], bc[12]);
    }

    // Must stay declared before m_sheet: members are built in declaration order and the sheet is
    // constructed on these records.
    ScenarioRecords m_records;
    CMyPropertySheet3 m_sheet{m_records};
};

} // namespace

// One sheet stays open throughout and each step builds on the last: the -150 typed first is the
// bound that the converted head is later compared with.
TEST_F(InitialStateTest, HeadAndWaterContentGridsStayInStep)
{
    CMyPropertyPage13& page = Open(0).m_page13;
    CSpreadSheet3* heads = page.HeadGrid();
    CSpreadSheet3* thetas = page.WaterContentGrid();
    ASSERT_TRUE(page.IsDlgButtonChecked(P13::IDC_POTENTIAL));
    // isHidden() reports the widget's own hidden state, so the check holds even if no window is on
    // screen.
    EXPECT_FALSE(heads->isHidden());
    EXPECT_TRUE(thetas->isHidden());

    // A head typed converts through the horizon's own curve.
    ASSERT_TRUE(heads->EditCell(P13::ColWater, 1, "-150"));
    EXPECT_EQ(thetas->Core().value(P13::ColWater, 1), FloatToStr(Theta(0, -150)));
    ASSERT_TRUE(heads->EditCell(P13::ColWater, 2, "0"));
    EXPECT_EQ(thetas->Core().value(P13::ColWater, 2), FloatToStr(0.4f)); // saturated
    // Temperature is common to both grids, so the text is carried over with no conversion.
    ASSERT_TRUE(heads->EditCell(P13::ColTemperature, 2, "8"));
    EXPECT_EQ(thetas->Core().value(P13::ColTemperature, 2), "8");

    // Water content mode shows the other grid; a water content typed there
    // comes back as a head when the mode is switched back.
    page.GetDlgItemAs<CButton>(P13::IDC_WATER_CONTENT)->Click();
    EXPECT_EQ(m_records.masteri.hydraulicStateMode, 1);
    EXPECT_FALSE(thetas->isHidden());
    EXPECT_TRUE(heads->isHidden());
    ASSERT_TRUE(thetas->EditCell(P13::ColWater, 1, "0.25"));
    // The converted head has no round value to expect, so it is put back through the curve and
    // must give 0.25 within 1e-4. It must also lie below -150, since 0.25 is drier than the
    // content at that head.
    const float head = StrToFloat(heads->Core().value(P13::ColWater, 1));
    EXPECT_NEAR(Theta(0, head), 0.25f, 1e-4);
    EXPECT_LT(head, -150.0f);
    page.GetDlgItemAs<CButton>(P13::IDC_POTENTIAL)->Click();
    EXPECT_EQ(m_records.masteri.hydraulicStateMode, 0);
    // Switching the mode back must not convert again; a second pass could shift the head's last
    // digits.
    EXPECT_EQ(heads->Core().value(P13::ColWater, 1), FloatToStr(head));

    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    // Exact equality holds because head was parsed from the cell's own text.
    EXPECT_EQ(m_records.masteri.initialSoilWaterPotential[0], head);
    EXPECT_EQ(m_records.masteri.initialWaterContent[0], 0.25f);
    // Nothing was typed into this water content cell; 0.4 came from the head of 0 in row 2 and is
    // still stored.
    EXPECT_EQ(m_records.masteri.initialWaterContent[1], 0.4f);
    EXPECT_EQ(m_records.masteri.initialSoilTemperature[1], 8.0f);
    EXPECT_EQ(m_records.masteri.initialSoilTemperature[0], 12.5f);
}

// Follows one float through three forms: the record's value, the longer text in the cell and the
// shorter text on display. Rounding for display must not reach the record.
TEST_F(InitialStateTest, FloatsShowSixDigitsAndOkKeepsThemExact)
{
    // 0.7 and 33.333336 as floats: "%.8G" gives the cells "0.69999999" and
    // "33.333336"; the grid shows them as the fields would.
    m_records.masteri.initialSoilTemperature[0] = 0.7f;
    m_records.masteri.initialSoilTemperature[1] = 100.0f / 3.0f;
    CMyPropertyPage13& page = Open(0).m_page13;
    CSpreadSheet3* heads = page.HeadGrid();
    ASSERT_EQ(heads->Core().value(P13::ColTemperature, 1), "0.69999999");
    // Reads the display text from the Qt model, whose indices count from 0, while the grid's own
    // rows and columns count from 1.
    const auto shown = [&](int row) {
        return heads->model()->index(row - 1, P13::ColTemperature - 1).data(Qt::DisplayRole).toString().toStdString();
    };
    EXPECT_EQ(shown(1), "0.7");
    EXPECT_EQ(shown(2), "33.3333");
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    // Eight digits are enough here: "0.69999999" parses to the same float as 0.7f, whereas
    // "33.3333" from the display would not give back 100/3.
    EXPECT_EQ(m_records.masteri.initialSoilTemperature[0], 0.7f);
    EXPECT_EQ(m_records.masteri.initialSoilTemperature[1], 100.0f / 3.0f);
}

TEST_F(InitialStateTest, ResetStateOutsideItsChoicesShowsAndStoresTheDefault)
{
    struct Case {
        int stored, checked, savedAfterOk;
    };
    // The stored 7 matches none of the radios, so the sheet falls back to no reset and OK writes
    // 0; 1 and 2 pass through unchanged.
    const Case cases[] = {{7, P13::IDC_NO_RESET, 0}, {1, P13::IDC_RESET_PLANTING, 1}, {2, P13::IDC_RESET_START, 2}};
    for (const Case& c : cases) {
        m_records.masteri.resetInitialState = c.stored;
        // Each case needs a fresh sheet, because the stored state is read when the sheet is
        // initialised.
        CMyPropertySheet3 sheet(m_records);
        ASSERT_TRUE(sheet.InitForTest());
        CMyPropertyPage13& page = sheet.m_page13;
        // Testing the three radios against one expected id also proves that the other two are off.
        for (int id : {P13::IDC_NO_RESET, P13::IDC_RESET_PLANTING, P13::IDC_RESET_START})
            EXPECT_EQ(page.IsDlgButtonChecked(id), id == c.checked ? BST_CHECKED : BST_UNCHECKED) << c.stored;
        ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
        EXPECT_EQ(m_records.masteri.resetInitialState, c.savedAfterOk);
    }
    // A radio writes at once.
    CMyPropertyPage13& page = Open(0).m_page13;
    page.GetDlgItemAs<CButton>(P13::IDC_RESET_START)->Click();
    EXPECT_EQ(m_records.masteri.resetInitialState, 2);
}

// The grid takes column, then row. Flags are indexed by horizon and then salt, so column 3, row 1
// is chemistryFlags[0][1]; chemistryProfile is the other way round, so column 1, row 2 is
// chemistryProfile[0][1].
TEST_F(InitialStateTest, SaltSolidSwitchesShowInverted)
{
    m_records.masteri.chemistryFlags[0][0] = 1;
    m_records.masteri.chemistryFlags[0][1] = 0;
    m_records.masteri.chemistryFlags[1][2] = 1;
    m_records.masteri.chemistryProfile[0][1] = 6.5f;
    m_records.masteri.ionConcentrations[1][7] = 0.1f + 1e-9f;
    // Read back from the record, so the comparison after OK is with the value as a float holds it.
    const float exactIon = m_records.masteri.ionConcentrations[1][7];
    CMyPropertyPage23& page = Open(1).m_page23;
    const GridCore& g = page.Grid()->Core();
    // A stored 1 shows as "0" and a stored 0 as "1".
    EXPECT_EQ(g.value(2, 1), "0");
    EXPECT_EQ(g.value(3, 1), "1");
    EXPECT_EQ(g.value(1, 2), "6.5");
    ASSERT_TRUE(page.Grid()->EditCell(3, 1, "0"));  // gypsum present
    ASSERT_TRUE(page.Grid()->EditCell(4, 2, "1"));  // gibbsite left out
    ASSERT_TRUE(page.Grid()->EditCell(5, 1, "0.0004"));
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    // This flag was not edited: it is inverted once for display and must come back as 1.
    EXPECT_EQ(m_records.masteri.chemistryFlags[0][0], 1);
    EXPECT_EQ(m_records.masteri.chemistryFlags[0][1], 1);
    EXPECT_EQ(m_records.masteri.chemistryFlags[1][2], 0);
    EXPECT_EQ(m_records.masteri.chemistryProfile[1][0], 0.0004f);
    EXPECT_EQ(m_records.masteri.ionConcentrations[1][7], exactIon);
}

TEST_F(InitialStateTest, PesticidesBeyondTheScenarioAreLockedAndNotRead)
{
    m_records.masterp.npest = 1;
    SetRecordText(m_records.masterp.pestName[0], "Atrazine");
    m_records.masteri.initialPestOnResidue[0] = 2;
    m_records.masteri.initialPestOnResidue[1] = 9;
    m_records.masteri.initialPestInSoil[1][0] = 0.5f;
    CMyPropertyPage32& page = Open(2).m_page32;
    CSpreadSheet3* residue = page.ResidueGrid();
    CSpreadSheet3* soil = page.SoilGrid();
    // One row for the names and one for each of the two horizons, so row 3 is the second horizon,
    // initialPestInSoil[1].
    EXPECT_EQ(soil->GetMaxRows(), 3);
    EXPECT_EQ(residue->Core().value(1, 1), "Atrazine");
    EXPECT_EQ(soil->Core().value(1, 3), "0.5");
    for (int col : {2, 3}) {
        EXPECT_FALSE(residue->EditCell(col, 2, "4")) << col;
        EXPECT_FALSE(soil->EditCell(col, 2, "4")) << col;
    }
    EXPECT_FALSE(soil->EditCell(1, 1, "Other")); // names are not typed here
    ASSERT_TRUE(soil->EditCell(1, 2, "0.75"));
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(m_records.masteri.initialPestInSoil[0][0], 0.75f);
    EXPECT_EQ(m_records.masteri.initialPestInSoil[1][0], 0.5f);
    // The 9 belongs to a pesticide the scenario does not have; OK leaves it in the record instead
    // of clearing it.
    EXPECT_EQ(m_records.masteri.initialPestOnResidue[1], 9.0f);
}
