/*
 * Checks the Scenario.qvp file and the time stamps in it, which may be a count of seconds or a
 * date text in local time. The stamp tests compare parsing and formatting with the C library's own
 * mktime and localtime_r, so they hold in whatever time zone they run. The file tests write a
 * scenario folder, read it back or update it, and compare fields and exact bytes. File times are
 * set by hand where a result depends on them, so nothing hangs on the speed of the test.
 */
#include "app/scenariofile.h"

#include "shared/fileops.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <utime.h>

using namespace nivor;

namespace {

// Turns a local clock time into seconds with mktime, which carries days a month lacks into the
// next one: February 31, 2018 becomes March 3. The clock change test relies on that.
int64_t localTime(int y, int mo, int d, int h, int mi, int s)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value leaves it to mktime to find out whether summer time applies; 0 would put
    // summer dates an hour off in zones that have it.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Sets access and modification time alike. It returns void because ASSERT_EQ needs that, and a
// failure leaves only this helper, not the calling test.
void setTime(const std::string& path, int64_t t)
{
    utimbuf b{static_cast<time_t>(t), static_cast<time_t>(t)};
    ASSERT_EQ(utime(path.c_str(), &b), 0) << path;
}

} // namespace

TEST(ParseStampDate, Table)
{
    // There are three outcomes: a time, an error, and 0 without an error for text that is not a
    // date stamp at all, such as an empty string or a bare number.
    struct Case {
        const char* text;
        int64_t expected; // -1: error
    };
    // The first rows pin the 12-hour clock: 12:30 AM is hour 0, 12:30 PM is hour 12, and 01:05 PM
    // is hour 13.
    const Case cases[] = {
        {"Dec 16, 2023  12:30:00 AM", localTime(2023, 12, 16, 0, 30, 0)},
        {"Dec 16, 2023  12:30:00 PM", localTime(2023, 12, 16, 12, 30, 0)},
        {"Jan 02, 1995  01:05:09 PM", localTime(1995, 1, 2, 13, 5, 9)},
        {"Jul 4, 2001  11:59:59 AM", localTime(2001, 7, 4, 11, 59, 59)},
        {"1702686600", 0},                       // no month: not a text stamp
        {"", 0},
        {"Feb 30, 1969  10:00:00 AM", -1},       // year before 1970
        {"Mar 32, 2000  10:00:00 AM", -1},       // day out of range
        {"Mar 3, 2000  10:61:00 AM", -1},        // minute out of range
    };
    for (const Case& c : cases) {
        bool ok = true;
        const int64_t t = ParseStampDate(c.text, &ok);
        if (c.expected < 0) {
            EXPECT_FALSE(ok) << c.text;
        } else {
            EXPECT_TRUE(ok) << c.text;
            EXPECT_EQ(t, c.expected) << c.text;
        }
    }
}

TEST(ParseStampDate, NumericStampsAndFormatting)
{
    bool ok = false;
    // A count of seconds is taken as it stands, and 0 is a valid stamp. A negative count or a word
    // without a date clears ok.
    EXPECT_EQ(StampToTime("1702686600", &ok), 1702686600);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StampToTime("0", &ok), 0);
    EXPECT_TRUE(ok);
    StampToTime("-5", &ok);
    EXPECT_FALSE(ok);
    StampToTime("soon", &ok);
    EXPECT_FALSE(ok);

    std::string text;
    ASSERT_TRUE(FormatStampTime(localTime(2023, 12, 16, 0, 30, 0), text));
    EXPECT_EQ(text, "Dec 16, 2023  12:30:00 AM");
    ASSERT_TRUE(FormatStampTime(localTime(1999, 3, 5, 15, 4, 0), text));
    EXPECT_EQ(text, "Mar 05, 1999  03:04:00 PM");
    // What the formatter writes must parse back to the same second.
    EXPECT_EQ(ParseStampDate(text), localTime(1999, 3, 5, 15, 4, 0));
    EXPECT_FALSE(FormatStampTime(-1, text));
    // A count of seconds whose year would overflow the calendar's int.
    EXPECT_FALSE(FormatStampTime(67768004603225304LL, text));
    EXPECT_FALSE(FormatStampTime(INT64_MAX, text));
    EXPECT_TRUE(FormatStampTime(253370000000LL, text)); // in 9998

    // Noon, midnight, single digits and the last years read as printf would write them.
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int64_t t : {int64_t{0}, int64_t{43200}, int64_t{1702686600}, localTime(2024, 1, 1, 0, 0, 5),
                      localTime(2024, 7, 9, 12, 59, 59), localTime(2001, 10, 31, 23, 7, 1), int64_t{253370000000LL}}) {
        const std::time_t tt = static_cast<std::time_t>(t);
        std::tm tm{};
        ASSERT_TRUE(localtime_r(&tt, &tm));
        char expected[64];
        // The remainder by 12 needs the special case for 0: hours 0 and 12 both print as 12, while
        // 23 prints as 11 PM.
        std::snprintf(expected, sizeof expected, "%s %02d, %04d  %02d:%02d:%02d %s", months[tm.tm_mon], tm.tm_mday,
                      tm.tm_year + 1900, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, tm.tm_min, tm.tm_sec,
                      tm.tm_hour < 12 ? "AM" : "PM");
        ASSERT_TRUE(FormatStampTime(t, text)) << t;
        EXPECT_EQ(text, expected) << t;
    }
}

// Text stamps are turned into times without mktime where the clock shows
// the time once; around clock changes, in zones with half-hour and midnight
// changes, and on days a month lacks, the result must be mktime's.
TEST(ParseStampDate, AgreesWithMktimeAcrossClockChanges)
{
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* const was = std::getenv("TZ");
    // Copied at once, because setenv may make the pointer from getenv invalid. Afterwards the
    // pointer only tells whether TZ was set at all.
    const std::string saved = was ? was : "";
    // Both the parser and the expected value depend on the process-wide zone, so tzset follows
    // each change of TZ to make the C library take it up.
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "America/Sao_Paulo",
                             "Asia/Kolkata", "UTC"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        int checked = 0;
        for (int year : {1975, 2018, 2024})
            for (int month : {2, 3, 4, 10, 11})
                for (int day = 1; day <= 31; ++day)
                    for (int halfHour = 0; halfHour < 48; ++halfHour) {
                        // Every third day is shifted by 15 minutes to hit times between the half
                        // hours. For half hour 25 on day 3 this gives hour 12 and minute 1 * 30 +
                        // 15 = 45, the highest minute that can occur.
                        const int hour = halfHour / 2, minute = halfHour % 2 * 30 + (day % 3 == 0 ? 15 : 0);
                        char text[64];
                        std::snprintf(text, sizeof text, "%s %02d, %04d  %02d:%02d:07 %s", months[month - 1], day,
                                      year, hour % 12 == 0 ? 12 : hour % 12, minute, hour < 12 ? "AM" : "PM");
                        bool ok = false;
                        const int64_t got = ParseStampDate(text, &ok);
                        // Days up to 31 are accepted for every month, even February; the table
                        // above shows that 32 is not.
                        ASSERT_TRUE(ok) << zone << " " << text;
                        ASSERT_EQ(got, localTime(year, month, day, hour, minute, 7)) << zone << " " << text;
                        ++checked;
                    }
        // 3 years, 5 months, 31 days and 48 half hours make 22320 stamps per zone.
        EXPECT_EQ(checked, 3 * 5 * 31 * 48);
    }
    // A TZ that was unset must be unset again, since an empty TZ is not the same as none. Later
    // tests share this process and its zone.
    if (was)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(ScenarioFile, RoundTripWithCrLf)
{
    TempDir dir;
    ScenarioFileData d;
    d.name = "Field 7";
    d.description = "Loam with winter wheat";
    d.inputTime = "1700000123";
    d.runTime = "1700000100";
    d.status = 0;
    d.stale = 1;
    ASSERT_TRUE(WriteScenarioFile(dir.path(), d).ok);
    // The exact bytes matter: five CRLF lines, with status and stale flag on the last one, three
    // spaces apart.
    EXPECT_EQ(dir.read("Scenario.qvp"), "Field 7\r\nLoam with winter wheat\r\n1700000123\r\n1700000100\r\n0   1\r\n");

    ScenarioFileData back;
    ASSERT_TRUE(ReadScenarioFile(dir.path(), back));
    EXPECT_EQ(back.name, d.name);
    EXPECT_EQ(back.description, d.description);
    EXPECT_EQ(back.inputTime, d.inputTime);
    EXPECT_EQ(back.runTime, d.runTime);
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.stale, 1);

    // The same stamp again succeeds and leaves the file's time alone.
    const std::string path = dir.file("Scenario.qvp");
    // Moving the file's time back an hour makes a rewrite visible even where file times are
    // coarse. The time is then read back, so the comparison uses what the file system really
    // stored.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    const auto time = std::filesystem::last_write_time(path);
    ASSERT_TRUE(WriteScenarioFile(dir.path(), d).ok);
    EXPECT_TRUE(std::filesystem::last_write_time(path) == time);
}

TEST(ScenarioFile, StatusOfOlderAndDamagedFiles)
{
    TempDir dir;
    ScenarioFileData d;
    // Without a file the read fails and the status is 2, the same value a file with too few lines
    // gives.
    EXPECT_FALSE(ReadScenarioFile(dir.path(), d));
    EXPECT_EQ(d.status, 2);

    // The missing fifth line leaves the status at 2, but the other fields are still read, with the
    // blanks around them cut off.
    dir.write("Scenario.qvp", "A\nold  \n  Dec 16, 2023  12:30:00 AM \n0\n");
    ASSERT_TRUE(ReadScenarioFile(dir.path(), d));
    EXPECT_EQ(d.status, 2); // four lines: not settled
    EXPECT_EQ(d.description, "old");
    EXPECT_EQ(d.inputTime, "Dec 16, 2023  12:30:00 AM");

    // A fifth line that is present but not a number reads as status 0, unlike a missing one.
    dir.write("Scenario.qvp", "A\nd\n1\n1\nnone\n");
    ASSERT_TRUE(ReadScenarioFile(dir.path(), d));
    EXPECT_EQ(d.status, 0);

    // A lone number is the status, and the stale flag that does not follow it reads as 0.
    dir.write("Scenario.qvp", "A\nd\n1\n1\n1\n");
    ASSERT_TRUE(ReadScenarioFile(dir.path(), d));
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.stale, 0);
}

TEST(ScenarioFile, RunStampTakesTheLatestInputAfterTheRun)
{
    TempDir dir;
    MakeDirectory(dir.file("Field"));
    TempDir& d = dir;
    d.write("Field/Scenario.qvp", "Old\nMy field   \n1\n1\n0   1\r\n");
    // The time of CNTRL.DAT becomes the run time. qvzzzz.002 is 500 seconds later and gives the
    // input time 1000000500; qvzzzz.000 is 1000 seconds earlier and does not count.
    setTime(d.write("Field/CNTRL.DAT", "x"), 1000000000);
    setTime(d.write("Field/qvzzzz.000", "x"), 999999000);
    setTime(d.write("Field/qvzzzz.002", "x"), 1000000500);
    ASSERT_TRUE(UpdateScenarioRunStamp(d.file("Field")).ok);
    // The name comes from the folder, so "Old" becomes "Field". The description is kept without
    // its trailing blanks, "0   1" turns into "1   0", and all lines now end in CRLF.
    EXPECT_EQ(d.read("Field/Scenario.qvp"), "Field\r\nMy field\r\n1000000500\r\n1000000000\r\n1   0\r\n");
}
