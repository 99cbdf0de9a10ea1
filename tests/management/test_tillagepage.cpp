// The "Tillage" page: implements from "TillTools.qvq", the page-wide
// residue kind, depth against secondary tillage, and storing the rows.

#include "management/tillageoperations.h"
#include "management/tillagerows.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/fileops.h"

#include "practicefixture.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

using TO = CTillageOperations;

class TillagePageTest : public PracticePageTest {
protected:
    TO& OpenPage() { return Open<TO>(kTillagePage); }
};

// Entries of the shipped file by their depth.
constexpr const char* kDepth8 = "Row cultivator";     // index 1
// The names are typed here without the leading blank that the list entries carry: picking
// "Moldboard plow" selects the entry " Moldboard plow".
constexpr const char* kDepth9 = "Field cultivator";   // index 3
constexpr const char* kFirst = "Moldboard plow";      // index 0

} // namespace

// All cases run on row 1 of one open page without clearing it between them. Each choice of an
// implement must therefore overwrite what the case before left: after "8.5" was typed, choosing
// the plow has to bring the depth to 20.0. The last case chooses the same plow again and types 3,
// which moves the operation to secondary while the intensity stays 0.930.
TEST_F(TillagePageTest, ImplementSetsDepthIntensityAndOperation)
{
    struct Case {
        const char* implement;
        const char* typedDepth; // "" = none
        const char* shown;      // columns 5-7
    } cases[] = {
        {kDepth8, "", "8.0|0.250|2-Secondary Tillage"},
        {kDepth9, "", "9.0|0.250|1-Primary Tillage"},
        {kDepth8, "8.5", "8.5|0.250|1-Primary Tillage"},
        {kFirst, "", "20.0|0.930|1-Primary Tillage"},
        {kFirst, "3", "3.0|0.930|2-Secondary Tillage"},
    };
    CSpreadSheet3& g = *OpenPage().Grid();
    for (const Case& c : cases) {
        // The implement goes in before the depth, because choosing it fills the depth cell and
        // would replace a typed value.
        ASSERT_TRUE(g.EditCell(kTillImplement, 1, c.implement)) << c.implement;
        if (*c.typedDepth) {
            ASSERT_TRUE(g.EditCell(kTillDepth, 1, c.typedDepth));
        }
        EXPECT_EQ(Shown(g, 1, kTillDepth, kTillOperation), c.shown) << c.implement << " " << c.typedDepth;
    }
}

TEST_F(TillagePageTest, TheResidueKindIsOneForThePage)
{
    TO& page = OpenPage();
    CSpreadSheet3& g = *page.Grid();
    struct Step {
        int row, col;
        const char* choice;
        const char* intensity; // column 6 of the row afterwards
    } steps[] = {
        {2, kTillCrop, "0001  CORN (MAIZE)", "1.000"},
        {1, kTillCrop, "0002  SOYBEAN (SOYBEAN)", "2.000"},
        // Row 2's crop is corn, yet the soybean kind chosen in row 1 holds.
        {2, kTillImplement, kFirst, "0.960"},
        {3, kTillCrop, "0003  COTTON", "1.000"}, // neither kind: corn and other
        {3, kTillImplement, kFirst, "0.930"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(g.EditCell(s.col, s.row, s.choice)) << s.choice;
        EXPECT_EQ(g.Core().displayText(kTillIntensity, s.row), s.intensity) << s.choice;
    }
    EXPECT_EQ(page.GetResidueKind(), ResidueKind::CornAndOther);
}

TEST_F(TillagePageTest, MissingFileGivesAnEmptyListAndDamageIsNamed)
{
    ASSERT_TRUE(nivor::DeleteOneFile(m_database.file("TillTools.qvq")).ok);
    {
        TO& page = OpenPage(); // no message
        EXPECT_TRUE(page.Implements().names.empty());
        EXPECT_TRUE(page.Grid()->Core().format(kTillImplement, 1).items.empty());
    }
    m_database.write("TillTools.qvq", "3\n8 Harrow\nplow\n");
    // The prompter has to be in place before the page opens, because the message comes during
    // loading.
    ScriptedPrompter script;
    script.expectMessage(IDOK, "TillTools.qvq:3: the depth of implement 2");
    TO& page = OpenPage();
    EXPECT_EQ(page.Grid()->Core().format(kTillImplement, 1).items, std::vector<std::string>{" Harrow"});
}

TEST_F(TillagePageTest, SpecificDateAndBackAndStoringTheRows)
{
    TO& page = OpenPage();
    CSpreadSheet3& g = *page.Grid();
    ASSERT_TRUE(g.EditCell(kTillTiming, 1, "Specific Date"));
    EXPECT_EQ(g.Core().displayText(kTillOffset, 1), "01/JAN/2001");
    ASSERT_TRUE(g.EditCell(kTillTiming, 1, "Preplant"));
    // Going back to a relative timing turns the date cell into an integer cell and empties it, so
    // no part of the old date can be taken for a number of days.
    EXPECT_EQ(g.Core().format(kTillOffset, 1).kind, CellKind::Integer);
    EXPECT_EQ(g.Core().value(kTillOffset, 1), "");
    ASSERT_TRUE(g.EditCell(kTillOffset, 1, "3"));

    ASSERT_TRUE(g.EditCell(kTillCrop, 2, "0003  COTTON"));
    ASSERT_TRUE(g.EditCell(kTillTiming, 2, "Specific Date"));
    ASSERT_TRUE(g.EditCell(kTillOffset, 2, "01/FEB/2001"));
    ASSERT_TRUE(g.EditCell(kTillImplement, 2, kDepth9));
    // Typed after the implement, which would otherwise set the operation from its depth: 9 cm
    // gives 1-Primary, and the 3 typed here must replace it.
    ASSERT_TRUE(g.EditCell(kTillOperation, 2, "3-Compaction Tillage"));
    ASSERT_TRUE(g.EditCell(kTillMixing, 2, "0.35"));
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));

    // Row 1 holds just a timing and an offset, yet it is stored as a row.
    ASSERT_EQ(m_records->masterm.numtl, 2);
    EXPECT_EQ(m_records->masterm.iwtill[0], 1);
    EXPECT_EQ(m_records->masterm.itoff[0][0], 3);
    EXPECT_EQ(m_records->masterm.itpl[1], 3);
    EXPECT_EQ(m_records->masterm.iwtill[1], 5);
    // A specific date is stored as day of the year and year: 1 February is 31 + 1 = 32. For a
    // relative timing the first element holds the typed offset, as the 3 above.
    EXPECT_EQ(m_records->masterm.itoff[1][0], 32);
    EXPECT_EQ(m_records->masterm.itoff[1][1], 2001);
    // The record numbers implements from 1, so index 3 of the list is stored as 4.
    EXPECT_EQ(m_records->masterm.imp[1], 4);
    EXPECT_EQ(m_records->masterm.udepth[1], 9.0f);
    EXPECT_EQ(m_records->masterm.tndx[1], 0.25f);
    EXPECT_EQ(m_records->masterm.itl[1], 3);
    EXPECT_EQ(m_records->masterm.PManureMixCoeff[1], 0.35f);
}

TEST_F(TillagePageTest, HeaderDoubleClickSortsWholeRows)
{
    m_records->masterm.numtl = 2;
    m_records->masterm.iwtill[0] = 5;
    // Day 60 of 2003 is 1 March, as January and February of that year have 31 + 28 = 59 days.
    m_records->masterm.itoff[0][0] = 60;
    m_records->masterm.itoff[0][1] = 2003;
    m_records->masterm.imp[0] = 2;
    m_records->masterm.iwtill[1] = 1;
    m_records->masterm.itoff[1][0] = 7;
    m_records->masterm.imp[1] = 1;
    for (int i = 0; i < 2; ++i)
        m_records->masterm.itpl[i] = m_records->masterm.itl[i] = 1;
    TO& page = OpenPage();
    // Row 0 is the header, so this sorts by implement and swaps the two rows: " Moldboard plow"
    // comes before " Row cultivator".
    page.Grid()->DoubleClickCell(kTillImplement, 0);
    EXPECT_TRUE(page.IsModified());
    // The date cell moves with its row.
    EXPECT_EQ(Shown(*page.Grid(), 1, kTillTiming, kTillImplement), "Preplant|7| Moldboard plow");
    EXPECT_EQ(Shown(*page.Grid(), 2, kTillTiming, kTillImplement), "Specific Date|01/MAR/2003| Row cultivator");
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    // OK stores the rows in their sorted order, so the values set at index 0 above are now found
    // at index 1.
    EXPECT_EQ(m_records->masterm.itoff[1][0], 60);
    EXPECT_EQ(m_records->masterm.itoff[0][0], 7);
}
