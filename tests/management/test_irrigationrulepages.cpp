// The rule pages of the "Irrigation Management" sheet: their date and rate
// checks, the rate lock, the grey column, header sorting, loading and
// saving their grid files; and the Root Zone Depletion page's two values.

#include "management/irrigationchecks.h"
#include "management/irrigationgrids.h"
#include "management/irrigationmanagement.h"
#include "management/irrigationpages.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/propertysheet.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/fileops.h"

#include "irrigationfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The tests run the real sheet through WithSheet, fetch a page's grid with GridOf and type into it
// with Fill. What was saved is checked after WithSheet returns, in the grid files and the record.
// Pages are addressed by index: 0 specific dates, 1 fixed intervals, 2 root zone, 3 deficit, 4
// canopy, 5 three options.
class RulePagesTest : public IrrigationTest {
protected:
    // Runs the rule sheet; `edit` works on it, then it ends with OK unless refused.
    void WithSheet(const std::function<void(CPropertySheet&)>& edit)
    {
        RunSheetWith<CPropertySheet>(
            [this] {
                // The sheet is started directly from the record and the scenario's folder, without
                // the "Irrigation" page around it.
                ShowIrrigationRulesSheet(m_records->masterm, m_scenario.path(), m_state);
                return 0;
            },
            [&](CPropertySheet& s) {
                edit(s);
                // A sheet still open after the edit is cancelled, so a refused OK cannot leave it
                // running. An edit that wants its input saved has to press PSBTN_OK itself.
                if (!s.IsEnded())
                    s.PressButton(PSBTN_CANCEL);
            },
            PSBTN_CANCEL);
    }
    static CSpreadSheet3& GridOf(CPropertySheet& s, int index)
    {
        // Activating a page means leaving the current one, whose checks may refuse; that shows up
        // here as a failure. Input on the current page must therefore be acceptable before the
        // next grid is fetched.
        EXPECT_TRUE(s.SetActivePage(index));
        return *dynamic_cast<CIrrigationRulePage&>(*s.GetPage(index)).Grid();
    }
    // Cells are typed in the order given, which matters where a type unlocks the rate. Dates are
    // typed as the grid shows them, 01/JUN/2001, not as the files store them, 06012001. A failed
    // ASSERT leaves only this function, and the test goes on.
    static void Fill(CSpreadSheet3& g, int row, std::initializer_list<std::pair<int, const char*>> cells)
    {
        for (const auto& [col, text] : cells)
            ASSERT_TRUE(g.EditCell(col, row, text)) << "column " << col << ": " << text;
    }
};

// Builds a grid with a kind's design but no page or sheet, so the check functions can be called on
// it directly.
std::unique_ptr<GridCore> RuleGrid(int kind, const std::vector<std::vector<std::string>>& rows)
{
    auto g = std::make_unique<GridCore>();
    ApplyGridDesign(*g, IrrigationGridDesign(kind, kIrrigationCrops, "", ""));
    // Grid rows count from 1, row 0 being the header. An empty vector still takes up its row,
    // which lets the cases place a gap between rules.
    for (std::size_t r = 0; r < rows.size(); ++r)
        g->setRowValues(int(r) + 1, rows[r]);
    return g;
}

} // namespace

TEST(IrrigationChecks, DateOrderMessagesNameRowsAndColumns)
{
    // The number of the row compared against is appended, so the cases also prove which earlier
    // row was found.
    const std::string startAfter = "Starting date occurs earlier than or on the same day as the ending date of row ";
    const std::string endAfter = "Ending date occurs earlier than or on the same day as the starting date";
    // Equal days are refused: a row whose last date is 1 July rejects a next row starting on 1
    // July, and one starting on 2 July passes. Across an empty row 2, row 3 starting on 15 May is
    // measured against row 1, which ends on 1 June.
    struct Case {
        int kind;
        std::vector<std::vector<std::string>> rows;
        std::string message; // "" = passes
    } cases[] = {
        // Specific dates: within a row, then across rows.
        {kIrrSpecificDates, {{"0", "1", "", "9", "06012001", "2", "06012001", "3"}},
         "Error in row 1:\nDate specified in col 7 occurs earlier than or on the same day as the date specified in col 5"},
        {kIrrSpecificDates, {{"0", "1", "", "9", "06012001", "2", "07012001", "3"}, {"0", "1", "", "9", "07012001", "2"}},
         "Error in row 2:\n" + startAfter + "1"},
        {kIrrSpecificDates, {{"0", "1", "", "9", "06012001", "2", "07012001", "3"}, {"0", "1", "", "9", "07022001", "2"}}, ""},
        {kIrrSpecificDates, {{"0", "1", "", "9", "06012001", "2"}}, ""},
        // Fixed intervals: a row starting on the day the previous ends; an open end stops the check.
        {kIrrFixedInterval, {{"0", "1", "", "05012001", "06012001"}, {"0", "1", "", "06012001", "07012001"}},
         "Error in row 2:\n" + startAfter + "1"},
        {kIrrFixedInterval, {{"0", "1", "", "05012001", "05012001"}}, "Error in row 1:\n" + endAfter},
        {kIrrFixedInterval, {{"0", "1", "", "05012001", ""}, {"0", "1", "", "06012001", "01012001"}}, ""},
        {kIrrRootZone, {{"0", "1", "", "05012001", ""}}, "Error in row 1:\n" + endAfter},
        // An empty row holds no rule: the rows around it are compared.
        {kIrrRootZone, {{"0", "1", "", "05012001", "06012001"}, {}, {"0", "1", "", "05152001", "07012001"}},
         "Error in row 3:\n" + startAfter + "1"},
    };
    for (const Case& c : cases) {
        const auto grid = RuleGrid(c.kind, c.rows);
        const GridCore& g = *grid;
        // The flag is true for fixed intervals only. With it an open end ends the check without a
        // message, even with a reversed row behind it; the root-zone case without it reports the
        // missing end as an error.
        const std::string got = c.kind == kIrrSpecificDates ? CheckSpecificDatesOrder(g)
                                                            : CheckRuleDatesOrder(g, c.kind == kIrrFixedInterval);
        EXPECT_EQ(got, c.message) << "kind " << c.kind << ", " << c.rows.size() << " rows";
    }

    // The weather period runs from 1 January 2001 to 31 December 2005, and the first two cases
    // miss it by one day at either end. Start and end on the same day pass here, unlike in the
    // order check above.
    struct Period {
        const char *start, *end, *message;
    } periods[] = {
        {"12312000", "06012001", " Your start date is before the .MET start date"},
        {"01012001", "01012006", " Your end date is after the .MET start date"},
        {"06012001", "05012001", " Your end date is before the your start date "},
        {"06012001", "06012001", ""},
    };
    for (const Period& p : periods)
        EXPECT_EQ(CheckDatesInWeatherPeriod(*RuleGrid(kIrrEtDeficit, {{"0", "1", "", p.start, p.end}}), "01012001",
                                            "12312005"),
                  p.message)
            << p.start;
}

TEST(IrrigationChecks, RowsTheRunCannotTakeAreNamedByPageAndRow)
{
    const struct {
        // The kind selects the grid design as well as the wording: the same two date columns are
        // called Starting and Ending Date for fixed intervals, but Earliest and Latest Date for
        // the three options.
        int kind;
        // Row numbers in the messages count empty rows too, so the rule behind the gap is row 3. A
        // specific-dates row with crop and type but no event passes.
        std::vector<std::vector<std::string>> rows;
        std::string message; // "" = passes
    } cases[] = {
        // Events typed into a row without crop or type; empty rows hold no rule.
        {kIrrSpecificDates, {{"0", "1", "", "9", "06012001", "2"}, {}, {"", "", "", "", "07012001", "2"}},
         "Specific Dates, row 3: please enter the Reference Crop and the Type of this rule."},
        {kIrrSpecificDates, {{"0", "", "", "9", "06012001", "2"}},
         "Specific Dates, row 1: please enter the Reference Crop and the Type of this rule."},
        {kIrrSpecificDates, {{"0", "1"}}, ""},
        // A rule over a period needs both of its dates.
        {kIrrFixedInterval, {{"0", "1", "", "05012001", "", "7", "9", "2"}},
         "Fixed Intervals, row 1: please enter the Starting Date and the Ending Date of this rule."},
        {kIrrThreeOptions, {{"1", "0", "1", "", "09012001"}},
         "3 Option, row 1: please enter the Earliest Date and the Latest Date of this rule."},
        {kIrrRootZone, {{"1", "0", "1", "05012001", "09012001", "2", "20", "0", "50", "80"}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckIrrigationRowsComplete(*RuleGrid(c.kind, c.rows), c.kind), c.message) << c.message;
}

TEST_F(RulePagesTest, RateIsOpenForSprinklersOnlyAndNeedsAValue)
{
    WithSheet([&](CPropertySheet& s) {
        CSpreadSheet3& g = GridOf(s, 0);
        Fill(g, 1, {{2, "Sprinkler"}});
        // Choosing the type alone opens or locks the rate cell of that row, before anything is
        // saved.
        EXPECT_FALSE(g.Core().isLocked(3, 1));
        Fill(g, 1, {{2, "Drip"}});
        EXPECT_TRUE(g.Core().isLocked(3, 1));
        EXPECT_FALSE(g.EditCell(3, 1, "1"));
        // Back to Sprinkler with the rate left empty, which the checks treat like 0.
        Fill(g, 1, {{1, "0001  CORN (MAIZE)"}, {2, "Sprinkler"}, {5, "01/JUN/2001"}, {6, "2"}});

        // An older page cannot be left with a Sprinkler row at rate 0 ...
        {
            // The answer has to be scripted before the page change, because the message comes up
            // during that call.
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Sprinkler application rate is <= 0.0\nPlease correct");
            EXPECT_FALSE(s.SetActivePage(1));
            EXPECT_EQ(s.GetActiveIndex(), 0);
        }
        Fill(g, 1, {{3, "0.8"}});
        EXPECT_TRUE(s.SetActivePage(1));

        // ... a newer one can, but is not applied.
        CSpreadSheet3& et = GridOf(s, 3);
        // Again a Sprinkler row without a rate, this time on a page that may be left in that
        // state.
        Fill(et, 1, {{1, "0001  CORN (MAIZE)"}, {2, "Sprinkler"}, {4, "01/JUN/2001"}, {5, "01/JUL/2001"}});
        EXPECT_TRUE(s.SetActivePage(4));
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Sprinkler application rate is <= 0.0");
        // PressButton returns true even when the sheet refuses to close, so IsEnded is what tells
        // the outcome.
        EXPECT_TRUE(s.PressButton(PSBTN_OK));
        EXPECT_FALSE(s.IsEnded());
        // The sheet goes back from page 4 to the page at fault.
        EXPECT_EQ(s.GetActiveIndex(), 3);
    });
    EXPECT_FALSE(Exists("ITDeficit.ss2"));
}

TEST_F(RulePagesTest, DateCheckRefusesWithThePagesCaption)
{
    WriteRules(kIrrFixedInterval, {{"0", "1", "", "05012001", "06012001"}});
    const std::string before = m_scenario.read("ITInterval.ss2");
    WithSheet([&](CPropertySheet& s) {
        CSpreadSheet3& g = GridOf(s, 1);
        // Row 2 starts on 1 June, the day on which the stored row 1 ends, and that already counts
        // as an overlap.
        Fill(g, 2, {{1, "0001  CORN (MAIZE)"}, {2, "Flood"}, {4, "01/JUN/2001"}, {5, "01/JUL/2001"}});
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error in row 2:\nStarting date");
        EXPECT_TRUE(s.PressButton(PSBTN_OK));
        EXPECT_FALSE(s.IsEnded());
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2: Fixed Interval Rule");
        EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONEXCLAMATION));
    });
    // Neither the refused OK nor the Cancel that follows from WithSheet touches the file.
    EXPECT_EQ(m_scenario.read("ITInterval.ss2"), before);
}

TEST_F(RulePagesTest, PagesLoadTheirFilesOrStartFromTheRecord)
{
    // Two root-zone rules with an interval rule between them: the root-zone page must pick out its
    // own and keep their order, crop 2 before crop 1.
    m_records->masterm.nappi = 3;
    m_records->masterm.itoi[0] = kIrrRootZone, m_records->masterm.iipl[0] = 2;
    m_records->masterm.itoi[1] = kIrrFixedInterval, m_records->masterm.iipl[1] = 1;
    m_records->masterm.itoi[2] = kIrrRootZone, m_records->masterm.iipl[2] = 1;
    m_records->masterm.depletedepth = 45;
    m_records->masterm.irrTriggerOption = 2;
    // Crop "1" is the second crop, as the file counts from 0. Type "0" is Sprinkler and "3" is
    // Drip, so loading alone must leave the rate open in row 1 and locked in row 2.
    WriteRules(kIrrSpecificDates, {{"1", "0", "0.5", "9", "06012001", "2"}, {"0", "3", "", "9", "07012001", "2"}});
    WithSheet([&](CPropertySheet& s) {
        CSpreadSheet3& sd = GridOf(s, 0);
        EXPECT_EQ(sd.Core().displayText(1, 1), "0002  SOYBEAN (SOYBEAN)");
        EXPECT_FALSE(sd.Core().isLocked(3, 1));
        EXPECT_TRUE(sd.Core().isLocked(3, 2)); // Drip
        CSpreadSheet3& rz = GridOf(s, 2);
        // This kind has no file, so its rows come from the record.
        EXPECT_EQ(rz.GetDataRowCnt(), 2);
        EXPECT_EQ(rz.Core().displayText(1, 1), "0002  SOYBEAN (SOYBEAN)");
        EXPECT_EQ(rz.Core().displayText(1, 2), "0001  CORN (MAIZE)");
        EXPECT_EQ(rz.Core().value(4, 1), "");
        auto& page = dynamic_cast<CIrrigationPage3&>(*s.GetPage(2));
        EXPECT_EQ(page.GetDlgItemText(CIrrigationPage3::IDC_DEPTH), "45");
        EXPECT_EQ(page.GetDlgItemAs<CComboBox>(CIrrigationPage3::IDC_OPTION)->GetCurSel(), 2);

        // Applied: the grid goes to its file, depth and option to the record.
        Fill(rz, 1, {{2, "Furrow"}, {4, "01/MAY/2001"}, {5, "01/JUN/2001"}});
        Fill(rz, 2, {{2, "Furrow"}, {4, "01/JUL/2001"}, {5, "01/AUG/2001"}});
        page.GetDlgItemAs<CEdit>(CIrrigationPage3::IDC_DEPTH)->SetWindowText("60");
        page.GetDlgItemAs<CComboBox>(CIrrigationPage3::IDC_OPTION)->SetCurSel(1);
        EXPECT_TRUE(s.PressButton(PSBTN_OK));
        EXPECT_TRUE(s.IsEnded());
    });
    // Depth and option have no place in the grid file, so the record is where they must arrive.
    EXPECT_EQ(m_records->masterm.depletedepth, 60);
    EXPECT_EQ(m_records->masterm.irrTriggerOption, 1);
    EXPECT_TRUE(Exists("ITDepletion.ss2"));
    EXPECT_FALSE(Exists("ITInterval.ss2")); // never opened
}

TEST_F(RulePagesTest, AFileThatCannotBeWrittenKeepsTheSheetOpen)
{
    // A folder bearing the file's name makes both reading and writing fail, on any platform and
    // without changing permissions.
    ASSERT_TRUE(nivor::MakeDirectory(m_scenario.file("ITCanopy.ss2")).ok);
    WithSheet([&](CPropertySheet& s) {
        // The prompter must exist before page 4 is opened, since the read error is reported while
        // that page loads. The other two messages follow on OK: the question about replacing the
        // file, answered with Yes, and then the failed save.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "ITCanopy.ss2: read error");
        // An earlier page's file would go with it: the pages save all or none.
        Fill(GridOf(s, 3), 1, {{1, "0001  CORN (MAIZE)"}, {2, "Flood"}, {4, "01/JUN/2001"}, {5, "01/JUL/2001"}});
        CSpreadSheet3& g = GridOf(s, 4);
        Fill(g, 1, {{1, "0001  CORN (MAIZE)"}, {2, "Flood"}, {4, "01/JUN/2001"}, {5, "01/JUL/2001"}});
        script.expectMessage(IDYES, "could not be read and will be replaced by what is shown");
        script.expectMessage(IDOK, "The irrigation rules could not be saved");
        EXPECT_TRUE(s.PressButton(PSBTN_OK));
        EXPECT_FALSE(s.IsEnded());
        // The page whose file failed comes to the front, and the valid input of page 3 is not
        // written either.
        EXPECT_EQ(s.GetActiveIndex(), 4);
        EXPECT_FALSE(Exists("ITDeficit.ss2"));
    });
}

TEST_F(RulePagesTest, GreyColumnAndHeaderSorting)
{
    WithSheet([&](CPropertySheet& s) {
        CSpreadSheet3& opt = GridOf(s, 5);
        // Row 7 holds no data, so the lock and the colour belong to the whole column and not to
        // filled rows.
        for (int c : {12, 18, 24, 30, 36}) {
            EXPECT_TRUE(opt.Core().isLocked(c, 7)) << c;
            EXPECT_EQ(opt.Core().backColor(c, 7), 0xCCCCCCu) << c;
        }
        EXPECT_FALSE(opt.EditCell(12, 1, "50"));
        // The column right beside a grey one still takes input.
        EXPECT_TRUE(opt.EditCell(13, 1, "50"));

        // Fixed intervals sort by the clicked column; specific dates only select.
        CSpreadSheet3& fi = GridOf(s, 1);
        Fill(fi, 1, {{2, "Flood"}, {4, "01/JUL/2001"}});
        Fill(fi, 2, {{2, "Drip"}, {4, "01/MAY/2001"}});
        // Row 0 is the header. Sorting by the starting date moves the Drip row of 1 May above the
        // Flood row of 1 July.
        fi.DoubleClickCell(4, 0);
        EXPECT_EQ(fi.Core().displayText(2, 1), "Drip");
        // Reordering counts as an edit, so the new order can be saved.
        EXPECT_TRUE(s.GetPage(1)->IsModified());

        CSpreadSheet3& sd = GridOf(s, 0);
        Fill(sd, 1, {{2, "Flood"}, {5, "01/JUL/2001"}});
        Fill(sd, 2, {{2, "Drip"}, {5, "01/MAY/2001"}});
        // The same gesture on the specific dates leaves Flood in row 1 and only selects column 5
        // down to row 2, the last row with data.
        sd.DoubleClickCell(5, 0);
        EXPECT_EQ(sd.Core().displayText(2, 1), "Flood");
        EXPECT_EQ(sd.GetSelBlockRow2(), 2);
        EXPECT_EQ(sd.GetSelBlockCol2(), 5);
    });
}

TEST_F(RulePagesTest, OkWithoutAnEditKeepsTheRuleFileByteForByte)
{
    m_records->masterm.nappi = 1;
    m_records->masterm.itoi[0] = kIrrSpecificDates, m_records->masterm.iipl[0] = 1;
    // An amount and a rate with more places than the grid shows.
    WriteRules(kIrrSpecificDates, {{"1", "0", "0.555", "9.125", "06012001", "2"}});
    const std::string before = m_scenario.read("ITSpecific.ss2");
    WithSheet([&](CPropertySheet& s) {
        // value gives the stored text with all its places, whereas displayText gives what the cell
        // shows. Saving has to work from the former, or 9.125 would come back shortened.
        EXPECT_EQ(GridOf(s, 0).Core().value(4, 1), "9.125");
        // OK is pressed with the page opened but nothing typed, the case in which merely loading
        // and saving could alter the file.
        EXPECT_TRUE(s.PressButton(PSBTN_OK));
        EXPECT_TRUE(s.IsEnded());
    });
    EXPECT_EQ(m_scenario.read("ITSpecific.ss2"), before);
}
