/*
 * Pins down how GridCore stores, shows, checks, sorts, moves and saves cells, by filling grids and
 * reading them back. Values enter by two roads: code (setValue, setRowValues, viewRows) ignores
 * limits and locks, while edits and pastes are checked and may be refused. Blocks are given as
 * {first column, first row, last column, last row}, and -1 leaves that side open, so {1, -1, 1,
 * -1} is the whole of column 1. Where two ways of filling must agree, the tests compare the grids'
 * file texts.
 */
#include "platform/gridcore/gridcore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One value given by code: `stored` is what value() returns afterwards, `shown` is what
// displayText() makes of it. The two differ on purpose, since rounding and date forms belong to
// the display and leave the kept text alone.
struct NormCase {
    const char* what;
    CellFormat format;
    const char* input;
    const char* stored;
    const char* shown;
};

TEST(GridCore, ValuesFromCodeAreKeptAsGivenAndShownByTheirType)
{
    // Number cells keep the text and round only for show: 88.125 is an exact tie and shows as
    // 88.12. Combos store the entry's index, so "Loam" matches "loam" whatever its case and is
    // kept as "1". Dates are kept as month, day, year in eight digits, so " 1 51990" becomes
    // "01051990". A text the type cannot read at all, such as "abc" in a number cell, is stored as
    // empty.
    const NormCase cases[] = {
        {"whole number given as 2.", CellFormat::IntegerNoLimits(), "2.", "2.", "2"},
        {"whole number shown rounded", CellFormat::IntegerNoLimits(), " 12.6 ", " 12.6 ", "13"},
        {"%.8G into 3 decimals", CellFormat::Float(3, 0, 1), "0.35", "0.35", "0.350"},
        {"more places than shown", CellFormat::FloatNoLimits(2), "88.125", "88.125", "88.12"},
        {"point without places", CellFormat::FloatNoLimits(2), "1200.", "1200.", "1200.00"},
        {"exponent form", CellFormat::FloatNoLimits(6), "1.5E-05", "1.5E-05", "0.000015"},
        {"negative zero", CellFormat::FloatNoLimits(2), "-0", "-0", "0.00"},
        {"negative zero shown", CellFormat::FloatNoLimits(2), "-0.001", "-0.001", "0.00"},
        {"letters in a number cell", CellFormat::FloatNoLimits(2), "abc", "", ""},
        {"range not checked from code", CellFormat::Integer(0, 10), "99", "99", "99"},
        {"combo index", CellFormat::Combo("sand\tloam\tclay\t"), "2", "2", "clay"},
        {"combo entry text", CellFormat::Combo("sand\tloam\tclay\t"), "Loam", "1", "loam"},
        {"combo unknown", CellFormat::Combo("sand\tloam\t"), "rock", "", ""},
        {"date %2i%2i%4i", CellFormat::Date("", ""), " 1 51990", "01051990", "05/JAN/1990"},
        {"date display form", CellFormat::Date("", ""), "05/jan/1990", "01051990", "05/JAN/1990"},
        {"date DD/MM/YYYY", CellFormat::Date("", "", DateForm::DayMonthYear), "31/12/2000", "12312000",
         "31/12/2000"},
        {"date m/d typed blank padded", CellFormat::Date("", "", DateForm::MonthDayYear), " 1/ 5/1990", "01051990",
         "01/05/1990"},
        {"no 31 February", CellFormat::Date("", ""), "02312000", "", ""},
        {"leap day 2000", CellFormat::Date("", ""), "02292000", "02292000", "29/FEB/2000"},
        {"no leap day 1900", CellFormat::Date("", ""), "02291900", "", ""},
        {"check box", CellFormat::Check(), "5", "1", "1"},
        {"text keeps blanks, tab to blank", CellFormat::Text(), " a\tb ", " a b ", " a b "},
        {"text longer than an edit may be", CellFormat::Text(3), "abcdef", "abcdef", "abcdef"},
        {"button shows caption", CellFormat::Button("Edit"), "0", "0", "Edit"},
        // A float's "%.8G" text in a text cell shows six digits, as a field does.
        {"float noise shown with six digits", CellFormat::Text(), "0.69999999", "0.69999999", "0.7"},
        {"six digits of 33.333336", CellFormat::Text(), "33.333336", "33.333336", "33.3333"},
        {"six digits of 656.79999", CellFormat::Static(), "656.79999", "656.79999", "656.8"},
        {"six digits of 8699.9997", CellFormat::Text(), "8699.9997", "8699.9997", "8700"},
        {"six digits of 0.089000002", CellFormat::Text(), "0.089000002", "0.089000002", "0.089"},
        {"six digits or fewer as given", CellFormat::Text(), "1200.50", "1200.50", "1200.50"},
        {"fixed places are no noise", CellFormat::Text(), "366.0000", "366.0000", "366.0000"},
        {"no exponent for six digits", CellFormat::Text(), "12345678.9", "12345678.9", "12345678.9"},
        {"whole numbers and words as given", CellFormat::Text(), "19900105", "19900105", "19900105"},
        {"a version is no number", CellFormat::Text(), "1.2.3456789", "1.2.3456789", "1.2.3456789"},
    };
    for (const auto& c : cases) {
        // A fresh grid for each case, so neither a format nor a value of the case before can leak
        // into this one.
        GridCore g(1, 5);
        g.setFormat({1, -1, 1, -1}, c.format);
        g.setValue(1, 2, c.input);
        EXPECT_EQ(g.value(1, 2), c.stored) << c.what;
        EXPECT_EQ(g.displayText(1, 2), c.shown) << c.what;
        // The same through the row path the long fills take.
        GridCore rows(1, 5);
        rows.setFormat({1, -1, 1, -1}, c.format);
        rows.setRowValues(2, {c.input});
        EXPECT_EQ(rows.value(1, 2), c.stored) << c.what;
    }
}

TEST(GridCore, AKeptValueChangesOnlyByTheUsersEdit)
{
    GridCore g(2, 5);
    g.setFormat({1, -1, 1, -1}, CellFormat::Float(2, -50, 100));
    g.setFormat({2, -1, 2, -1}, CellFormat::Text());
    // Given by code, so both texts stay whole although column 1 shows two places only. Everything
    // below tells this kept value apart from the shown one.
    g.setRowValues(1, {"88.125", "0.69999999"});
    // Copying and the tab text give what is shown; a grid file keeps the value.
    EXPECT_EQ(g.copyText({1, 1, 2, 1}), "88.12\t0.7\r\n");
    EXPECT_EQ(g.tabText(), "88.12\t0.7\n");
    GridCore again;
    // The file carries "88.125", not the shown "88.12", so saving and loading again loses no
    // digits.
    ASSERT_TRUE(again.loadGridFileText(g.gridFileText(false), "g").ok);
    EXPECT_EQ(again.value(1, 1), "88.125");
    // A type set again keeps what it still reads.
    g.setFormat({1, -1, 1, -1}, CellFormat::Float(1, -50, 100));
    // A new format changes how the kept text is shown and does not rewrite it. Were it rewritten,
    // going to one place and back to two would turn 88.125 into 88.10.
    EXPECT_EQ(g.value(1, 1), "88.125");
    EXPECT_EQ(g.displayText(1, 1), "88.1");
    // The user's edit is checked and stored as the type makes it.
    EXPECT_FALSE(g.commitEdit(1, 1, "101"));
    EXPECT_EQ(g.value(1, 1), "88.125");
    // From here the extra digits are gone: an edit stores the rounded text, 12.345 at one place
    // becoming "12.3", where setValue would have kept all of it.
    EXPECT_TRUE(g.commitEdit(1, 1, "12.345"));
    EXPECT_EQ(g.value(1, 1), "12.3");
    // A paste is the user's too.
    EXPECT_EQ(g.pasteText(1, 2, "7.77\r\n").refused, 0);
    EXPECT_EQ(g.value(1, 2), "7.8");
}

// One text typed by the user. The cell starts empty, so `stored` is "" for a refused text: a
// refusal leaves the cell as it was.
struct EditCase {
    CellFormat format;
    const char* input;
    bool accepted;
    const char* stored;
};

TEST(GridCore, EditsRefuseTextsOutsideTypeAndLimits)
{
    // The limits are applied to the rounded number: 60.004 lies above 60 but rounds to 60.00 and
    // passes, while 60.01 stays above and is refused. Leading zeros do not count towards the eight
    // integer digits, so "0012345678.1" passes. A combo takes the text of an entry here and not
    // its index: "b" is stored as "1", but "2" is refused, although setValue takes it as an index.
    const EditCase cases[] = {
        {CellFormat::Integer(0, 366), "366", true, "366"},
        {CellFormat::Integer(0, 366), "367", false, ""},
        {CellFormat::Integer(0, 366), "-1", false, ""},
        {CellFormat::Integer(0, 366), "2.5", false, ""},
        {CellFormat::Integer(0, 366), "12a", false, ""},
        {CellFormat::Integer(0, 366), "", true, ""},
        {CellFormat::Float(2, -50, 60), "-12.5", true, "-12.50"},
        {CellFormat::Float(2, -50, 60), "12.345", true, "12.35"}, // pasted extra places round
        {CellFormat::Float(2, -50, 60), "60.004", true, "60.00"},
        {CellFormat::Float(2, -50, 60), "60.01", false, ""},
        {CellFormat::Float(2, -50, 60), "1,000", false, ""},
        {CellFormat::Float(2, -50, 60), "1e3", false, ""},
        {CellFormat::FloatNoLimits(2), "123456789", false, ""}, // 8 integer digits at most
        {CellFormat::FloatNoLimits(2), "-12345678.5", true, "-12345678.50"},
        {CellFormat::FloatNoLimits(2), ".5", true, "0.50"},
        {CellFormat::FloatNoLimits(2), "+5", true, "5.00"},
        {CellFormat::FloatNoLimits(2), "5.", true, "5.00"},
        {CellFormat::FloatNoLimits(2), "-0", true, "0.00"}, // no "-0.00"
        {CellFormat::FloatNoLimits(2), "-.00", true, "0.00"},
        {CellFormat::FloatNoLimits(2), "0012345678.1", true, "12345678.10"},
        {CellFormat::FloatNoLimits(2), "-", false, ""},
        {CellFormat::FloatNoLimits(2), ".", false, ""},
        {CellFormat::FloatNoLimits(2), "1.2.3", false, ""},
        {CellFormat::FloatNoLimits(0), "7.", true, "7"},
        {CellFormat::FloatNoLimits(0), "7.5", true, "8"},
        {CellFormat::FloatNoLimits(9), "12345678.1", true, "12345678.100000000"},
        {CellFormat::Float(2, -50, 60), "60.00", true, "60.00"},
        // Limits that are no exact binary fractions hold at their own decimal.
        {CellFormat::Float(1, 0.1, 0.3), "0.3", true, "0.3"},
        {CellFormat::Float(1, 0.1, 0.3), ".1", true, "0.1"},
        {CellFormat::Float(2, -0.3, 0), "-0.30", true, "-0.30"},
        {CellFormat::Float(2, -0.3, 0), "-0.31", false, ""},
        {CellFormat::Float(3, 0, 1234.567), "1234.567", true, "1234.567"},
        {CellFormat::Float(2, -50, 60), "-50.1", false, ""},
        {CellFormat::Combo("a\tb\t"), "b", true, "1"},
        {CellFormat::Combo("a\tb\t"), "2", false, ""},
        {CellFormat::Date("01011900", "12312200", DateForm::DayMonthYear), "01/01/1900", true, "01011900"},
        {CellFormat::Date("01011900", "12312200", DateForm::DayMonthYear), "31/12/1899", false, ""},
        {CellFormat::Date("01011900", "12312200", DateForm::DayMonthYear), "32/01/1990", false, ""},
        {CellFormat::Date("01011900", "12312200", DateForm::DayMonthYear), "1/1/90", false, ""},
        {CellFormat::Check(), "1", true, "1"},
        {CellFormat::Check(), "yes", false, ""},
        {CellFormat::Text(5), "12345", true, "12345"},
        {CellFormat::Text(5), "123456", false, ""},
        {CellFormat::Static(), "x", false, ""},
        {CellFormat::Button("Go"), "x", false, ""},
    };
    for (const auto& c : cases) {
        GridCore g(1, 3);
        g.setFormat({1, -1, 1, -1}, c.format);
        std::string why;
        // The reason is written only on refusal. The check on why.empty() below holds both halves:
        // a refused edit says why, and an accepted one leaves the string untouched.
        EXPECT_EQ(g.commitEdit(1, 1, c.input, &why), c.accepted) << c.input;
        EXPECT_EQ(g.value(1, 1), c.stored) << c.input;
        EXPECT_EQ(why.empty(), c.accepted) << c.input;
    }
}

TEST(GridCore, LocksRefuseEditsButNotCode)
{
    GridCore g(3, 10);
    g.setLock({2, -1, 2, -1}, true);      // whole column
    g.setLock({3, 4, 3, 4}, true);        // one cell
    g.setLock({2, 5, 2, 5}, false);       // unlocked inside a locked column
    // Column 2 is locked as a whole, yet its row 5 takes an edit below: a cell's own setting
    // overrides its column's. Column 3 is the reverse, open but for row 4.
    EXPECT_FALSE(g.commitEdit(2, 1, "x"));
    EXPECT_FALSE(g.commitEdit(3, 4, "x"));
    EXPECT_TRUE(g.commitEdit(2, 5, "x"));
    EXPECT_TRUE(g.commitEdit(3, 5, "x"));
    g.setValue(2, 1, "code");
    EXPECT_EQ(g.value(2, 1), "code");
}

TEST(GridCore, ColoursPerCellBlockAndColumn)
{
    // Two million rows, so that a colour on one cell near the end is tried at full length together
    // with a colour for a whole column.
    GridCore g(9, 2000000);
    g.setBackColor({1, -1, 1, -1}, 0xFFFF80);
    g.setBackColor({9, 7, 9, 7}, 0x808080);
    g.setBackColor({3, 1999999, 3, 1999999}, 255);
    EXPECT_EQ(g.backColor(1, 123456), 0xFFFF80u);
    EXPECT_EQ(g.backColor(9, 7), 0x808080u);
    EXPECT_EQ(g.backColor(3, 1999999), 255u);
    EXPECT_EQ(g.backColor(2, 7), kWhite);
    // Back to the column's own colour: the cell is plain again.
    g.setBackColor({3, 1999999, 3, 1999999}, kWhite);
    EXPECT_EQ(g.backColor(3, 1999999), kWhite);
    // Colours are no data: a grid that has only been coloured still counts as empty, so it copies
    // and exports nothing.
    EXPECT_EQ(g.dataRowCount(), 0);
}

TEST(GridCore, PerCellSettingsMoveWithTheirRows)
{
    // Column 1 holds the numbers 1 to 6, so that after each move a value tells which row it came
    // from. Rows 2 to 4 are then marked red, and cell (2, 3) gets both a lock and a format of its
    // own.
    GridCore g(2, 100);
    for (int r = 1; r <= 6; ++r)
        g.setRowValues(r, {std::to_string(r)});
    g.setBackColor({1, 2, 1, 4}, 255);
    g.setLock({2, 3, 2, 3}, true);
    g.setFormat({2, 3, 2, 3}, CellFormat::IntegerNoLimits());
    // Draws the colours of column 1, rows 1 to 8, as a string with one character per row; before
    // the first insert it would read ".RRR....".
    auto red = [&g]() {
        std::string s;
        for (int r = 1; r <= 8; ++r)
            s += g.backColor(1, r) == 255 ? 'R' : '.';
        return s;
    };
    // Two plain rows go in before row 3. The red row 2 stays, the red rows 3 and 4 move to 5 and
    // 6, and the lock and format of (2, 3) arrive at (2, 5).
    g.insertRows(3, 2);
    EXPECT_EQ(red(), ".R..RR..");
    EXPECT_TRUE(g.isLocked(2, 5));
    EXPECT_FALSE(g.isLocked(2, 3));
    EXPECT_EQ(g.format(2, 5).kind, CellKind::Integer);
    // Removes rows 1 and 2, so the red rows 5 and 6 come up to 3 and 4. They hold "3" and "4";
    // above them are now the two empty rows left by the insert.
    g.deleteRows(1, 2);
    EXPECT_EQ(red(), "..RR....");
    EXPECT_TRUE(g.isLocked(2, 3));
    // Whole-row sort: the marks follow their values ("3" and "4" go last).
    g.setFormat({1, -1, 1, -1}, CellFormat::IntegerNoLimits());
    // Descending, with the empty rows last, gives 6, 5, 4, 3. The red pair lands on rows 3 and 4
    // again but has changed places, which only the lock shows: it belonged to "3" and is now in
    // row 4.
    g.sort({-1, -1, -1, -1}, {1, false});
    EXPECT_EQ(g.value(1, 1), "6");
    EXPECT_EQ(red(), "..RR....");
    EXPECT_EQ(g.value(1, 3), "4");
    EXPECT_TRUE(g.isLocked(2, 4));
    EXPECT_EQ(g.value(1, 4), "3");
}

TEST(GridCore, MarkingEveryRowOfAColumnKeepsOneRun)
{
    GridCore g(9, 2000000);
    // The rows are set one at a time, as a fill loop does. Neighbouring rows with equal settings
    // must merge into one run; otherwise the grid would hold 200000 entries for each column.
    for (int r = 1; r <= 200000; ++r) {
        g.setBackColor({9, r, 9, r}, 0x808080);
        g.setFormat({1, r, 1, r}, CellFormat::Date("", ""));
    }
    const std::string file = g.gridFileText(false);
    // A run line gives column, first row and colour, and holds until the next run. 8421504 is
    // 0x808080 in decimal, and -1 from row 200001 on hands back to the column's own colour.
    EXPECT_NE(file.find("colorrun\t9\t1\t8421504\ncolorrun\t9\t200001\t-1\n"), std::string::npos);
    size_t formatRuns = 0;
    // Stepping one character past each hit makes the next search start behind it; without the step
    // it would find the same place for ever.
    for (size_t at = 0; (at = file.find("formatrun", at)) != std::string::npos; ++at)
        ++formatRuns;
    // Two lines for one marked stretch: one where the date format starts and one where it ends.
    EXPECT_EQ(formatRuns, 2u);
    EXPECT_EQ(g.dataRowCount(), 0);
}

TEST(GridCore, FormulaRecalculates)
{
    GridCore g(5, 10);
    g.setFormat({3, -1, 4, -1}, CellFormat::Float(3, 0, 5));
    g.setFormat({5, -1, 5, -1}, CellFormat::Float(6, 0, 1));
    // Letters name columns and # stands for the row being worked out, so row 1 gets 1 - D1/C1.
    // With 1.50 and 2.65 that is 1 - 0.566038, stored to the format's six places as "0.433962".
    g.setFormula(5, "1-D#/C#");
    g.setValue(3, 1, "2.65");
    g.setValue(4, 1, "1.50");
    EXPECT_EQ(g.value(5, 1), "0.433962");
    // Setting a formula locks its column against edits, since a typed value would be overwritten
    // at the next calculation.
    EXPECT_TRUE(g.isLocked(5, 1));
    EXPECT_FALSE(g.commitEdit(5, 1, "0.5"));
    // An accepted edit recalculates its row at once: 1 - 1.325/2.65 is 0.5, with no call to
    // recalc().
    EXPECT_TRUE(g.commitEdit(4, 1, "1.325"));
    EXPECT_EQ(g.value(5, 1), "0.500000");
    // Empty and zero inputs give an empty result, not a number.
    g.setValue(3, 2, "0");
    g.setValue(4, 2, "1");
    // C2 is zero, so the division has no result and the cell stays empty; it does not show an
    // infinity.
    EXPECT_EQ(g.value(5, 2), "");
    g.setValue(4, 1, "");
    g.recalc();
    EXPECT_EQ(g.value(5, 1), "");
    // Letters count from A = 1 in base 26: AA is 1 * 26 + 1.
    EXPECT_EQ(ColumnFromLetters("AA"), 27);
}

TEST(GridCore, CountsAreLastRowAndColumnHoldingData)
{
    GridCore g(10, 100);
    EXPECT_EQ(g.dataRowCount(), 0);
    // Column 2, row 3 sets the last row, and the next line sets the last column. The two counts
    // come from different cells, so each has to be worked out by itself.
    g.setValue(2, 3, "a");
    g.setValue(7, 1, "b");
    EXPECT_EQ(g.dataRowCount(), 3);
    EXPECT_EQ(g.dataColCount(), 7);
    // Emptying the last row's only value makes the count fall back to row 1, past row 2, which
    // never held anything.
    g.setValue(2, 3, "");
    EXPECT_EQ(g.dataRowCount(), 1);
    // Cutting the grid to five columns drops the value in column 7, and nothing is left to count.
    g.setMaxCols(5);
    EXPECT_EQ(g.dataColCount(), 0);
}

std::string RowCells(const GridCore& g, int row)
{
    // Goes over all columns up to the maximum and not just the filled ones, so an empty row of six
    // columns reads as five bars and a value in the wrong column shows at once.
    std::string s;
    for (int c = 1; c <= g.maxCols(); ++c)
        s += (c > 1 ? "|" : "") + g.value(c, row);
    return s;
}

TEST(GridCore, CellEditsInARowKeepItsOtherCells)
{
    // Far longer than its neighbours: putting it in and then replacing it by "b" makes the middle
    // of the row grow and shrink while "a" and "c" must stay whole.
    const std::string longText(40, 'b');
    // The steps build on each other in one row of one grid, so their order matters: each `row` is
    // the state after all steps up to that one.
    const struct {
        int col;
        std::string value;
        std::string row;
        int dataCols;
    } steps[] = {
        {3, "c", "||c|||", 3}, // beyond the row's end: empty cells before it
        {1, "a", "a||c|||", 3},
        {2, longText, "a|" + longText + "|c|||", 3},
        {2, "b", "a|b|c|||", 3},
        {6, "f", "a|b|c|||f", 6},
        {2, "", "a||c|||f", 6},
        {6, "", "a||c|||", 3}, // the last cell emptied: the row ends at the last value
        {3, "", "a|||||", 1},
        {1, "", "|||||", 0},
    };
    GridCore g(6, 10);
    for (const auto& step : steps) {
        g.setValue(step.col, 4, step.value);
        EXPECT_EQ(RowCells(g, 4), step.row) << "after column " << step.col << " = \"" << step.value << "\"";
        EXPECT_EQ(g.dataColCount(), step.dataCols) << "after column " << step.col;
    }
    EXPECT_EQ(g.dataRowCount(), 0);
}

TEST(GridCore, CellByCellFillStoresWhatTheRowPathStores)
{
    // Chosen for what changes on the way in: blank-padded and slashed dates, an exponent, a tab
    // inside a text, empty cells, and a row with nothing in it that must not upset the count.
    const std::vector<std::vector<std::string>> rows = {
        {"01011990", "-1.5", "12", "abc"},
        {" 2 11990", "3.25", "", "x\ty"},
        {"", "", "", ""},
        {"31/12/1999", "1e1", "7.", ""},
    };
    // Formats go in before the values, because a value from code is read by the format its cell
    // has at that moment: " 2 11990" becomes "02011990" only in a date column.
    auto design = [](GridCore& g) {
        g.setFormat({1, -1, 1, -1}, CellFormat::Date("", ""));
        g.setFormat({2, -1, 2, -1}, CellFormat::FloatNoLimits(2));
        g.setFormat({3, -1, 3, -1}, CellFormat::IntegerNoLimits());
    };
    GridCore byRow(4, 10), byCell(4, 10);
    design(byRow);
    design(byCell);
    for (size_t r = 0; r < rows.size(); ++r) {
        byRow.setRowValues(int(r) + 1, rows[r]);
        for (size_t c = 0; c < rows[r].size(); ++c)
            byCell.setValue(int(c) + 1, int(r) + 1, rows[r][c]);
    }
    // The true asks for the data alone, without formats. Comparing the file texts covers every
    // stored cell in one check.
    EXPECT_EQ(byCell.gridFileText(true), byRow.gridFileText(true));
    EXPECT_EQ(byCell.dataRowCount(), 4);
    EXPECT_EQ(byCell.dataColCount(), 4);
}

// A block of rows viewed at once stores what setRowValues stores row by
// row, keeps the cells beyond the given ones in rows that held values,
// makes no row beyond the maximum, and tells an observer once.
TEST(GridCore, BlockFillStoresWhatTheRowPathStores)
{
    // Counts only the notices of changed cells. The other notices are overridden to do nothing.
    struct Counter : GridObserver {
        int cells = 0;
        void gridCellsChanged(int, int, int, int) override { ++cells; }
        void gridRowsInserted(int, int) override {}
        void gridRowsRemoved(int, int) override {}
        void gridReset() override {}
    };
    // The vector is reused from row to row, so each branch has to set it completely. For i = 1 it
    // gives "01011990", "1.25", "1" and a text; i = 3 gives three empty cells; i = 5 is cut to its
    // first two.
    auto values = [](int i, std::vector<std::string>& v) {
        // Every 7th row empty, every 5th shorter; dates, numbers and texts.
        if (i % 7 == 3) {
            v.assign(3, "");
            return;
        }
        v = {i % 2 ? "01011990" : " 2 11990", std::to_string(i) + ".25", std::to_string(i), "t\t" + std::to_string(i)};
        if (i % 5 == 0)
            v.resize(2);
    };
    for (const bool formula : {false, true}) {
        // Ten rows more than the grid may have. Both ways must drop them without growing the grid.
        const int rows = 30000, maxRows = 29990;
        GridCore byRow(5, maxRows), block(5, maxRows);
        for (GridCore* g : {&byRow, &block}) {
            g->setFormat({1, -1, 1, -1}, CellFormat::Date("", ""));
            g->setFormat({2, -1, 2, -1}, CellFormat::FloatNoLimits(2));
            g->setFormat({3, -1, 3, -1}, CellFormat::IntegerNoLimits());
            if (formula)
                g->setFormula(5, "B#*2");
            // Rows holding values already: their fifth cells stay.
            for (int r : {1, 4000, 20001})
                g->setRowValues(r, {"", "", "", "", "old"});
        }
        std::vector<std::string> v;
        for (int i = 0; i < rows; ++i) {
            values(i, v);
            byRow.setRowValues(i + 1, v);
        }
        Counter told;
        // Attached only after the formats and the "old" rows are in place, so the count covers
        // viewRows alone.
        block.setObserver(&told);
        const uint64_t before = block.generation();
        block.viewRows(1, rows, values);
        EXPECT_EQ(block.gridFileText(true), byRow.gridFileText(true)) << formula;
        EXPECT_EQ(block.dataRowCount(), byRow.dataRowCount());
        EXPECT_EQ(block.dataColCount(), byRow.dataColCount());
        // Row 4000 is made from i = 3999, so B holds 3999.25 and the formula doubles it to 7998.5.
        // Without a formula the given values end at column 4 and the earlier "old" stays in column
        // 5.
        EXPECT_EQ(block.value(5, 4000), formula ? "7998.5" : "old");
        EXPECT_GT(block.generation(), before);
        if (!formula) {
            EXPECT_EQ(told.cells, 1 + 3); // the block, and the three rows that held values
        }
    }
}

// The same rows set one by one, as setRowValues keeps them.
void SetRows(GridCore& g, int firstRow, int count, const GridCore::RowMaker& make)
{
    // One vector serves all rows, so `make` must overwrite what the row before left in it. Row
    // firstRow + i is made from index i, counted from 0.
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) {
        make(i, v);
        g.setRowValues(firstRow + i, v);
    }
}

// Rows a grid views (made from their source when read) read, change,
// count and save exactly as the same rows set one by one, whatever is done
// to them; a row keeps telling which made row it came from.
TEST(GridCore, ViewedRowsBehaveAsRowsSetOneByOne)
{
    // Six values for a grid of five columns. The sixth must be treated alike by both ways of
    // filling, also in the case that widens the grid to seven columns afterwards.
    auto values = [](int i, std::vector<std::string>& v) {
        // Every 7th row empty, every 5th shorter; dates, numbers and texts.
        if (i % 7 == 3) {
            v.assign(3, "");
            return;
        }
        v = {i % 2 ? "01011990" : " 2 11990", std::to_string(i) + ".25", std::to_string(i), "t\t" + std::to_string(i),
             "", "beyond the last column"};
        if (i % 5 == 0)
            v.resize(2);
    };
    // Fills columns 2 and 5 and gives the others as empty, so a row made from this source is
    // easily told from one of the first source.
    auto others = [](int i, std::vector<std::string>& v) { v = {"", std::to_string(-i), "", "", "new"}; };
    // A second source over rows viewed before: the grid's own rows are
    // filled or made from their source before it goes.
    auto again = [&](GridCore& g) {
        // Asks the grid which of the pair it is. Row 1 has an origin only in the viewed grid; the
        // filled one gives -1 and gets the same rows one by one. So one action serves both.
        if (g.rowOrigin(1).index >= 0)
            g.viewRows(270, 40, others);
        else
            SetRows(g, 270, 40, others);
    };
    // Each action runs once on the filled grid and once on the viewed one, so it has to do the
    // same thing both times and depend on nothing but the grid it is given.
    const struct {
        const char* what;
        std::function<void(GridCore&)> act;
    } cases[] = {
        {"nothing", [](GridCore&) {}},
        {"a value set", [](GridCore& g) { g.setValue(2, 10, "3.5"); }},
        {"an edit", [](GridCore& g) { EXPECT_TRUE(g.commitEdit(3, 11, "42")); }},
        {"a row set", [](GridCore& g) { g.setRowValues(6, {"03031990", "1"}); }},
        {"rows inserted", [](GridCore& g) { g.insertRows(5, 3); }},
        {"rows deleted", [](GridCore& g) { g.deleteRows(7, 20); }},
        {"the last rows deleted", [](GridCore& g) { g.deleteRows(280, 290); }},
        {"a block cleared", [](GridCore& g) { g.clear({2, 30, 3, 40}); }},
        {"whole rows sorted", [](GridCore& g) { g.sort({1, 1, 5, 50}, {2, false}); }},
        {"two columns sorted", [](GridCore& g) { g.sort({2, 1, 3, 50}, {3, true}); }},
        {"a column's format changed", [](GridCore& g) { g.setFormat({3, -1, 3, -1}, CellFormat::Text(0)); }},
        {"a cell's format changed", [](GridCore& g) { g.setFormat({1, 5, 1, 5}, CellFormat::Text(0)); }},
        {"the dates made texts", [](GridCore& g) { g.setFormat({1, -1, 1, -1}, CellFormat::Text(0)); }},
        {"columns dropped", [](GridCore& g) { g.setMaxCols(2); }},
        {"columns added", [](GridCore& g) { g.setMaxCols(7); }},
        {"rows dropped up to an empty one", [](GridCore& g) { g.setMaxRows(95); }},
        {"a paste", [](GridCore& g) { g.pasteText(2, 5, "1\t2\r\n3\t4"); }},
        {"everything cleared", [](GridCore& g) { g.clearAll(); }},
        {"a second source", again},
        {"a grid file read", [](GridCore& g) { g.loadGridFileText(g.gridFileText(false), "g.ss2"); }},
    };
    for (const auto& c : cases) {
        // The grid ends at row 290 while 300 rows are given, and row 40 holds a value beforehand,
        // so both the cut at the end and the merge with existing cells take part in every case.
        GridCore filled(5, 290), viewed(5, 290);
        for (GridCore* g : {&filled, &viewed}) {
            g->setFormat({1, -1, 1, -1}, CellFormat::Date("", ""));
            g->setFormat({2, -1, 2, -1}, CellFormat::FloatNoLimits(2));
            g->setFormat({3, -1, 3, -1}, CellFormat::IntegerNoLimits());
            g->setRowValues(40, {"", "", "", "", "old"});
        }
        SetRows(filled, 1, 300, values);
        viewed.viewRows(1, 300, values);
        c.act(filled);
        c.act(viewed);
        EXPECT_EQ(viewed.gridFileText(false), filled.gridFileText(false)) << c.what;
        EXPECT_EQ(viewed.dataRowCount(), filled.dataRowCount()) << c.what;
        EXPECT_EQ(viewed.dataColCount(), filled.dataColCount()) << c.what;
        EXPECT_EQ(viewed.copyText({1, 1, 5, 30}), filled.copyText({1, 1, 5, 30})) << c.what;
        std::vector<std::string_view> a, b;
        std::string scratch;
        // Picked by kind: row 1 comes from i = 0 and is cut short, row 4 from i = 3 and is empty,
        // row 10 is a full one, row 40 held "old", and row 299 lies beyond the grid's end.
        for (int row : {1, 2, 4, 10, 40, 299}) {
            viewed.rowFields(row, a, scratch);
            filled.rowFields(row, b, scratch);
            EXPECT_EQ(std::vector<std::string>(a.begin(), a.end()), std::vector<std::string>(b.begin(), b.end()))
                << c.what << " row " << row;
            EXPECT_EQ(viewed.displayText(1, row), filled.displayText(1, row)) << c.what;
        }
    }

    GridCore g(5, 100);
    g.setRowValues(3, {"", "", "", "", "old"});
    g.viewRows(1, 50, values);
    // An origin counts from 0 in the source while rows count from 1, so row 2 came from index 1.
    // An index of -1 means that the row has no source.
    EXPECT_EQ(g.rowOrigin(2).index, 1);
    EXPECT_TRUE(g.rowOrigin(2).unchanged);
    EXPECT_EQ(g.rowOrigin(3).index, -1) << "a row that held values is set, not viewed";
    EXPECT_EQ(g.rowOrigin(60).index, -1);
    g.setValue(2, 2, "9");
    // Moves the changed row 2 to row 3. Its index stays 1, because the origin belongs to the row
    // and not to its position; only `unchanged` tells that its values no longer match the source.
    g.insertRows(1);
    EXPECT_EQ(g.rowOrigin(3).index, 1) << "a changed row moved down";
    EXPECT_FALSE(g.rowOrigin(3).unchanged);
    EXPECT_TRUE(g.rowOrigin(5).unchanged);
    g.setBackColor({1, 5, 5, 5}, 0xFF);
    EXPECT_TRUE(g.rowOrigin(5).unchanged) << "colours do not change values";
    // A second view replaces the first source. Row 60 starts again at index 0, while row 5 keeps
    // its values but can no longer name an index in a source that has been dropped.
    g.viewRows(60, 5, values);
    EXPECT_EQ(g.rowOrigin(60).index, 0);
    EXPECT_EQ(g.rowOrigin(5).index, -1) << "made from a source that is gone";
}

// Column 1 dates, column 2 numbers, column 3 a label telling the original row.
void FillSortFixture(GridCore& g)
{
    g.setFormat({1, -1, 1, -1}, CellFormat::Date("", ""));
    g.setFormat({2, -1, 2, -1}, CellFormat::FloatNoLimits(1));
    // The dates are picked so that text order and time order disagree: as text "02011990" comes
    // before "12311989", but February 1990 is later than December 1989. Likewise "10" sorts before
    // "5" as text.
    const char* rows[][3] = {
        {"02011990", "5", "r1"}, {"12311989", "5", "r2"}, {"02011990", "10", "r3"},
        {"", "1", "r4"},         {"01151990", "", "r5"},  {"12311989", "2", "r6"},
    };
    for (int r = 0; r < 6; ++r)
        g.setRowValues(r + 1, {rows[r][0], rows[r][1], rows[r][2]});
}

std::string Labels(const GridCore& g)
{
    std::string s;
    // Stops at the last row with data, so a row lost or doubled by a sort changes the string's
    // length as well as its order.
    for (int r = 1; r <= g.dataRowCount(); ++r)
        s += g.value(3, r) + " ";
    return s;
}

TEST(GridCore, SortsByTwoTypedKeysWithEmptiesLast)
{
    GridCore g(3, 20);
    FillSortFixture(g);
    // Dates chronologically (not as "MMDDYYYY" text), then numbers by value.
    g.sort({1, 1, 3, 6}, {1, true}, {2, true});
    EXPECT_EQ(Labels(g), "r6 r2 r5 r1 r3 r4 ");
    // Descending turns both keys around but not the place of the empties: r4 is still last.
    g.sort({1, 1, 3, 6}, {1, false}, {2, false});
    EXPECT_EQ(Labels(g), "r3 r1 r5 r2 r6 r4 ");
    // The order is remembered for the key column: 2 after a descending sort and 1 after an
    // ascending one.
    EXPECT_EQ(g.sortOrder(1), 2);
    // Numbers by value, not as text ("10" after "5"); equal keys keep order.
    GridCore h(3, 20);
    FillSortFixture(h);
    // All four sides open sort the whole grid. r1 and r2 both hold 5 and stay in that order, so
    // the sort has to be stable.
    h.sort({-1, -1, -1, -1}, {2, true});
    EXPECT_EQ(Labels(h), "r4 r6 r1 r2 r3 r5 ");
    EXPECT_EQ(h.sortOrder(2), 1);
}

TEST(GridCore, TextsReadAsNumbersSortByValueWhenAsked)
{
    // Text cells, as a table read from a file fills them.
    auto fill = [](GridCore& g) {
        const char* rows[][2] = {{"10.2", "r1"}, {"9.5", "r2"}, {"n/a", "r3"}, {"-1E+01", "r4"}, {"", "r5"}};
        for (int r = 0; r < 5; ++r)
            g.setRowValues(r + 1, {rows[r][0], rows[r][1]});
    };
    auto labels = [](const GridCore& g) {
        std::string s;
        for (int r = 1; r <= g.dataRowCount(); ++r)
            s += g.value(2, r) + " ";
        return s;
    };
    GridCore plain(2, 10);
    fill(plain);
    plain.sort({-1, -1, -1, -1}, {1, true});
    EXPECT_EQ(labels(plain), "r4 r1 r2 r3 r5 "); // as texts: "-1E+01" < "10.2" < "9.5"
    GridCore g(2, 10);
    // The switch changes only the comparison. The cells stay texts and keep their spelling, such
    // as "-1E+01".
    g.setSortTextsAsNumbers(true);
    fill(g);
    // By value r4 is -10, r2 is 9.5 and r1 is 10.2. "n/a" is no number and comes after all of
    // them, ahead of only the empty cell.
    g.sort({-1, -1, -1, -1}, {1, true});
    EXPECT_EQ(labels(g), "r4 r2 r1 r3 r5 ");
    g.sort({-1, -1, -1, -1}, {1, false});
    // Descending puts "n/a" in front of the numbers, the exact reverse of before, apart from the
    // empty cell.
    EXPECT_EQ(labels(g), "r3 r1 r2 r4 r5 "); // empty cells stay last
    EXPECT_EQ(g.sortOrder(1), 2);
}

TEST(GridCore, SortOfNarrowBlockMovesOnlyItsColumns)
{
    GridCore g(3, 20);
    FillSortFixture(g);
    // The block is column 2, rows 1 to 3, so 5, 5, 10 becomes 10, 5, 5 while the labels beside
    // them stay. A narrow block therefore separates values from their rows; whole rows need a
    // block over all columns.
    g.sort({2, 1, 2, 3}, {2, false});
    EXPECT_EQ(g.displayText(2, 1), "10.0");
    EXPECT_EQ(Labels(g), "r1 r2 r3 r4 r5 r6 ");
}

TEST(GridCore, DeleteRowsMovesUpClearKeepsRows)
{
    GridCore g(2, 10);
    for (int r = 1; r <= 5; ++r)
        g.setRowValues(r, {std::to_string(r), "x" + std::to_string(r)});
    g.setLock({2, 2, 2, 2}, true);
    g.clear({1, 2, 2, 3});
    EXPECT_EQ(g.value(1, 2), "");
    EXPECT_EQ(g.value(2, 2), "x2"); // locked cells survive a clear
    EXPECT_EQ(g.value(2, 3), "");
    EXPECT_EQ(g.dataRowCount(), 5);
    // The arguments are the first and the last row, not a count: rows 2 and 3 go and "4" comes up
    // to row 2. The lock that held off the clear does not hold off the deletion of its row.
    g.deleteRows(2, 3);
    EXPECT_EQ(g.value(1, 2), "4");
    EXPECT_EQ(g.dataRowCount(), 3);
    // Here the second argument is a count, unlike deleteRows: two rows go in before row 1, which
    // moves "1" to row 3.
    g.insertRows(1, 2);
    EXPECT_EQ(g.value(1, 3), "1");
    EXPECT_EQ(g.dataRowCount(), 5);
    // Open column sides take the whole of row 5. It was the last row with data, so the count falls
    // to 4.
    g.clear({-1, 5, -1, 5});
    EXPECT_EQ(g.dataRowCount(), 4);
}

TEST(GridCore, InsertAtTheRowMaximumLosesTheLastRow)
{
    GridCore g(1, 3);
    g.setRowValues(1, {"a"});
    g.setRowValues(3, {"c"});
    // "a" moves to row 2, while "c" would move to row 4 of a grid that ends at 3 and is dropped.
    // The maximum does not grow to make room.
    g.insertRows(1);
    EXPECT_EQ(g.value(1, 2), "a");
    EXPECT_EQ(g.dataRowCount(), 2);
}

TEST(GridCore, ClipboardRoundTrip)
{
    GridCore g(3, 20);
    FillSortFixture(g);
    std::string text = g.copyText({1, 1, 3, 2});
    // The clipboard gets the shown texts, with a tab between cells and CR LF after each row, so
    // "5" goes out as "5.0" and the date with its month name.
    EXPECT_EQ(text, "01/FEB/1990\t5.0\tr1\r\n31/DEC/1989\t5.0\tr2\r\n");
    GridResult res = g.pasteText(1, 10, text);
    EXPECT_EQ(res.refused, 0);
    EXPECT_EQ(res.rows, 2);
    EXPECT_EQ(res.cols, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(g.displayText(c, 10 + r), g.displayText(c, 1 + r));
    // The paste read "31/DEC/1989" back into the stored form, so a copied date returns as the same
    // value and not as its display text.
    EXPECT_EQ(g.value(1, 11), "12311989");
    // Whole columns copy only their data rows.
    EXPECT_EQ(g.copyText({3, -1, 3, -1}).substr(0, 8), "r1\r\nr2\r\n");
}

TEST(GridCore, PasteSkipsRefusedAndLockedCellsAndStopsAtTheEdges)
{
    GridCore g(2, 3);
    g.setFormat({1, -1, 1, -1}, CellFormat::Integer(0, 9));
    g.setLock({2, 2, 2, 2}, true);
    g.setValue(2, 2, "keep");
    // Cells past the grid's edges are left out without counting as refused: "dropped" has no
    // column and the line with 4 has no row, so only two refusals are reported.
    GridResult res = g.pasteText(1, 1, "1\ta\nx\tb\n3\tc\tdropped\n4\td\n");
    EXPECT_EQ(res.refused, 2); // "x" is no whole number, (2,2) is locked
    EXPECT_EQ(g.value(1, 1), "1");
    EXPECT_EQ(g.value(1, 2), "");
    EXPECT_EQ(g.value(2, 2), "keep");
    EXPECT_EQ(g.value(1, 3), "3");
    EXPECT_EQ(g.dataRowCount(), 3);
}

TEST(GridCore, PasteOverRowsWithValuesKeepsTheCellsAroundIt)
{
    GridCore g(5, 10);
    g.setFormat({2, -1, 2, -1}, CellFormat::Date("", "", DateForm::DayMonthYear));
    g.setFormat({3, -1, 3, -1}, CellFormat::Float(1, -100, 100));
    g.setFormat({4, -1, 4, -1}, CellFormat::Date("", "", DateForm::MonthDayYear));
    g.setRowValues(1, {"a", "", "", "", "e"});
    g.setRowValues(2, {"a", "01011990", "1.5", "", ""});
    g.setRowValues(3, {"a", "", "", "", "e"});
    g.setLock({3, 3, 3, 3}, true);
    // Row 1 inside its values, row 2 emptied at its end, row 3 past a
    // locked cell, row 4 new and starting with empty cells; CR LF and LF.
    const GridResult res = g.pasteText(2, 1, "05/01/1990\t+7\t05/01/1990\r\n\t\n"
                                             "31/02/1990\t1\t5/1/1990\r\n\t\t\t  x  \n");
    EXPECT_EQ(res.rows, 4);
    EXPECT_EQ(res.cols, 4);
    EXPECT_EQ(res.refused, 2); // 31 February; 1 in the locked cell
    const std::vector<std::vector<std::string>> want = {
        {"a", "01051990", "7.0", "05011990", "e"},
        {"a"},
        {"a", "", "", "05011990", "e"},
        {"", "", "", "", "  x  "},
    };
    std::vector<std::string> row;
    for (int r = 1; r <= 4; ++r) {
        g.rowValues(r, row);
        // Brings the row to the expected length, whatever number of cells rowValues gave, so
        // trailing empty cells make no difference to the comparison.
        row.resize(want[size_t(r - 1)].size());
        EXPECT_EQ(row, want[size_t(r - 1)]) << "row " << r;
    }
    EXPECT_EQ(g.value(2, 2), "");
    EXPECT_EQ(g.dataRowCount(), 4);
    EXPECT_EQ(g.dataColCount(), 5);
    // Pasting empty cells over the last row's values drops the row.
    g.pasteText(1, 4, "\t\t\t\t\n");
    EXPECT_EQ(g.dataRowCount(), 3);
}

TEST(GridCore, TabTextHoldsTheDataRectangle)
{
    GridCore g(4, 10);
    g.setFormat({2, -1, 2, -1}, CellFormat::Combo("no\tyes"));
    g.setRowValues(1, {"a", "1"});
    g.setRowValues(3, {"", "", "c"});
    // Three rows by three columns: the rectangle reaches the last row and the last column with
    // data, so the empty row 2 still gives its two tabs and column 4 is left out. The combo gives
    // its entry's text and not the stored "1".
    EXPECT_EQ(g.tabText(), "a\tyes\t\n\t\t\n\t\tc\n");
}

TEST(GridCore, GridFileKeepsValuesTypesAndSettings)
{
    GridCore g(4, 200);
    g.setFormat({1, -1, 1, -1}, CellFormat::Date("01011300", "01013000"));
    g.setFormat({2, -1, 2, -1}, CellFormat::Combo("Preplant\tLayby\tSpecific Date\t"));
    g.setFormat({3, 2, 3, 2}, CellFormat::Float(3, 0, 99));
    g.setFormula(4, "C#*2");
    g.setHeader(1, "Date\n(dd/MON/yyyy)");
    g.setBackColor({2, 1, 2, 1}, 255);
    g.setLock({1, 3, 1, 3}, true);
    // The C++ literal holds one real backslash followed by "back". The file uses tabs and line
    // ends as separators, so a backslash must survive the round trip as itself and not be read as
    // the start of an escape.
    g.setRowValues(1, {"01051990", "2", "tab\\back"});
    g.setRowValues(2, {"", "0", "1.5"});
    const std::string text = g.gridFileText(false);

    // Starts as a single cell, so the size, formats and settings checked below can only have come
    // from the file.
    GridCore h(1, 1);
    GridResult res = h.loadGridFileText(text, "ITSpecific.ss2");
    ASSERT_TRUE(res.ok) << res.error;
    // Saving the loaded grid gives the same text again, which covers every setting the file
    // carries, including those not checked one by one.
    EXPECT_EQ(h.gridFileText(false), text);
    EXPECT_EQ(h.maxRows(), 200);
    EXPECT_EQ(h.value(1, 1), "01051990");
    EXPECT_EQ(h.displayText(2, 1), "Specific Date");
    EXPECT_EQ(h.value(3, 1), "tab\\back");
    EXPECT_EQ(h.value(3, 2), "1.5");
    EXPECT_EQ(h.displayText(3, 2), "1.500");
    // Column 4 doubles column 3, so "3" from 1.5 shows that the formula is in force after loading.
    EXPECT_EQ(h.value(4, 2), "3");
    EXPECT_EQ(h.format(3, 2).decimals, 3);
    EXPECT_EQ(h.header(1), "Date\n(dd/MON/yyyy)");
    EXPECT_EQ(h.backColor(2, 1), 255u);
    EXPECT_TRUE(h.isLocked(1, 3));
    EXPECT_FALSE(h.commitEdit(1, 1, "01/JAN/1200")); // limits came back too

    // Data only: the values travel, the reader keeps its own formats.
    GridCore d(4, 200);
    d.setFormat({3, -1, 3, -1}, CellFormat::Text());
    ASSERT_TRUE(d.loadGridFileText(g.gridFileText(true), "x.ss2").ok);
    EXPECT_EQ(d.value(1, 1), "01051990");
    EXPECT_EQ(d.format(1, 1).kind, CellKind::Text);

    // A file sets formats only for the columns it declares: a lone
    // "formats" line, or one column's line, leaves the rest as they were.
    GridCore source(4, 20);
    source.setHeader(3, "New");
    const std::string sourceText = source.gridFileText(false);
    // The search includes the line break in front, so that it matches only at the start of a line;
    // the + 1 then steps over that break. The next line cuts up to and including the line's own
    // break.
    const std::size_t col3 = sourceText.find("\ncol\t3\t") + 1;
    const std::string col3Line = sourceText.substr(col3, sourceText.find('\n', col3) + 1 - col3);
    for (const std::string& formats : {std::string("formats\n"), "formats\n" + col3Line}) {
        GridCore p(4, 20);
        p.setFormat({2, -1, 2, -1}, CellFormat::Float(2, 0, 10));
        p.setLock({4, -1, 4, -1}, true);
        p.setHeader(3, "Old");
        // Row 1 has an empty first cell and 5 in the second, which lets the kept two-place format
        // of column 2 show itself as "5.00".
        ASSERT_TRUE(p.loadGridFileText("NIVOR2 grid file 1\nsize\t4\t20\n" + formats + "row\t1\t\t5\nend\n", "p.ss2")
                        .ok);
        EXPECT_EQ(p.format(2, 1).kind, CellKind::Float);
        EXPECT_EQ(p.format(2, 1).decimals, 2);
        EXPECT_EQ(p.displayText(2, 1), "5.00");
        EXPECT_TRUE(p.isLocked(4, 1));
        // "formats\n" alone is 8 characters long, so a longer text is the one that also declares
        // column 3 and thereby brings its new header.
        EXPECT_EQ(p.header(3), formats.size() > 8 ? "New" : "Old");
    }
}

// A grid file of one column with this colour and formula, and format fields
// starting with `format` (kind, maxLength, decimals).
std::string Column(const std::string& colour, const std::string& formula, const std::string& format)
{
    return "NIVOR2 grid file 1\nsize\t1\t5\nformats\ncol\t1\t0\t" + colour + "\t0\t0\t\t" + formula + "\t" +
           format + "\t\t\t0\t0\t\t\t\t\nend\n";
}

TEST(GridCore, ForeignOrDamagedGridFileChangesNothing)
{
    GridCore src(2, 5);
    src.setRowValues(1, {"a", "b"});
    const std::string good = src.gridFileText(false);
    // `error` is looked up as a part of the message, so it needs only the file, the line and the
    // start of the reason.
    struct Bad {
        std::string text;
        const char* error;
    } cases[] = {
        {"\x01\x02 binary grid of another program", "g.ss2:1: not a NIVOR2 grid file"},
        {"NIVOR2 grid file 7\n", "g.ss2:1: grid file version 7 is newer"},
        {"NIVOR2 grid file 1\nsize\t2\t5\nrow\t9\tx\nend\n", "g.ss2:3: bad row line"},
        {"NIVOR2 grid file 1\nsize\t2\t5\nrow\t1\tx\n", "g.ss2:3: the file ends early"},
        // A second line of a row would hide the first one's values.
        {"NIVOR2 grid file 1\nsize\t2\t5\nrow\t2\t7\nrow\t2\t8\nend\n", "g.ss2:4: row 2 is given twice"},
        {"NIVOR2 grid file 1\nsize\t2\t5\nrow\t5\tx\nsize\t2\t0\nend\n", "g.ss2:4: more than one \"size\" line"},
        {good.substr(0, good.size() - 4) + "bogus\nend\n", "unknown line \"bogus\""},
        // Numbers beyond what the program holds, refused instead of thrown or allocated.
        {"NIVOR2 grid file 2147483680\n", "g.ss2:1: grid file version 2147483680 is newer"},
        {Column("0", "", "text\t99999999999\t2"), "g.ss2:4: bad number in format"},
        {Column("0", "", "float\t0\t.5"), "g.ss2:4: bad number in format"},
        {Column("0", "A99999999999", "text\t0\t2"), "g.ss2:4: bad formula \"A99999999999\""},
        {Column("0", "ABCDEFG1", "text\t0\t2"), "g.ss2:4: bad formula \"ABCDEFG1\""},
        {Column("0", std::string(30000, '(') + "1" + std::string(30000, ')'), "text\t0\t2"),
         "g.ss2:4: bad formula \"((((("},
        {Column("12345678901234567890", "", "text\t0\t2"), "g.ss2:4: bad column line"},
        {"NIVOR2 grid file 1\nsize\t999999999\t1\nend\n",
         "g.ss2:2: a grid of 999999999 columns and 1 rows is larger than this program holds"},
        {"NIVOR2 grid file 1\nsize\t1\t999999999\nrow\t999999999\tx\nend\n",
         "g.ss2:2: a grid of 1 columns and 999999999 rows is larger"},
    };
    for (const auto& c : cases) {
        // Neither the 3 by 7 size nor "mine" occurs in the texts above. If either is gone after a
        // refusal, loading had changed the grid before it had checked the whole file.
        GridCore g(3, 7);
        g.setValue(1, 1, "mine");
        GridResult res = g.loadGridFileText(c.text, "g.ss2");
        EXPECT_FALSE(res.ok);
        EXPECT_NE(res.error.find(c.error), std::string::npos) << res.error;
        EXPECT_EQ(g.value(1, 1), "mine");
        EXPECT_EQ(g.maxRows(), 7);
    }
}

TEST(GridCore, ValuesBeyondTheirTypesShowAndPasteWithoutFailing)
{
    GridCore g(2, 5);
    // Loading does not check values against their types, so an index far beyond an int and a day
    // of eleven digits reach the cells. Showing them must cope: the combo finds no entry and shows
    // nothing, the date shows its text as it is.
    const std::string file = "NIVOR2 grid file 1\nsize\t2\t5\nformats\n"
                             "col\t1\t0\t0\t0\t0\t\t\tcombo\t0\t2\t\t\t0\t0\t\t\t\ta\\tb\n"
                             "col\t2\t0\t0\t0\t0\t\t\tdate\t0\t2\t\t\t0\t0\t\t\t\t\n"
                             "row\t1\t12345678901234567890123\t99999999999/JAN/1990\nend\n";
    ASSERT_TRUE(g.loadGridFileText(file, "g.ss2").ok);
    EXPECT_EQ(g.displayText(1, 1), "");
    EXPECT_EQ(g.displayText(2, 1), "99999999999/JAN/1990");
    // The clipboard path of a date cell: refused, the cell unchanged.
    g.setValue(2, 2, "01021990");
    for (const char* text : {"10502000000000//2000", "99999999999/JAN/1990", "1/2/99999999999"}) {
        EXPECT_EQ(g.pasteText(2, 2, text).refused, 1) << text;
        EXPECT_EQ(g.value(2, 2), "01021990");
        // DateValue returns an empty string for a text that is no date, and the paste above turns
        // down the same texts.
        EXPECT_EQ(GridCore::DateValue(text, DateForm::DayMonthYear), "") << text;
    }
    // These letters stand for 2147483648, one more than a 32-bit int holds; the result is 0, which
    // is no column, instead of a wrapped number.
    EXPECT_EQ(ColumnFromLetters("FXSHRXX"), 0);
}

TEST(GridCore, LongGridCostsOnlyItsData)
{
    // One value in two million rows: inserting, sorting and deleting should work on the stored
    // rows alone, not walk through the empty ones.
    GridCore g(9, 2000000);
    g.setValue(1, 5, "x");
    g.insertRows(1, 1000);
    EXPECT_EQ(g.value(1, 1005), "x");
    g.sort({-1, -1, -1, -1}, {1, true});
    EXPECT_EQ(g.value(1, 1), "x");
    // Leaves a single row, the empty one that was last, so no data remains.
    g.deleteRows(1, 1999999);
    EXPECT_EQ(g.dataRowCount(), 0);
    g.setValue(1, 2000000, "last");
    // One row past the maximum: the value is ignored and the grid does not grow, so the count
    // stays at 2000000.
    g.setValue(1, 2000001, "beyond");
    EXPECT_EQ(g.dataRowCount(), 2000000);
    // Shrinking drops the value in row 2000000, and the count falls to 0, not to the new maximum
    // of 100.
    g.setMaxRows(100);
    EXPECT_EQ(g.dataRowCount(), 0);
}

} // namespace
