// The "Manure" page: source presets, the offset cell, storing in grid
// order and the pool C:N warning on Apply.

#include "management/manureapplication.h"
#include "management/manurerows.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"

#include "practicefixture.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Opens the page in its own slot through the shared practice fixture, so the tests can work with
// its grid and press the sheet's OK.
class ManurePageTest : public PracticePageTest {
protected:
    CManureApplication& OpenPage() { return Open<CManureApplication>(kManurePage); }
};

} // namespace

TEST_F(ManurePageTest, SourcePutsItsWasteRatioAndCarbonFraction)
{
    struct Case {
        const char* source;
        const char* shown; // columns 10-11
    } cases[] = {
        {"Turkey", "9.00|0.400"},
        {"Horse/Bedding", "24.00|0.400"},
        {"Bedding/Litter/Other", "0.00|0.400"},
    };
    CSpreadSheet3& g = *OpenPage().Grid();
    for (const Case& c : cases) {
        // Neither 33 nor 0.9 belongs to a preset tried here, so the expected text can only come
        // from choosing the source. The ratio of 0.00 must replace the 33 as well.
        ASSERT_TRUE(g.EditCell(kManWasteCN, 1, "33"));
        ASSERT_TRUE(g.EditCell(kManCarbonFraction, 1, "0.9"));
        ASSERT_TRUE(g.EditCell(kManSource, 1, c.source)) << c.source;
        EXPECT_EQ(Shown(g, 1, kManWasteCN, kManCarbonFraction), c.shown) << c.source;
    }
}

// The cases build on each other: the 10 typed first survives Layby, gives way to a date under
// Specific Date, and that date is cleared under Preplant. Reordering them changes the expected
// texts.
TEST_F(ManurePageTest, TimingMakesTheOffsetADateOrADayCount)
{
    CSpreadSheet3& g = *OpenPage().Grid();
    ASSERT_TRUE(g.EditCell(kManTiming, 1, "Postemergence"));
    ASSERT_TRUE(g.EditCell(kManOffset, 1, "10"));
    struct Case {
        const char* timing;
        CellKind kind;
        const char* shown;
    } cases[] = {
        {"Layby", CellKind::Integer, "10"},                 // a day count stays
        {"Specific Date", CellKind::Date, "01/JAN/2001"},    // the weather's first date
        {"Preplant", CellKind::Integer, ""},                // a date is no day count
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(g.EditCell(kManTiming, 1, c.timing)) << c.timing;
        // The kind is checked besides the text, because an empty cell does not show whether it
        // would take a date or a number.
        EXPECT_EQ(g.Core().format(kManOffset, 1).kind, c.kind) << c.timing;
        EXPECT_EQ(g.Core().displayText(kManOffset, 1), c.shown) << c.timing;
    }
}

TEST_F(ManurePageTest, ApplyStoresRowsInGridOrderAndLowersTheFastPool)
{
    // The slow pool is 12 and the fast one 10, so the fast pool is the lower and the one a manure
    // ratio can change.
    m_records->masterp.cn[0] = 12;
    m_records->masterp.cn[1] = 10;
    CSpreadSheet3& g = *OpenPage().Grid();
    // Row 1: a specific date typed in the grid's display form.
    ASSERT_TRUE(g.EditCell(kManCrop, 1, "0002  SOYBEAN (SOYBEAN)"));
    ASSERT_TRUE(g.EditCell(kManSource, 1, "Swine"));
    ASSERT_TRUE(g.EditCell(kManTiming, 1, "Specific Date"));
    ASSERT_TRUE(g.EditCell(kManOffset, 1, "15/MAR/2001"));
    ASSERT_TRUE(g.EditCell(kManMethod, 1, "Injected"));
    ASSERT_TRUE(g.EditCell(kManWaste, 1, "1000"));
    // Typed after the source, since choosing a source writes its own ratio into this cell. The 8
    // is below the fast pool's 10 and becomes its new value.
    ASSERT_TRUE(g.EditCell(kManWasteCN, 1, "8"));
    ASSERT_TRUE(g.EditCell(kManDecay, 1, "25% to fast pool"));
    // Row 3 (row 2 left empty): bedding alone, whose waste C:N of 0 is no ratio.
    ASSERT_TRUE(g.EditCell(kManSource, 3, "Bedding/Litter/Other"));
    ASSERT_TRUE(g.EditCell(kManWaste, 3, "500"));
    ASSERT_TRUE(g.EditCell(kManBedding, 3, "200"));
    ASSERT_TRUE(g.EditCell(kManTiming, 3, "Layby"));
    ASSERT_TRUE(g.EditCell(kManOffset, 3, "5"));
    // Row 4: C:N 2 with no waste applied takes no part.
    ASSERT_TRUE(g.EditCell(kManWasteCN, 4, "2"));

    ScriptedPrompter script;
    // The expected answer has to be in place before OK, which raises the message while the pages
    // are applied.
    script.expectMessage(IDOK, "Manure CN values less than Fast Pool CN\n Fast Pool CN Changed to:  8.00");
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].caption, "NIVOR2");
    EXPECT_EQ(script.messages()[0].style, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(m_records->masterp.cn[0], 12.0f);
    EXPECT_EQ(m_records->masterp.cn[1], 8.0f);

    // Grid rows 1, 3 and 4 are stored at 0, 1 and 2: the empty row 2 leaves no gap, and row 4 is
    // kept although only its ratio was typed.
    ASSERT_EQ(m_records->masterm.nappm, 3);
    EXPECT_EQ(m_records->masterm.impl[0], 2);
    EXPECT_EQ(m_records->masterm.imtype[0], 6);
    EXPECT_EQ(m_records->masterm.iwmanr[0], 5);
    // For a specific date the pair holds day of year and year: 15 March 2001 is 31 + 28 + 15 = 74.
    EXPECT_EQ(m_records->masterm.imoff[0][0], 74);
    EXPECT_EQ(m_records->masterm.imoff[0][1], 2001);
    EXPECT_EQ(m_records->masterm.immeth[0], 3);
    EXPECT_EQ(m_records->masterm.amow[0], 1000.0f);
    EXPECT_EQ(m_records->masterm.cnmanr[0], 8.0f);
    // The fraction was never typed; it comes from the Swine preset.
    EXPECT_EQ(m_records->masterm.fcmanr[0], 0.4f);
    EXPECT_EQ(m_records->masterm.Mandecomp[0], 3);
    EXPECT_EQ(m_records->masterm.imtype[1], 15);
    EXPECT_EQ(m_records->masterm.cnmanr[1], 0.0f);
    EXPECT_EQ(m_records->masterm.ambed[1], 200.0f);
    EXPECT_EQ(m_records->masterm.iwmanr[1], 4);
    // Under Layby the first half of the pair is the plain day count.
    EXPECT_EQ(m_records->masterm.imoff[1][0], 5);
    EXPECT_EQ(m_records->masterm.cnmanr[2], 2.0f);
    EXPECT_EQ(m_records->masterm.amow[2], 0.0f);
}

// Opening the page and pressing OK without an edit must give back the same record, which tests the
// way into the grid and the way out together.
TEST_F(ManurePageTest, StoredApplicationsShowAndStoreAgainUnchanged)
{
    m_records->masterp.cn[0] = 12;
    m_records->masterp.cn[1] = 10;
    m_records->masterm.nappm = 2;
    // The ten values all differ, so two swapped columns would show. The ratios 30 and 16 lie above
    // both pools, which is why OK lowers nothing.
    const float values[10] = {5, 1000, 200, 30, 16, 0.4f, 12.5f, 1.25f, 2.5f, 80};
    for (int i = 0; i < 2; ++i) {
        m_records->masterm.impl[i] = 3;
        m_records->masterm.imtype[i] = 4;
        m_records->masterm.immeth[i] = 2;
        m_records->masterm.Mandecomp[i] = 6;
        CMasterm& m = m_records->masterm;
        float* fields[10] = {m.amnh4,  m.amow,   m.ambed,    m.cnbed,      m.cnmanr,
                             m.fcmanr, m.Mantpper, m.Manweipper, m.Manweopper, m.Manwcper};
        for (int k = 0; k < 10; ++k)
            fields[k][i] = values[k];
    }
    m_records->masterm.iwmanr[0] = 5;
    m_records->masterm.imoff[0][0] = 32; // 1 February 2001
    m_records->masterm.imoff[0][1] = 2001;
    m_records->masterm.iwmanr[1] = 2;
    m_records->masterm.imoff[1][0] = 14;
    m_records->masterm.imoff[1][1] = 1999; // kept: the year half of a day offset is not the grid's
    // Copied before the page opens, so a change made by merely showing the rows would be caught
    // too.
    auto before = std::make_unique<CMasterm>(m_records->masterm);

    CSpreadSheet3& g = *OpenPage().Grid();
    EXPECT_EQ(Shown(g, 1, kManCrop, kManMethod), "0003  COTTON|Dairy Cattle|Specific Date|01/FEB/2001|Incorporated Broadcast");
    EXPECT_EQ(Shown(g, 2, kManTiming, kManOffset), "Preemergence|14");
    EXPECT_EQ(Shown(g, 2, kManDecay, kManDecay), "100% to fast pool");
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK)); // no pool changes: no message
    // Comparing the whole record also covers the fields this page does not show and the entries
    // beyond the two applications.
    EXPECT_EQ(std::memcmp(before.get(), &m_records->masterm, sizeof m_records->masterm), 0);
}
