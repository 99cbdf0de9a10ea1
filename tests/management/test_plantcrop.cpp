// The planting page over a management record: what Apply stores from the user's
// edits, the harvest-dependency locks, the refill on activation, and the
// engine-input section the stored plantings give.

#include "management/plantcrop.h"

#include "management/plantingrows.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/commenttemplate.h"
#include "shared/dates.h"
#include "shared/engineinputwriter.h"
#include "shared/fileio.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/workbenchdirs.h"

#include "notifycapture.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One cell entry as a user would type it. The column comes first, both count from 1 because row 0
// is the header, and dates are typed as month, day and year without separators.
struct Edit {
    int col, row;
    std::string text;
};

class PlantCropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.InitForTest());
    }

    // Goes through `EditCell`, so locks and the page's reactions apply and the order of edits
    // matters. A failed assertion leaves only this function, and the calling test goes on.
    void Type(const std::vector<Edit>& edits)
    {
        for (const Edit& e : edits)
            ASSERT_TRUE(page.Grid()->EditCell(e.col, e.row, e.text)) << e.col << "," << e.row << " " << e.text;
    }
    GridCore& Grid() { return page.Grid()->Core(); }

    TempDir m_scenario;
    std::unique_ptr<ScenarioRecords> m_records = std::make_unique<ScenarioRecords>();
    // Each crop ends with a tab, and its place in the list, counted from 1, is the number the
    // record stores: Corn is 1 and Soybean 2.
    ScenarioState m_state{
        .selectedCrops = "1000  Corn\t1001  Soybean\t", .gridDateMin = "01011990", .gridDateMax = "12312030"};
    // Must stay the last member: it is built from the ones above and is destroyed before them. It
    // follows later changes to `m_state`, which the activation test relies on.
    CPlantCrop page{*m_records, m_scenario.path(), m_state};
};

// A planting on a date with the given harvest rule.
std::vector<Edit> Planting(int row, const std::string& date, const std::string& dependency = "Growth Stage")
{
    // Column 11 decides which harvest columns are open, so callers add values for columns 12 to 15
    // after these edits.
    return {{1, row, "1000  Corn"}, {2, row, date}, {3, row, "75000"}, {11, row, dependency}};
}

} // namespace

TEST_F(PlantCropTest, ApplyStoresTheEditsAsTheRecordKeepsThem)
{
    struct Case {
        const char* name;
        // Groups are typed in order, which lets a case mix whole plantings from `Planting` with
        // single cells.
        std::vector<std::vector<Edit>> edits;
        std::function<void(const CMasterm&)> check;
    };
    const std::vector<Case> cases = {
        {"a later date entered first is stored second",
         {Planting(1, "05152002"), Planting(2, "04202001"), {{1, 2, "1001  Soybean"}}},
         [](const CMasterm& m) {
             // Row 2 was changed to Soybean and has the earlier date, so it is stored first with
             // crop number 2, and the Corn row follows with 1. The first element of `pltday` is
             // the day of the year, here 31 + 28 + 31 + 20 = 110.
             ASSERT_EQ(m.npgs, 2);
             EXPECT_EQ(m.pltday[0][0], DayOfYear(20, 4, 2001));
             EXPECT_EQ(m.pltday[0][1], 2001);
             EXPECT_EQ(m.npr[0], 2);
             EXPECT_EQ(m.pltday[1][1], 2002);
             EXPECT_EQ(m.npr[1], 1);
         }},
        {"equal planting dates are ordered by harvest date",
         {Planting(1, "04202001", "Harvest Date"), {{15, 1, "09102001"}},
          Planting(2, "04202001", "Harvest Date"), {{15, 2, "08012001"}, {3, 2, "60000"}}},
         [](const CMasterm& m) {
             ASSERT_EQ(m.npgs, 2);
             // The harvest rule is stored as 3 for a harvest date and 2 for a growth class.
             // `ihday` holds day, month and year, so 08012001 becomes 1, 8, 2001. The density of
             // 60000 shows that the rest of the row moved along with its dates.
             EXPECT_EQ(m.ihtype[0], 3);
             EXPECT_EQ(m.ihday[0][0], 1);
             EXPECT_EQ(m.ihday[0][1], 8);
             EXPECT_EQ(m.ihday[0][2], 2001);
             EXPECT_EQ(m.plden[0], 60000.0f);
             EXPECT_EQ(m.ihday[1][0], 10);
             EXPECT_EQ(m.ihday[1][1], 9);
         }},
        {"a threshold in percent is stored as a fraction",
         {Planting(1, "04202001", "Growth Class"), {{13, 1, "4"}, {14, 1, "50"}}},
         [](const CMasterm& m) {
             EXPECT_EQ(m.ihtype[0], 2);
             EXPECT_EQ(m.ihch[0], 4);
             EXPECT_FLOAT_EQ(m.hperc[0], 0.5f);
         }},
        {"growth class drops a harvest date typed before",
         {Planting(1, "04202001", "Harvest Date"), {{15, 1, "09102001"}, {11, 1, "Growth Class"}}},
         [](const CMasterm& m) {
             // Choosing Growth Class empties column 15, so the date typed earlier is stored as
             // zeros and cannot linger beside a rule that does not use it.
             EXPECT_EQ(m.ihtype[0], 2);
             EXPECT_EQ(m.ihday[0][0], 0);
             EXPECT_EQ(m.ihday[0][1], 0);
             EXPECT_EQ(m.ihday[0][2], 0);
         }},
        {"a method change marks the transplanting values not given",
         {Planting(1, "04202001"), {{7, 1, "5"}, {8, 1, "12.5"}, {10, 1, "20"}, {6, 1, "Transplant"}}},
         [](const CMasterm& m) {
             // Columns 7, 8 and 10 were filled before the method changed, yet all four fields hold
             // -99, the mark for a value not given. Values for the new method therefore have to be
             // typed after choosing it, as the golden test below does.
             EXPECT_EQ(m.plform[0], 1);
             EXPECT_EQ(m.emergenceDays[0], -99);
             EXPECT_EQ(m.transplantMaterial[0], -99.0f);
             EXPECT_EQ(m.sproutLength[0], -99.0f);
             EXPECT_EQ(m.transplantAge[0], -99);
         }},
        {"the last harvest type, depth in whole cm, the rest of the row",
         {Planting(1, "04202001"),
          {{18, 1, "Single/Above+Below Ground"}, {5, 1, "2.5"}, {4, 1, "76"}, {12, 1, "0.85"}, {16, 1, "20"},
           {17, 1, "0.9"}, {19, 1, "30"}, {20, 1, "7"}}},
         [](const CMasterm& m) {
             // A single choice in column 18 fills two fields with different numbers, 6 in `iharv`
             // and 3 in `harvestTypeIndex`.
             EXPECT_EQ(m.iharv[0], 6);
             EXPECT_EQ(m.harvestTypeIndex[0], 3);
             // The 2.5 typed in column 5 is stored as the whole number 2.
             EXPECT_EQ(m.layndx[0], 2);
             EXPECT_EQ(m.rowsp[0], 76.0f);
             EXPECT_FLOAT_EQ(m.hstage[0], 0.85f);
             EXPECT_EQ(m.stubht[0], 20.0f);
             EXPECT_FLOAT_EQ(m.hrveff[0], 0.9f);
             EXPECT_EQ(m.plantingSoilWater[0], 30);
             EXPECT_EQ(m.plantingWindow[0], 7);
         }},
        {"a wholly empty row inside the data is no planting",
         {Planting(1, "04202001"), Planting(3, "05202001")},
         [](const CMasterm& m) {
             // The planting typed in row 3 is stored at index 1, so empty rows leave no gap and a
             // grid row is not a record index.
             ASSERT_EQ(m.npgs, 2);
             EXPECT_EQ(m.pltday[1][0], DayOfYear(20, 5, 2001));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case keeps one case's plantings out of the next. It is declared
        // before the page, which refers to it and has to be destroyed first.
        auto records = std::make_unique<ScenarioRecords>();
        CPlantCrop fresh(*records, m_scenario.path(), m_state);
        ASSERT_TRUE(fresh.InitForTest());
        for (const auto& group : c.edits)
            for (const Edit& e : group)
                ASSERT_TRUE(fresh.Grid()->EditCell(e.col, e.row, e.text)) << e.col << "," << e.row << " " << e.text;
        ASSERT_TRUE(fresh.OnApply());
        c.check(records->masterm);
    }
}

// The 123 is a marker: `OnApply` writes the count but does not clear the arrays, so whatever lies
// beyond `npgs` may be stale and must not be read as a planting.
TEST_F(PlantCropTest, WithoutDataApplyStoresNoPlantingsAndKeepsTheArrays)
{
    m_records->masterm.npgs = 0;
    m_records->masterm.plden[0] = 123.0f;
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(m_records->masterm.npgs, 0);
    EXPECT_EQ(m_records->masterm.plden[0], 123.0f);
}

// Growth Stage uses column 12, Growth Class columns 13 and 14, and Harvest Date column 15.
// Switching from a date to a class therefore empties and locks 15, keeps 12 locked and opens 13
// and 14.
TEST_F(PlantCropTest, DependencyClearsAndLocksTheHarvestColumnsItDoesNotUse)
{
    Type(Planting(1, "04202001", "Harvest Date"));
    Type({{15, 1, "09102001"}});
    EXPECT_TRUE(Grid().isLocked(12, 1));
    EXPECT_FALSE(Grid().isLocked(15, 1));
    Type({{11, 1, "Growth Class"}});
    EXPECT_EQ(Grid().value(15, 1), "");
    EXPECT_EQ(Grid().value(12, 1), "");
    EXPECT_TRUE(Grid().isLocked(12, 1));
    EXPECT_TRUE(Grid().isLocked(15, 1));
    EXPECT_FALSE(Grid().isLocked(13, 1));
    EXPECT_FALSE(Grid().isLocked(14, 1));
    // The user cannot type into a locked column.
    EXPECT_FALSE(page.Grid()->EditCell(15, 1, "09102001"));

    // A dependency cell with no entry is refused with the page's message.
    Grid().setValue(11, 1, "");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Incorrect Selection of Dependency");
    // Called directly because the empty value was written to the grid's core and not typed through
    // `EditCell`.
    page.OnChangeGrid(11, 1);
    EXPECT_EQ(script.messages().at(0).caption, "NIVOR Error");
    // The refused entry does not release the locks that Growth Class set.
    EXPECT_TRUE(Grid().isLocked(15, 1));
}

TEST_F(PlantCropTest, ARowWithoutItsDatesIsRefusedAndTheRecordKept)
{
    // A count of 1 with no planting behind it, so any write by the refused applies would show in
    // the checks at the end.
    m_records->masterm.npgs = 1;
    // Some content but no date makes this an incomplete planting, unlike a wholly empty row, which
    // is skipped.
    Type({{1, 1, "1000  Corn"}, {3, 1, "75000"}});
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Row 1 needs a planting date.");
        EXPECT_FALSE(page.OnApply());
    }
    // Now the planting date is there, but the rule asks for a harvest date and column 15 is still
    // empty.
    Type(Planting(1, "04202001", "Harvest Date"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Row 1 needs a harvest date.");
        EXPECT_FALSE(page.OnApply());
    }
    EXPECT_EQ(m_records->masterm.npgs, 1);
    // The year is still 0 although the second attempt had a valid planting date: the rows are
    // checked before anything is written.
    EXPECT_EQ(m_records->masterm.pltday[0][1], 0);
}

TEST_F(PlantCropTest, ActivationRefillsTheRecordsRowsAndTheCropList)
{
    Type(Planting(1, "04202001", "Growth Class"));
    Type({{14, 1, "50"}, {1, 1, "1001  Soybean"}});
    ASSERT_TRUE(page.OnApply());
    Type({{3, 1, "1"}, {1, 2, "1000  Corn"}}); // not applied
    // Wheat now takes second place in the list. The record stored crop number 2 for Soybean, so
    // the refilled row shows Wheat: the number is kept, not the name.
    m_state.selectedCrops = "1001  Soybean\t1002  Wheat\t";
    page.OnSetActive();
    EXPECT_EQ(Grid().value(3, 1), "75000");
    // The record holds the fraction 0.5, which is turned back into a percentage for the grid.
    EXPECT_EQ(Grid().displayText(14, 1), "50.0");
    EXPECT_EQ(Grid().displayText(1, 1), "1002  Wheat"); // crop 2 of the new list
    EXPECT_EQ(Grid().displayText(11, 1), "Growth Class");
    EXPECT_TRUE(Grid().isLocked(12, 1));
    // The cell's value is the list position counted from 0, so Corn, first in the old list, is 0
    // here but would be stored as 1.
    EXPECT_EQ(Grid().value(1, 2), "0"); // beyond the record's rows the typing stays
    EXPECT_EQ(page.Grid()->GetActiveRow(), 1);
    EXPECT_EQ(page.Grid()->GetActiveCol(), 1);
}

TEST_F(PlantCropTest, HeaderDoubleClickSortsByThatColumn)
{
    Type(Planting(1, "04202001"));
    Type(Planting(2, "04202000"));
    Type({{3, 1, "1000"}, {3, 2, "2000"}});
    // Row 0 is the header. This sort brings the 2000 planting and its density of 2000 to the top,
    // so the next sort, by density, has to swap the rows again to put 1000 first.
    page.Grid()->DoubleClickCell(2, 0);
    EXPECT_EQ(Grid().value(2, 1), "04202000");
    page.Grid()->DoubleClickCell(3, 0);
    EXPECT_EQ(Grid().value(3, 1), "1000");
    EXPECT_TRUE(page.IsModified());
}

// The plantings the page stores, as the engine's input shows them.
TEST_F(PlantCropTest, StoredPlantingsGiveTheGoldenEngineSection)
{
    // The later planting is typed first, so the golden section also depends on `OnApply` sorting
    // by date.
    Type(Planting(1, "05152002", "Harvest Date"));
    Type({{15, 1, "10012002"}, {4, 1, "76"}, {5, 1, "5"}, {16, 1, "20"}, {17, 1, "0.9"}});
    Type(Planting(2, "04202001", "Growth Class"));
    // Column 6 is set before column 8, since a change of method would replace the 150 by the mark
    // for a value not given.
    Type({{13, 2, "6"}, {14, 2, "75"}, {6, 2, "Transplant"}, {8, 2, "150"}, {1, 2, "1001  Soybean"},
          {18, 2, "Single/Above Ground"}, {19, 2, "25"}, {20, 2, "10"}});
    ASSERT_TRUE(page.OnApply());

    std::string templ;
    ASSERT_TRUE(nivor::ReadFileBytes(TestDataPath("shared/engine_template.dat"), templ).ok);
    CommentTemplate tmpl(nivor::SplitLines(templ));
    auto site = std::make_unique<CMasterp>();
    site->nhor = 1;
    site->horthk[0] = 100;
    auto settings = std::make_unique<CMasters>();
    NotifyCapture layering; // the horizon is moved onto the layers
    std::string text;
    const EngineFileResult r = BuildEngineInputText(*site, m_records->masterm, *settings, tmpl, text);
    ASSERT_TRUE(r.ok) << r.message;
    // Only the text from the heading of section 27 up to that of section 28 is compared, so
    // changes to other sections do not affect this golden file.
    const std::size_t from = text.find("= section 27\n"), to = text.find("= section 28\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string section = text.substr(from, to - from);
    const std::string golden = TestDataPath("management/plantings_section27.dat");
    // The variable only has to be set, whatever its value. The test then stores the current output
    // and returns without comparing, so look through the changed golden file before keeping it.
    if (std::getenv("NIVOR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(nivor::WriteFileAtomic(golden, section).ok);
        return;
    }
    std::string expected;
    ASSERT_TRUE(nivor::ReadFileBytes(golden, expected).ok);
    EXPECT_EQ(section, expected);
}
