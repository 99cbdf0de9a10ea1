// The strict reader of "expdata.dat" that programs using the measurements
// rely on: the files the workbench writes read whole, anything else is
// refused with "file:line: what".

#include "observed/expdatafile.h"

#include <algorithm>

#include "shared/fileio.h"

#include "observedfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace observed;

namespace {

// Replaces the first occurrence of `what` in the golden file.
std::string Edited(const std::string& name, const std::string& what, const std::string& with)
{
    // The test fails if the text to replace is not found, as the case would otherwise run on an
    // unedited file. EXPECT does not return, so the position is tested again below: replace() at
    // npos would throw.
    std::string text = Golden(name);
    const std::size_t p = text.find(what);
    EXPECT_NE(p, std::string::npos) << what;
    return p == std::string::npos ? text : text.replace(p, what.size(), with);
}

} // namespace

// Reads a file with two layer sections and one daily section, then one whose daily part is there
// but has no flag set. The flags and Find count from 0, whereas line numbers count from 1.
TEST(ExpDataFile, ReadsWhatTheWorkbenchWrites)
{
    TempDir dir;
    ExpData d;
    const ExpDataRead r = ReadExpData(dir.write("expdata.dat", Golden("slowresidue.dat")), d);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(d.hasDepthsBlock);
    EXPECT_EQ(d.depths, (std::vector<float>{30, 60, 120}));
    EXPECT_TRUE(d.layer[0] && d.layer[1] && !d.layer[2]);
    EXPECT_TRUE(d.hasDailyPart);
    EXPECT_TRUE(d.daily[0] && !d.daily[1]);
    ASSERT_EQ(d.sections.size(), 3u);
    const ExpDataSection* srp = d.Find(kLayerPart, 1);
    ASSERT_NE(srp, nullptr);
    EXPECT_EQ(srp->count, 1);
    EXPECT_EQ(srp->firstLine, 52);
    ASSERT_EQ(srp->rowCount, 1u);
    EXPECT_TRUE(std::ranges::equal(srp->Rows()[0], std::vector<double>{5, 6, 2001, 10.0, 1200.5}));
    const ExpDataSection* yield = d.Find(kDailyPart, 0);
    ASSERT_NE(yield, nullptr);
    EXPECT_TRUE(std::ranges::equal(yield->Rows()[0], std::vector<double>{20, 9, 2001, 8500, 0.5, 1}));
    // Asking for a section whose flag is 0 gives a null pointer.
    EXPECT_EQ(d.Find(kDailyPart, 1), nullptr);

    ExpData layerOnly;
    ASSERT_TRUE(ParseExpData(Golden("layeronly.dat"), "expdata.dat", layerOnly).ok);
    EXPECT_TRUE(layerOnly.hasDailyPart);
    EXPECT_EQ(layerOnly.sections.size(), 1u);
}

// Rows of several widths with a blank line between them keep their own
// values and text, and a copy keeps them after the data it was copied from
// is gone.
TEST(ExpDataFile, RowsKeepTheirValuesAndTextInACopy)
{
    ExpData copy;
    {
        ExpData d;
        // The inserted row has five numbers where the first has six, so a reader that assumed one
        // width for the whole section would mix up the values.
        ASSERT_TRUE(ParseExpData(Edited("layeronly.dat", "  5   6   2001   10.0        0.30      0 \r\n",
                                        "  5   6   2001   10.0        0.30      0 \r\n\r\n 6 6 2001 20 0.25\r\n"),
                                 "expdata.dat", d)
                        .ok);
        // The source goes out of scope right after this, so the rows and the string views below
        // have to lead into the copy's own storage.
        copy = d;
    }
    const ExpDataSection* swc = copy.Find(kLayerPart, 0);
    ASSERT_NE(swc, nullptr);
    ASSERT_EQ(swc->rowCount, 2u);
    const ExpDataValues rows = swc->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(std::ranges::equal(rows[0], std::vector<double>{5, 6, 2001, 10, 0.30, 0}));
    EXPECT_TRUE(std::ranges::equal(rows[1], std::vector<double>{6, 6, 2001, 20, 0.25}));
    // The row text comes back with its leading and trailing blanks but without the line end, and
    // the blank line is left out.
    EXPECT_EQ(swc->RowLines(),
              (std::vector<std::string_view>{"  5   6   2001   10.0        0.30      0 ", " 6 6 2001 20 0.25"}));
}

TEST(ExpDataFile, RefusesWithFileAndLine)
{
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "expdata.dat:1: the file ends before its banner"},
        {Edited("layeronly.dat", "30 60 120 ", "30 6O 120 "),
         "expdata.dat:4: output depth: expected a number, found \"6O\""},
        {Edited("layeronly.dat", "  1   0   0 ", "  2   0   0 "), "expdata.dat:41: the flag of SWC is \"2\", expected 0 or 1"},
        {Edited("layeronly.dat", "  1   0   0 ", "  1   0 "),
         "expdata.dat:41: the layer flag line holds 23 flags instead of 24"},
        {Edited("layeronly.dat", "1     0     0", "x     0     0"), "expdata.dat:50: count of SWC: expected a number, found \"x\""},
        {Edited("layeronly.dat", "0.30      0", "0.3O      0"),
         "expdata.dat:51: data row of SWC: expected a number, found \"0.3O\""},
        {Edited("layeronly.dat", "= MEASURED DAILY RESULTS", "= DAILY"),
         "expdata.dat:52: expected the daily legend (\"MEASURED DAILY RESULTS\")"},
        {Edited("dailyonly.dat", "1   0   0   0", "1   0   0   X"),
         "expdata.dat:71: the flag of GRAIN-N is \"X\", expected 0 or 1"},
        {Edited("dailyonly.dat", "1   0   0   0", "1   1   0   0"), "expdata.dat:79: the section of BIOMASS is missing"},
        {Golden("layeronly.dat") + "1 2 3\r\n", "expdata.dat:82: unexpected line after the last section"},
        {Golden("dailyonly.dat") + "=====\r\n= x\r\n", "expdata.dat:79: unexpected line after the last section"},
    };
    for (const Case& c : cases) {
        ExpData d;
        const ExpDataRead r = ParseExpData(c.text, "expdata.dat", d);
        EXPECT_FALSE(r.ok) << c.error;
        EXPECT_EQ(r.error, c.error);
    }
    ExpData d;
    // A file that cannot be opened has no line to point to, so the message is checked for the path
    // alone.
    const ExpDataRead missing = ReadExpData("/nonexistent/expdata.dat", d);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("/nonexistent/expdata.dat"), std::string::npos);
}
