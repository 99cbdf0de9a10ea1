/*
 * Checks the parser for the comma-separated tables of fit results, which have a heading line
 * followed by rows that start with a case number. Text goes in with a file name, and either a
 * filled table or an error naming file and line comes out. Kept fuzz inputs are replayed through
 * the fuzz harness's own check as well.
 */
#include "corpusreplay.h"
#include "distinput/fittablereader.h"
#include "distinput/fuzz/fittablefuzzharness.h"

#include <gtest/gtest.h>

using namespace nivor;

TEST(FitTable, ReadsHeadingsAndCaseRowsAsWritten)
{
    struct Case {
        const char* what;
        const char* text;
        size_t headings;
        std::vector<int> cases;
        // The widest line decides this, headings included: two headings over a row of three values
        // give 3, and headings without rows still give their own count.
        size_t fieldCount;
    } cases[] = {
        {"two cases", "Set-ID,LAI,ET,\n7,0.41,1.9,\n3,0.38,2.2,\n", 3, {7, 3}, 3},
        {"CR LF and no last line end", "Set-ID,LAI,\r\n12,1.5E-01,\r\n4,-99,", 2, {12, 4}, 2},
        {"consecutive commas separate nothing", "Set-ID,,LAI,,\n5,,0.2,,\n", 2, {5}, 2},
        {"blank lines skipped", "\nSet-ID,LAI,\n\n2,0.5,\n\n", 2, {2}, 2},
        {"headings only", "Set-ID,LAI,ET,\n", 3, {}, 3},
        {"a row wider than the headings", "Set-ID,LAI,\n1,0.1,0.2,\n", 2, {1}, 3},
        {"empty file", "", 0, {}, 0},
    };
    for (const Case& c : cases) {
        FitTable t;
        std::string error;
        ASSERT_TRUE(ParseFitTable(c.text, "rmse.unc", t, error)) << c.what << ": " << error;
        EXPECT_EQ(t.headings.size(), c.headings) << c.what;
        std::vector<int> got;
        // Collected in table order and not sorted, so 7 before 3 in the text must stay 7 before 3.
        for (const FitTableRow& r : t.rows)
            got.push_back(r.caseNumber);
        EXPECT_EQ(got, c.cases) << c.what;
        EXPECT_EQ(t.FieldCount(), c.fieldCount) << c.what;
    }
    FitTable t;
    std::string error;
    ASSERT_TRUE(ParseFitTable("Set-ID,LAI,\r\n12,1.5E-01,\r\n", "r2.unc", t, error));
    EXPECT_EQ(t.rows[0].fields, (std::vector<std::string>{"12", "1.5E-01"})); // values kept as text
}

TEST(FitTable, RefusesARowWithoutACaseNumberNamingFileAndLine)
{
    const char* bad[][2] = {
        {"Set-ID,LAI,\n1,0.2,\nabc,0.3,\n", "rmse.unc:3: case number: expected a number"},
        {"Set-ID,LAI,\n\n0,0.2,\n", "rmse.unc:3: case number:"},
        {"Set-ID,LAI,\n99999999999,0.2,\n", "rmse.unc:2: case number:"},
        {"Set-ID,LAI,\n2.5,0.2,\n", "rmse.unc:2: case number:"},
    };
    for (const auto& b : bad) {
        FitTable t;
        std::string error;
        EXPECT_FALSE(ParseFitTable(b[0], "rmse.unc", t, error)) << b[0];
        // Searching backwards from position 0 can match only at the start, so the error has to
        // begin with the expected text.
        EXPECT_EQ(error.rfind(b[1], 0), 0u) << error;
        // A refusal leaves nothing half read: in the first text the row of case 1 is good, yet it
        // must not remain in the table.
        EXPECT_TRUE(t.headings.empty() && t.rows.empty());
    }
}

TEST(FitTableCorpus, KeptFuzzInputsPassTheirCheck)
{
    ReplayCorpus("distinput/fittable-corpus", nivor::fuzz::CheckFitTableInput);
}
