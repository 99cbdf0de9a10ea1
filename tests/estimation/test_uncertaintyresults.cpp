/*
 * Builds small run records and comparison texts and checks the result lines made from them: phi,
 * error, parameter and output rows, each starting with the set number. The header and row
 * functions work on one set at a time, so a caller joins the lines itself, and only the phi table
 * is sorted afterwards. Further tests cover the histogram buckets and the path of an unreadable
 * phi from the record through its row into the parsed table.
 */
#include "estimation/uncertaintyresults.h"

#include <gtest/gtest.h>

namespace {

using namespace nivor;

// A run record as far as the result files read it.
std::string record(const std::string& phi, const std::string& bd)
{
    std::string r = "PEST RUN RECORD: CASE case\n\n";
    r += "                         OPTIMISATION RESULTS\n\n";
    // An empty phi leaves out the whole line, not just the number.
    if (!phi.empty())
        r += "    Sum of squared weighted residuals (ie phi)   =  " + phi + "\n";
    // The parameter rows take the Estimated column and the output rows the Calculated one, so the
    // neighbouring columns mostly hold other numbers to expose a wrong pick.
    r += "Parameters ----->\n\n Parameter        Estimated         95% percent confidence limits\n"
         " bd_1             " + bd + "          1.1           1.7\n"
         " lKs_1            2.5           1.0           9.0\n"
         "\nObservations ----->\n\n"
         " Observation            Measured       Calculated     Residual\n"
         "                        value          value\n"
         " lai_1                  1.0            0.8            0.2\n"
         " lai_2                  2.0            1.9            0.1\n\n";
    return r;
}

std::string comparison(const std::string& values)
{
    return "header\n ROOT MEAN SQUARE ERRORS FOR THE RUN\n ------------\n LAI ET\n " + values + "\n";
}

TEST(UncertaintyResults, SetsFinishingOutOfOrderAreSortedInCasePhiOnly)
{
    struct Finished {
        int set;
        std::string rec, comp;
    } order[] = {
        {3, record("3.0E+01", "1.3"), comparison("0.3 1.3")},
        {1, record("1.0E+01", "1.1"), comparison("0.1 1.1")},
        {2, record("", "1.2"), comparison("0.2 1.2")},  // no phi in its record
    };
    std::string casePhi = "case   phi\n", rmse, params;
    bool first = true;
    for (const Finished& f : order) {
        std::string line;
        // The headers come from whichever set finishes first, here set 3, and are written once.
        if (first) {
            ASSERT_TRUE(RmseHeader(f.comp, line));
            rmse += line + "\n";
            ASSERT_TRUE(ParamsHeader(f.rec, line));
            params += line + "\n";
            first = false;
        }
        // One reading of phi serves two tables: the missing phi of set 2 stays -1 in the error
        // table but turns into Error in the phi table.
        const std::string phi = ReadCasePhi(f.rec);
        ASSERT_TRUE(RmseRow(f.comp, f.set, phi, line));
        rmse += line + "\n";
        ASSERT_TRUE(ParamsRow(f.rec, f.set, line));
        params += line + "\n";
        casePhi += CasePhiRow(f.set, phi) + "\n";
    }
    EXPECT_EQ(casePhi, "case   phi\n 03    3.0E+01\n 01    1.0E+01\n 02    Error\n");
    std::string sorted, error;
    // The added line repeats the row of set 3 exactly, and sorting drops the repeat.
    ASSERT_TRUE(SortCasePhiText(casePhi + " 03    3.0E+01\n", "case.phi", sorted, error)) << error;
    EXPECT_EQ(sorted, "case   phi\n 01    1.0E+01\n 02    Error\n 03    3.0E+01\n");
    // These two tables keep the finishing order 3, 1, 2.
    EXPECT_EQ(rmse, "Set-ID,Phi,LAI,ET,\n3,3.0E+01,0.3,1.3,\n1,1.0E+01,0.1,1.1,\n2,-1,0.2,1.2,\n");
    EXPECT_EQ(params, "Set-ID,bd_1,lKs_1,\n3,1.3,2.5,\n1,1.1,2.5,\n2,1.2,2.5,\n");
    // Two digits are a minimum width, so a longer set number is not cut.
    EXPECT_EQ(CasePhiRow(105, "7"), " 105    7");

    // Two rows of one set with different unreadable phi words are both kept,
    // and sorting again keeps them.
    ASSERT_TRUE(SortCasePhiText("case   phi\n 07 abc\n 3 1.0\n 07 def\n 07 abc\n", "case.phi", sorted, error));
    // Even the exact repeat of 07 abc stays, unlike the repeated readable row above: three rows go
    // in and three come out. Set 3 also gains its leading zero.
    EXPECT_EQ(sorted, "case   phi\n 03    1.0\n 07    Error\n 07    Error\n 07    Error\n");
    std::string again;
    ASSERT_TRUE(SortCasePhiText(sorted, "case.phi", again, error));
    EXPECT_EQ(again, sorted);

    EXPECT_FALSE(SortCasePhiText("case   phi\n x 1\n", "case.phi", sorted, error));
    EXPECT_EQ(error.rfind("case.phi:2: set number: ", 0), 0u) << error;
}

TEST(UncertaintyResults, OutputsAndMissingParts)
{
    std::string line;
    // Names are taken between the observation heading and the next line with a star; the blank
    // line between them gives no column.
    ASSERT_TRUE(OutputHeader("pcf\n* observation data\nlai_1 1.0 1 lai\n\nlai_2 2.0 1 lai\n* model command line\nx\n",
                             line));
    EXPECT_EQ(line, "Set-ID,lai_1,lai_2,");
    ASSERT_TRUE(OutputRow(record("5", "1.3"), 4, line));
    EXPECT_EQ(line, "4,0.8,1.9,");

    EXPECT_EQ(ReadCasePhi("(ie phi) = 5\n"), "-1");  // only after the results heading
    EXPECT_FALSE(RmseHeader("no block here\n", line));
    // The names are there but the line of values is missing, so no row can be made.
    EXPECT_FALSE(RmseRow(" ROOT MEAN SQUARE ERRORS FOR\n-\nLAI\n", 1, "1", line));
    EXPECT_FALSE(ParamsRow("OPTIMISATION RESULTS\n", 1, line));
    EXPECT_FALSE(OutputHeader("pcf\n", line));
}

TEST(UncertaintyHistogram, TenValuesGiveOneInEachBucket)
{
    // The step is 0.09, which gives eleven edges for ten buckets. The largest value, 1.0, lies on
    // the last edge and still has to be counted.
    const Histogram h = ComputeHistogram({{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}});
    const std::vector<double> edges{0.1, 0.19, 0.28, 0.37, 0.46, 0.55, 0.64, 0.73, 0.82, 0.91, 1.0};
    ASSERT_EQ(h.edges.size(), edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        EXPECT_DOUBLE_EQ(h.edges[i], edges[i]) << i;
    EXPECT_EQ(h.counts.at(0), std::vector<int>(10, 1));

    // Equal values leave no range to divide, so a single bucket with both edges at 2.5 takes them
    // all. Counts stay separate for each column, and columns may differ in length.
    const Histogram same = ComputeHistogram({{2.5, 2.5}, {2.5}});
    EXPECT_EQ(same.edges, (std::vector<double>{2.5, 2.5}));
    EXPECT_EQ(same.counts, (std::vector<std::vector<int>>{{2}, {1}}));
    // Four significant digits are kept, not four decimals: 98.7654 becomes 98.77.
    EXPECT_DOUBLE_EQ(RoundToFourDigits(0.123456), 0.1235);
    EXPECT_DOUBLE_EQ(RoundToFourDigits(98.7654), 98.77);
}

} // namespace

TEST(UncertaintyResults, APhiThatIsNoNumberIsWrittenAsError)
{
    const struct {
        const char* rec;
        const char* row;
    } cases[] = {
        {"OPTIMISATION RESULTS\nSum of squared weighted residuals (ie phi)   =  12.5\n", " 03    12.5"},
        {"OPTIMISATION RESULTS\nSum of squared weighted residuals (ie phi)   =  NaN\n", " 03    Error"},
        {"OPTIMISATION RESULTS\nSum of squared weighted residuals (ie phi)   =\n", " 03    Error"},
        {"OPTIMISATION RESULTS\nSum of squared weighted residuals (ie phi)   =  inf\n", " 03    Error"},
        {"cut short\n", " 03    Error"},
    };
    // The usual C and C++ conversions accept NaN and inf as numbers, so these cases need more than
    // a successful parse.
    for (const auto& c : cases)
        EXPECT_EQ(CasePhiRow(3, ReadCasePhi(c.rec)), c.row) << c.rec;
    // The table then still shows every other set.
    CasePhiTable table;
    std::string error;
    ASSERT_TRUE(ReadCasePhiTable("case   phi\n 01    4.5\n" + CasePhiRow(2, "NaN") + "\n 03    7\n", "case.phi", table, error))
        << error;
    // Set 2 is left out and only raises the flag; sets 1 and 3 remain and the read still succeeds.
    EXPECT_EQ(table.rows.size(), 2u);
    EXPECT_TRUE(table.hadErrors);
}
