// Grid files of grids without a view: a data-only file keeps the values
// and leaves the reading grid's own layout; a failed write is reported.

#include "platform/griddesign.h"
#include "platform/gridfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

// Values are set as (column, row). The combo stores an index into its tab-separated list, counted
// from 0, so a stored "2" shows "c".
const GridDesign kDesign{5,
                         {{"Crop", CellFormat::Combo("a\tb\tc\t")},
                          {"Date", CellFormat::Date("01011900", "")},
                          {"Amount", CellFormat::Float(2, 0, 99), 0, CellAlign::Default, true}}};

} // namespace

TEST(GridFile, DataOnlyFileKeepsValuesAndTheReadersLayout)
{
    TempDir dir;
    GridCore saved;
    ApplyGridDesign(saved, kDesign);
    saved.setValue(1, 1, "2");
    // The month's leading blank comes back as a zero after loading, " 3152001" as "03152001".
    saved.setValue(2, 1, " 3152001");
    saved.setValue(3, 3, "1.5");
    std::string error;
    ASSERT_TRUE(SaveGridFile(saved, dir.file("ITCanopy.ss2"), true, error)) << error;

    GridCore hidden;
    ApplyGridDesign(hidden, kDesign);
    hidden.setValue(1, 4, "1"); // replaced by the file's rows
    ASSERT_TRUE(LoadGridFile(hidden, dir.file("ITCanopy.ss2"), error)) << error;
    EXPECT_EQ(hidden.dataRowCount(), 3);
    EXPECT_EQ(hidden.displayText(1, 1), "c");
    EXPECT_EQ(hidden.value(2, 1), "03152001");
    EXPECT_EQ(hidden.value(3, 3), "1.5");
    EXPECT_EQ(hidden.displayText(3, 3), "1.50");
    // The lock on column 3 comes from the reading grid's design, since the file was saved as data
    // only.
    EXPECT_TRUE(hidden.isLocked(3, 1));
    EXPECT_EQ(hidden.header(2), "Date");

    // A failed load must leave the rows already in the grid untouched, hence the check of the old
    // value below.
    EXPECT_FALSE(LoadGridFile(hidden, dir.file("missing.ss2"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(hidden.value(1, 1), "2");
}

TEST(GridFile, AWriteThatFailsSaysWhy)
{
    TempDir dir;
    GridCore g;
    ApplyGridDesign(g, kDesign);
    std::string error;
    // The folder "gone" is never made, so the file can't be opened for writing, and the message
    // must name it.
    EXPECT_FALSE(SaveGridFile(g, dir.file("gone") + "/IT3Opt.ss2", true, error));
    EXPECT_NE(error.find("IT3Opt.ss2"), std::string::npos) << error;
}
