// The date-order checks of the measurement pages and the page base that
// runs them and warns.

#include "observed/expdataordercheck.h"

#include "observed/expdatacommonvalues.h"
#include "observed/expdatagrid.h"

#include "notifycapture.h"

#include <gtest/gtest.h>

using namespace observed;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The cases pass "T" as the title, and each one completes the text with a row number and a reason.
// The blank before the line break belongs to the expected message, because the whole string is
// compared.
const std::string kHead = "Error in T order. \nData error on row ";

} // namespace

TEST(OrderCheck, DailyRowsByYearAndMonth)
{
    // The columns are day, month and year. The row number in a message counts from 1 and names the
    // earlier row of the pair, so a fault between the first two rows is reported on row 1.
    struct Case {
        Rows rows;
        std::string message;
    } cases[] = {
        {{{"15", "3", "2010"}, {"20", "2", "2010"}},
         kHead + "1.\nDate is: 3-2010, next date (2-2010) is earlier than this date."},
        {{{"20", "3", "2010"}, {"10", "3", "2010"}}, ""}, // days are not compared
        {{{"1", "1", "2011"}, {"1", "1", "2010"}},
         kHead + "1.\nYear is: 2011, next year (2010) is earlier than this date."},
        {{{"1", "12", "2010"}, {"1", "1", "2011"}, {"1", "2", "2011"}}, ""}, // a new year starts the months again
        {{{"1", "5", "-3"}, {"1", "1", "2010"}}, ""}, // nothing before a year 0 is compared
        {{{"1", "5", "2010"}, {}, {"1", "4", "2010"}},
         kHead + "1.\nYear is: 2010, next year (0) is earlier than this date."}, // an empty row is year 0
        {{}, ""},
    };
    const CExpDataOrderCheck check;
    for (const Case& c : cases) {
        // The old text proves that a check which finds nothing clears the message instead of
        // leaving it untouched.
        std::string message = "stale";
        // An empty expected message stands for a check that returns false, so the flag and the
        // text are tested against each other.
        EXPECT_EQ(check.CheckDailyDateOrder(ExpDataRows(c.rows), "T", message), !c.message.empty());
        EXPECT_EQ(message, c.message);
    }
}

TEST(OrderCheck, LayerRowsByDateThenIncreasingDepth)
{
    const std::string same = ") is the same.";
    // A fourth column holds the depth. The comparison also covers the first row, against a
    // starting state with year 0 and depth 0, hence the messages on row 0. Depths are cut to whole
    // numbers, so 12.5 and 12.7 both become 12 and count as no increase. A falling depth gets the
    // same wording as a repeated one.
    struct Case {
        Rows rows;
        std::string message;
    } cases[] = {
        {{{"10", "5", "2010", "15"}, {"10", "5", "2010", "30"}, {"10", "5", "2010", "30"}},
         kHead + "2.\nDate is: 10-5-2010 for depth 30, next date (10-5-2010 for depth 30" + same},
        {{{"10", "5", "2010", "30"}, {"10", "5", "2010", "15"}},
         kHead + "1.\nDate is: 10-5-2010 for depth 30, next date (10-5-2010 for depth 15" + same},
        {{{"12", "5", "2010", "15"}, {"10", "5", "2010", "15"}},
         kHead + "1.\nDate is: 12-5-2010, next date (10-5-2010) is earlier than this date."},
        {{{"10", "5", "2010", "30"}, {"11", "5", "2010", "15"}}, ""},
        {{{"10", "5", "2010", "0"}}, kHead + "0.\nDate is: 10-5-2010 for depth 0, next date (10-5-2010 for depth 0" + same},
        {{{"10", "5", "2010", ""}}, kHead + "0.\nDate is: 10-5-2010 for depth 0, next date (10-5-2010 for depth 0" + same},
        {{{"10", "5", "2010", "12.5"}, {"10", "5", "2010", "12.7"}},
         kHead + "1.\nDate is: 10-5-2010 for depth 12, next date (10-5-2010 for depth 12" + same},
        {{{"10", "5", "-1", "10"}}, kHead + "0.\nYear is: 0, next year (-1) is earlier than this date."},
        {{{"10", "6", "2010", "10"}, {"10", "5", "2010", "20"}},
         kHead + "1.\nDate is: 6-2010, next date (5-2010) is earlier than this date."},
    };
    const CExpDataOrderCheck check;
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(check.CheckLayerDateOrder(ExpDataRows(c.rows), "T", message), !c.message.empty());
        EXPECT_EQ(message, c.message);
    }
}

namespace {

// A minimal page that owns its rows. The grid is handed over by address, so the rows are a member
// that lives as long as the page.
class Page : public ExpData_CommonValues {
public:
    explicit Page(int kind)
    {
        SetKind(kind);
        SetTitle("Soil Temp Data");
    }
    void Show(const Rows& rows)
    {
        // The rows are replaced inside the same member, so its address stays the same from one
        // call to the next.
        m_rows = ExpDataRows(rows);
        SetGrid(&m_rows);
        SetLoaded();
    }
    ExpDataRows m_rows;
};

} // namespace

TEST(CommonValues, WarnsOnceForALoadedPageWithRowsAndKeepsTheLastResultOtherwise)
{
    NotifyCapture notes;
    const CExpDataOrderCheck check;
    // This page has a checker but skips Show, so it is not loaded and must stay without errors.
    Page never(1);
    never.SetOrderChecker(&check);
    never.WarnDataErrors();
    EXPECT_FALSE(never.HasErrors());

    Page page(1);
    page.SetOrderChecker(&check);
    page.Show({{"10", "5", "2010", "30"}, {"10", "5", "2010", "15"}});
    page.WarnDataErrors();
    EXPECT_TRUE(page.HasErrors());
    // The count also covers the page that was not loaded. The assertion ends the test before at(0)
    // could throw on an empty list.
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages.at(0).icon, nivor::NotifyIcon::Warning);
    EXPECT_EQ(notes.messages.at(0).caption, "NIVOR2");
    // The first 31 characters end just after "order. ", which leaves the row details to the
    // checker's own tests.
    EXPECT_EQ(notes.messages.at(0).text.substr(0, 31), "Error in Soil Temp Data order. ");

    page.Show({}); // emptied: no check, the flag keeps its value
    page.WarnDataErrors();
    EXPECT_TRUE(page.HasErrors());
    EXPECT_EQ(notes.messages.size(), 1u);

    Page daily(0); // kind 0 runs the daily check: depths are not looked at
    daily.SetOrderChecker(&check);
    daily.Show({{"10", "5", "2010", "30"}, {"10", "5", "2010", "15"}});
    daily.WarnDataErrors();
    EXPECT_FALSE(daily.HasErrors());
}

TEST(OrderCheck, DatePartsThatMakeNoDate)
{
    // An empty problem means that nothing is reported. Without a year February is allowed 29 days,
    // so day 30 is refused even then, while day 31 without a month passes.
    const struct {
        const char *day, *month, *year, *problem;
    } cases[] = {
        {"31", "2", "2001", "month 2 of 2001 has 28 days"},
        {"29", "2", "2004", ""}, // every fourth year, as the engine counts
        {"30", "2", "", "month 2 has 29 days"},
        {"31", "4", "2001", "month 4 of 2001 has 30 days"},
        {"0", "", "", "days run from 1 to 31"},
        {"", "13", "2001", "months run from 1 to 12"},
        {"1", "1", "0", "years run from 1 to 9999"},
        // Not judged: what is missing, the missing marker, what the cell type refuses.
        {"31", "", "2001", ""},
        {"31", "-99", "2001", ""},
        {"31", "2x", "2001", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateProblem(c.day, c.month, c.year), c.problem) << c.day << "/" << c.month << "/" << c.year;
}
