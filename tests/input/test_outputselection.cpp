/*
 * Checks the rules behind choosing output variables without opening a window. A catalogue lists
 * variables among headers and blank rows, which carry code 0. Stored codes are turned into
 * catalogue rows, clicks are filtered to at most twenty variables, and a transfer turns the chosen
 * rows into grid rows with tick marks. The ticks are then scanned into four switches, and storing
 * writes codes, counts and switches to the record. The tests take these stages in that order, each
 * with its own input.
 */
#include "input/outputselection.h"

#include "shared/cmastero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Returns the indices of the first n catalogue rows that are variables, skipping those with code
// 0. Row 0 of the scalar catalogue is a header, so asking for 2 gives {1, 2}. If the catalogue has
// fewer variables, the result is shorter.
std::vector<int> VariableRows(OutputKind kind, int n)
{
    std::vector<int> rows;
    const auto& c = OutputCatalogue(kind);
    for (int i = 0; i < int(c.size()) && int(rows.size()) < n; ++i)
        if (c[std::size_t(i)].code != 0)
            rows.push_back(i);
    return rows;
}

} // namespace

// The row totals add up from their parts: 107 variables, 8 headers and 7 blanks make 122 scalar
// rows; 56 variables, 6 headers and 5 blanks make 67 profile rows.
TEST(OutputCatalogue, RowsHeadersAndCodes)
{
    const struct {
        OutputKind kind;
        std::size_t rows;
        int headers;
        std::set<int> codes;
    } cases[] = {
        {OutputKind::Scalar, 122, 8, [] {
             std::set<int> s;
             for (int c = 1; c <= 107; ++c)
                 s.insert(c);
             return s;
         }()},
        {OutputKind::Profile, 67, 6, [] {
             std::set<int> s;
             for (int c = 1; c <= 58; ++c)
                 if (c != 52 && c != 53)
                     s.insert(c);
             return s;
         }()},
    };
    for (const auto& c : cases) {
        const auto& rows = OutputCatalogue(c.kind);
        ASSERT_EQ(rows.size(), c.rows);
        int headers = 0;
        // A multiset keeps repeats, so its size gives away a code listed twice, which the plain
        // set comparison would hide.
        std::multiset<int> codes;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const OutputCatalogueRow& r = rows[i];
            if (r.code != 0) {
                codes.insert(r.code);
                // The first non-blank must be at index 6, so a variable is indented by exactly six
                // spaces; a header starts at the margin.
                EXPECT_EQ(r.text.substr(0, 7).find_first_not_of(' '), 6u) << r.text;
            } else if (!r.text.empty()) {
                ++headers;
                EXPECT_NE(r.text[0], ' ');
                // Every group but the first follows a blank row.
                EXPECT_TRUE(i == 0 || rows[i - 1].text.empty());
            }
        }
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(std::set<int>(codes.begin(), codes.end()), c.codes);
        EXPECT_EQ(codes.size(), c.codes.size()); // each code once
    }
    EXPECT_EQ(ScalarOutputCatalogue()[1].text, "      Accumulated precipitation (cm)");
    // Codes do not follow row order: row 3 already holds 89.
    EXPECT_EQ(ScalarOutputCatalogue()[3].code, 89);
    EXPECT_EQ(ProfileOutputCatalogue().back().text, "      Fraction organic nitrogen");
}

TEST(OutputSelection, StoredCodesSelectTheirFirstRowsOnly)
{
    // The result comes back in row order, {1, 3}, although 89 is stored before 1. The final 2 lies
    // outside the count of 4 and selects nothing.
    const int32_t codes[] = {89, 1, 999, 89, 0, 2};
    // 4 codes counted: 89, 1, an unknown code and a repeat.
    EXPECT_EQ(RowsOfStoredCodes(OutputKind::Scalar, codes, 4), (std::vector<int>{1, 3}));
    // A count beyond the array is clamped; negative selects nothing.
    int32_t many[20];
    // The elements share one code, so the result is a single row however many of them are read.
    std::fill(std::begin(many), std::end(many), 1);
    EXPECT_EQ(RowsOfStoredCodes(OutputKind::Scalar, many, 500).size(), 1u);
    EXPECT_TRUE(RowsOfStoredCodes(OutputKind::Scalar, codes, -3).empty());
}

// Each case gives the selection before and after a click. Headers and blanks are dropped before
// counting, so twenty variables plus a header is still within the limit; a twenty-first variable
// brings back the earlier selection.
TEST(OutputSelection, ClicksDropHeadersAndRefuseThe21st)
{
    const std::vector<int> twenty = VariableRows(OutputKind::Scalar, 20);
    const std::vector<int> twentyOne = VariableRows(OutputKind::Scalar, 21);
    const struct {
        const char* what;
        std::vector<int> before, after, shown;
        bool over;
    } cases[] = {
        {"header", {}, {0}, {}, false},
        {"header beside a variable", {1}, {0, 1}, {1}, false},
        {"blank separator", {1}, {1, 14}, {1}, false},
        {"twentieth", VariableRows(OutputKind::Scalar, 19), twenty, twenty, false},
        {"twenty-first", twenty, twentyOne, twenty, true},
        {"header with twenty", twenty, [&] {
             auto v = twenty;
             v.insert(v.begin(), 0);
             return v;
         }(), twenty, false},
        {"deselect", {1, 2}, {2}, {2}, false},
    };
    for (const auto& c : cases) {
        const ListSelection s = AcceptListSelection(OutputKind::Scalar, c.before, c.after);
        EXPECT_EQ(s.rows, c.shown) << c.what;
        EXPECT_EQ(s.overLimit, c.over) << c.what;
    }
    EXPECT_EQ(OverLimitMessage(OutputKind::Profile),
              "You've selected more than 20 Vector variables.\n Please limit your selection to 20 only!");
    EXPECT_EQ(TransferCapMessage(OutputKind::Scalar),
              "Selected more than 20 Scalar variables.\n Will use first 20 of selected items");
}

TEST(OutputSelection, TransferTakesTwentyOfEachKindScalarFirst)
{
    // Other switches keep their defaults. New rows take their ticks from the switches of their own
    // kind, so the scalar rows come out with graphics alone and the profile rows with tabular on.
    OutputSwitches sw;
    sw.profileTabular = 1;
    const OutputTransfer t =
        TransferOutputRows(VariableRows(OutputKind::Scalar, 22), {0, 1, 2}, sw);
    EXPECT_TRUE(t.scalarCapped);
    EXPECT_FALSE(t.profileCapped);
    ASSERT_EQ(t.rows.size(), 22u); // 20 scalar, then the 2 profile variables (row 0 is a header)
    EXPECT_EQ(t.rows[0].kind, OutputKind::Scalar);
    EXPECT_EQ(t.rows[0].code, 1);
    EXPECT_EQ(t.rows[0].text, "      Accumulated precipitation (cm)");
    EXPECT_TRUE(t.rows[0].postGraphics);
    EXPECT_FALSE(t.rows[0].tabular);
    EXPECT_EQ(t.rows[20].kind, OutputKind::Profile);
    EXPECT_EQ(t.rows[20].code, 1);
    EXPECT_EQ(t.rows[21].code, 42);
    EXPECT_TRUE(t.rows[21].tabular);
}

TEST(OutputSelection, SwitchesFollowTheTicksOfTheirKind)
{
    OutputSwitches before{1, 1, 1, 1};
    std::vector<OutputGridRow> rows = {
        {OutputKind::Scalar, 1, "a", false, false},
        {OutputKind::Scalar, 2, "b", true, false},
    };
    // Scalar: post on (one row ticked), tabular off (none); profile has no
    // rows and keeps what it had.
    OutputSwitches s = ScanOutputSwitches(rows, before);
    EXPECT_EQ(s.scalarPost, 1);
    EXPECT_EQ(s.scalarTabular, 0);
    EXPECT_EQ(s.profilePost, 1);
    EXPECT_EQ(s.profileTabular, 1);

    // With a profile row present, its ticks now decide both profile switches: post goes to 0 and
    // tabular to 1.
    rows.push_back({OutputKind::Profile, 8, "c", false, true});
    s = ScanOutputSwitches(rows, OutputSwitches{});
    EXPECT_EQ(s.profilePost, 0);
    EXPECT_EQ(s.profileTabular, 1);
}

TEST(OutputSelection, OkStoresRowsInOrderAndClearsTheRest)
{
    CMastero rec{};
    // Filled with 77 so that slots beyond the new selection must be seen to return to 0.
    std::fill(std::begin(rec.scalarOutCodes), std::end(rec.scalarOutCodes), 77);
    std::fill(std::begin(rec.profileOutCodes), std::end(rec.profileOutCodes), 77);
    // Must survive, so storing may not clear the record as a whole.
    rec.reservedWord = 5;
    // The kinds are mixed on purpose: each keeps its own order, so the scalar codes are stored as
    // 89, then 1, with the profile row between them left out.
    const std::vector<OutputGridRow> rows = {
        {OutputKind::Scalar, 89, "", true, false},
        {OutputKind::Profile, 42, "", true, true},
        {OutputKind::Scalar, 1, "", true, false},
    };
    StoreOutputSelection(rows, OutputSwitches{1, 0, 1, 1}, rec);
    EXPECT_EQ(rec.nScalarOut, 2);
    EXPECT_EQ(rec.nProfileOut, 1);
    EXPECT_EQ(rec.scalarOutCodes[0], 89);
    EXPECT_EQ(rec.scalarOutCodes[1], 1);
    EXPECT_EQ(rec.scalarOutCodes[2], 0);
    EXPECT_EQ(rec.scalarOutCodes[19], 0);
    EXPECT_EQ(rec.profileOutCodes[0], 42);
    EXPECT_EQ(rec.profileOutCodes[1], 0);
    EXPECT_EQ(rec.outputSwitches[0], 1);
    EXPECT_EQ(rec.outputSwitches[1], 0);
    EXPECT_EQ(rec.outputSwitches[2], 1);
    EXPECT_EQ(rec.outputSwitches[3], 1);
    EXPECT_EQ(rec.reservedWord, 5);
}
