// The CO2 dialog and "yearco2.dat": years stored and written in order, the
// file over the record's rows, where reading stops, and what OK refuses.

#include "management/co2input.h"

#include "management/yearco2file.h"
#include "platform/controls.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/fileops.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each test has its own scenario folder and records. A dialog is opened over both and driven
// through its grid and buttons; the checks then look at the file, the record and whether the
// dialog ended.
class Co2InputTest : public ::testing::Test {
protected:
    static void Ok(CCO2Input& dlg) { dlg.GetDlgItemAs<CButton>(IDOK)->Click(); }

    TempDir scenario;
    std::unique_ptr<ScenarioRecords> records = std::make_unique<ScenarioRecords>();
};

} // namespace

TEST_F(Co2InputTest, YearsAreStoredAndWrittenInOrder)
{
    {
        CCO2Input dlg(records->masterm, scenario.path());
        ASSERT_TRUE(dlg.InitForTest());
        // The years are typed out of order and row 3 is skipped, so 1999, 2000, 2001 on disk shows
        // that OK sorts the rows and drops the gap.
        for (auto [row, year, ppm] : {std::tuple{1, "2001", "371"}, {2, "1999", "368"}, {4, "2000", "369"}}) {
            ASSERT_TRUE(dlg.Grid()->EditCell(1, row, year));
            ASSERT_TRUE(dlg.Grid()->EditCell(2, row, ppm));
        }
        Ok(dlg);
        ASSERT_EQ(dlg.GetResult(), IDOK);
    }
    EXPECT_EQ(scenario.read("yearco2.dat"), "  1999  368\n  2000  369\n  2001  371\n");
    ASSERT_EQ(records->masterm.co2SeriesCount, 3); // the empty third row is no year
    EXPECT_EQ(records->masterm.co2SeriesYear[0], 1999);
    EXPECT_EQ(records->masterm.co2SeriesValue[0], 368);
    EXPECT_EQ(records->masterm.co2SeriesYear[2], 2001);

    // The file's pairs lie over the record's rows; rows beyond them stay.
    records->masterm.co2SeriesCount = 4;
    // The file written next has two lines, so this fourth row is past its end and must still show
    // in grid row 4.
    records->masterm.co2SeriesYear[3] = 2002;
    records->masterm.co2SeriesValue[3] = 372;
    scenario.write("yearco2.dat", "  1990  350\n  1990  351\n");
    ScriptedPrompter script; // the repeated year is not shown, and said so
    script.expectMessage(IDOK, "yearco2.dat:2: a second value for 1990 (the year before it) is not read\n1 CO2 year "
                               "could not be read");
    CCO2Input again(records->masterm, scenario.path());
    ASSERT_TRUE(again.InitForTest());
    const GridCore& g = again.Grid()->Core();
    EXPECT_EQ(g.value(1, 1), "1990");
    EXPECT_EQ(g.value(2, 1), "350");
    EXPECT_EQ(g.value(1, 2), ""); // the repeated year's row shows nothing of the record
    EXPECT_EQ(g.value(1, 4), "2002");
}

TEST_F(Co2InputTest, ReadingStopsAtTheFirstWordThatIsNoInteger)
{
    // Each case gives the pairs kept before the stop and the start of the message. Numbers are
    // read as words regardless of line ends, so "2000 369 2001\n371" makes two pairs; "369.5" is
    // no integer, so its year is not kept either.
    const struct {
        const char* text;
        int pairs;
        const char* error;
    } cases[] = {
        {"2000 369 2001\n371", 2, ""},
        {"  2000  369\n  2001  371\n  2002 ppm\n  2003  375\n", 2, "y:3: expected a number, found \"ppm\""},
        {"2000 369.5 2001 371", 0, "y:1: expected a number"},
        {"2000 369\n2001\n", 1, "y:2: the year 2001 has no CO2 value"},
        {"99999999999 1", 0, "y:1: the number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Co2Line> lines;
        std::string error;
        EXPECT_EQ(ReadYearCo2(c.text, "y", lines, error), *c.error == '\0');
        EXPECT_EQ(int(lines.size()), c.pairs);
        // rfind from position 0 can match only at the start, so this compares a prefix.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }

    scenario.write("yearco2.dat", "  2000  369\n  2001  oops\n");
    // The message comes up while the dialog opens, so the prompter must be there first. The year
    // 2001 has no readable value, and only the 2000 row is shown.
    ScriptedPrompter script;
    script.expectMessage(IDOK, "yearco2.dat:2: expected a number, found \"oops\"");
    CCO2Input dlg(records->masterm, scenario.path());
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.Grid()->GetDataRowCnt(), 1);
}

TEST_F(Co2InputTest, OkRefusesAHalfRowAndAnEmptyGridDeletesTheFile)
{
    scenario.write("yearco2.dat", "  2000  369\n");
    CCO2Input dlg(records->masterm, scenario.path());
    ASSERT_TRUE(dlg.InitForTest());
    ASSERT_TRUE(dlg.Grid()->EditCell(1, 2, "2001"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Row 2 needs a year and a CO2 value.");
        Ok(dlg);
    }
    EXPECT_FALSE(dlg.IsEnded());
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Ok to delete rows?");
        // Columns 1 to 2 of row 2: the half row goes first, then the second button clears the
        // rest.
        dlg.Grid()->SetSelection(1, 2, 2, 2);
        dlg.GetDlgItemAs<CButton>(CCO2Input::IDC_DELETE_ROW)->Click();
        script.expectMessage(IDYES, "Ok to Clear All your data");
        dlg.GetDlgItemAs<CButton>(CCO2Input::IDC_DELETE_ALL)->Click();
    }
    // Set by hand, so the 0 checked below must have been stored by OK.
    records->masterm.co2SeriesCount = 1;
    Ok(dlg);
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(records->masterm.co2SeriesCount, 0);
    EXPECT_FALSE(nivor::PathExists(scenario.file("yearco2.dat")));
}

TEST_F(Co2InputTest, AFileThatCannotBeReplacedKeepsTheRecordAndTheDialog)
{
    // A folder with something in it under the file's name can be neither read as a file nor
    // replaced by one, so opening and saving both fail.
    ASSERT_TRUE(nivor::MakeDirectory(scenario.file("yearco2.dat/keep")).ok);
    records->masterm.co2SeriesCount = 0;
    ScriptedPrompter script;
    script.expectMessage(IDOK, "yearco2.dat: read error");
    CCO2Input dlg(records->masterm, scenario.path());
    ASSERT_TRUE(dlg.InitForTest());
    ASSERT_TRUE(dlg.Grid()->EditCell(1, 1, "2001"));
    ASSERT_TRUE(dlg.Grid()->EditCell(2, 1, "371"));
    // Opening failed to read the file, so OK asks before writing; the yes leads on to the write,
    // whose failure leaves the count and the dialog as they were.
    script.expectMessage(IDYES, "yearco2.dat could not be read and will be replaced by what is shown. Save anyway?");
    script.expectMessage(IDOK, "The CO2 series was not saved");
    Ok(dlg);
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(records->masterm.co2SeriesCount, 0);
}

TEST_F(Co2InputTest, OkWithoutAnEditWritesTheFileByteForByte)
{
    const std::string file = "  1990  350\n  1991  352\n  2000  369\n";
    scenario.write("yearco2.dat", file);
    CCO2Input dlg(records->masterm, scenario.path());
    ASSERT_TRUE(dlg.InitForTest());
    Ok(dlg);
    ASSERT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(scenario.read("yearco2.dat"), file);
}
