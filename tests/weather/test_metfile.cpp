// The daily and hourly weather file formats: byte-exact round trips, the
// fixed comment blocks of new files, the layout rules of the reader, its
// refusals with file and line, and the messages a reading gives.

#include "weather/metfile.h"

#include "shared/fileio.h"

#include "floatsweep.h"
#include "metfixture.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Feeds weather text to the reader, passes the result to the writers and compares bytes, counts
// and messages. The usual path is that ReadMetText fills a MetFileData, Record1FromData makes
// record 1 anew from the days read, and a Build function joins header, record 1 and days into
// text. Giving a Build function the old text keeps its header; giving it nullptr asks for the
// fixed block. Inputs are spelled with exact blanks and line ends, since one lost blank shows up
// as a difference. The disk is used for the sample files, the header-only read and the missing
// file.
std::string Bytes(const std::string& path)
{
    std::string bytes;
    // An ASSERT macro returns without a value, which a function returning a string cannot do, so a
    // failed read is recorded here and the test goes on with whatever bytes there are.
    EXPECT_TRUE(nivor::ReadFileBytes(path, bytes).ok) << path;
    return bytes;
}

// Reads the text and writes it straight back as a save over itself would: the text serves both as
// input and as the old file whose header is kept. Record 1 is made from the data, and only its
// flag is carried over, so the result equals the input only when record 1 already agrees with the
// days.
std::string Rewrite(const std::string& text, MetKind kind)
{
    MetFileData data;
    const MetReadResult r = ReadMetText(text, "x", kind, data);
    EXPECT_TRUE(r.ok) << r.error;
    if (kind == MetKind::Daily)
        return BuildDailyMetText(&text, Record1FromData(data, data.record1.flag), data.daily);
    return BuildHourlyMetText(&text, Record1FromData(data, data.record1.flag), data.hourly);
}

// Ends each line with CRLF, the last one too, so callers give bare lines without line ends.
std::string Crlf(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines)
        s += std::string(l) + "\r\n";
    return s;
}

TEST(MetFile, ReadAndWriteGiveTheSameBytes)
{
    const struct {
        std::string path;
        MetKind kind;
    } files[] = {
        {TestDataPath("weather/daily_small.met"), MetKind::Daily},
        {TestDataPath("weather/hourly_small.hmt"), MetKind::Hourly},
        {std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Meteorology/Example.met", MetKind::Daily},
    };
    for (const auto& f : files) {
        const std::string original = Bytes(f.path);
        // Equality also needs a record 1 in each sample that matches its first and last day,
        // because Rewrite does not copy the dates from the old text.
        EXPECT_EQ(Rewrite(original, f.kind), original) << f.path;
    }
}

TEST(MetFile, HeadersAreKeptAsTheReaderReadsThem)
{
    // A title without "=", indented comments, a comment holding "=" late:
    // each opens with all its days and saves back to the same records.
    const std::string daily = "   1   2000   1   2   3   4   5   6   7    8\r\n"
                              "   2   2000   1   2   3   4   5   6   7    8\r\n";
    // The daily lines above have four blanks before the rain and this hourly line three; the
    // writers must reproduce each, as the comparison of the tail below is by bytes.
    const std::string hourly = "   1   2000   0   1   2   3   4   5   6   7\r\n";
    const struct {
        const char* name;
        std::string header;
        MetKind kind;
        std::string data;
    } cases[] = {
        {"title", "Station 12 daily weather\r\n    2000 1 1    2000 1 2   0\r\n", MetKind::Daily, daily},
        {"indented", "Station 12\r\n = station 12\r\n    2000 1 1    2000 1 2   0\r\n  = Day Year\r\n",
         MetKind::Daily, daily},
        {"late", "=\r\nstation 12, height = 300 m\r\n    2000 1 1    2000 1 2   0\r\nnote: rain = mm\r\n",
         MetKind::Daily, daily},
        {"empty record 1", "=\r\n\r\n=\r\n", MetKind::Daily, daily},
        {"hourly title", "Station 12 hourly weather\r\n    2000 1 1    2000 1 1   1\r\n", MetKind::Hourly, hourly},
        {"hourly indented", " = a\r\n = b\r\n    2000 1 1    2000 1 1   1\r\n = c\r\n", MetKind::Hourly, hourly},
    };
    // The saved text is not compared with the input, as record 1 may change: the empty one comes
    // back filled in from the data. What must hold is that the days survive and that a second save
    // changes nothing.
    for (const auto& c : cases) {
        const std::string text = c.header + c.data;
        MetFileData before, after;
        ASSERT_TRUE(ReadMetText(text, "x", c.kind, before).ok) << c.name;
        const std::string saved = Rewrite(text, c.kind);
        ASSERT_TRUE(ReadMetText(saved, "x", c.kind, after).ok) << c.name;
        EXPECT_EQ(after.RecordCount(), before.RecordCount()) << c.name;
        EXPECT_EQ(Rewrite(saved, c.kind), saved) << c.name << ": a second save changes the file";
        // The end of the saved text must be the data unchanged. Had a day been taken for record 1
        // or for a comment, its line would be missing here.
        EXPECT_EQ(saved.substr(saved.size() - c.data.size()), c.data) << c.name;
    }
}

// A save keeps the header of the file it replaces: read only as far as
// needed, it must give the lines the whole file gives, wherever the first
// read ends (within the header, or within a line whose "=" lies beyond it).
TEST(MetFile, ASaveReadsTheHeaderItKeepsAndNoMore)
{
    TempDir dir;
    const std::string data = MakeDailyMetText(1951, 50);
    // The search starts at the line end before day 1 of 1951, and adding 1 steps over it. So the
    // header keeps its last line end and the days begin exactly at their first blank.
    const std::size_t headerEnd = data.find("\n   1   1951") + 1;
    const std::string oldHeader = data.substr(0, headerEnd), days = data.substr(headerEnd);
    const std::string filler = "= " + std::string(70, '-') + "\r\n";
    std::string longComments;
    // Each filler line has 74 bytes, so the loop stops after 946 lines at 70,004 bytes, more than
    // the 65,536 the late "=" below is measured from.
    while (longComments.size() < 70000)
        longComments += filler;
    // A first data line that is a comment after all: its "=" lies past the first read.
    std::string lateEquals = oldHeader + "   1   1951   1.5   2.5   3.5   4.5   5.5   6.5   7.5    8.5";
    // Padding brings the line to 65,546 bytes, which puts the "=" ten bytes beyond 65,536. The
    // header text before it must be shorter than that, since the count of blanks is an unsigned
    // difference.
    lateEquals += std::string(65536 + 10 - lateEquals.size(), ' ') + "=\r\n";
    const struct {
        const char* name;
        std::string text;
        // Tells whether the head must be the entire file. The first case has 18,263 days after a
        // short header and must stop early; the others either have their header's end beyond the
        // first read or hold no data line to end it.
        bool wholeRead;
    } cases[] = {
        {"short header, long data", data, false},
        {"header beyond the first read", longComments + oldHeader + days, true},
        {"comments after record 1 beyond the first read", oldHeader + longComments + days, true},
        {"a line cut by the first read", lateEquals + days, true},
        {"header only", oldHeader, true},
    };
    // The arguments run day, month, year, while the file has year, month, day. One record 1 serves
    // both calls below, so that a difference can come only from the header lines kept.
    const MetRecord1 r1 = Record1FromDates(1, 1, 1951, 31, 12, 2000, 0);
    for (const auto& c : cases) {
        const std::string path = dir.path() + "/h.met";
        ASSERT_TRUE(nivor::WriteFileAtomic(path, c.text).ok);
        std::string head;
        ASSERT_TRUE(ReadMetFileHead(path, head).ok) << c.name;
        // The partial head and the full text must give the same header lines; this is what lets a
        // save work from the head alone.
        EXPECT_EQ(MetHeaderLines(&head, MetKind::Daily, r1), MetHeaderLines(&c.text, MetKind::Daily, r1)) << c.name;
        // Comparing sizes shows whether reading went on to the end. Without it, a reader that
        // loads every file whole would pass the comparison above.
        EXPECT_EQ(head.size() == c.text.size(), c.wholeRead) << c.name;
    }
    // A file that is not there must be reported as a failure, not as an empty header.
    std::string head;
    EXPECT_FALSE(ReadMetFileHead(dir.path() + "/none.met", head).ok);
}

TEST(MetFile, RealsAreWrittenAsPrintfsGeneralFormWhenThatGivesThemBack)
{
    // The listed values add the awkward cases to the sweep: both zeros, the smallest positive
    // float, one near the largest, and numbers that six digits cannot hold. For example, 999999.5
    // becomes "1e+06" under %g and would read back as 1000000.
    for (float f : FloatSweep({0.0f, -0.0f, 12.5f, 1e-5f, 0.0001f, 123456.5f, 999999.5f, 1234567.0f, -3.4e38f,
                               1.4e-45f, 10.0001545f, std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()})) {
        char general[64];
        std::snprintf(general, sizeof general, "%g", static_cast<double>(f));
        const std::string text = FormatMetReal(f);
        // A NaN is unequal even to itself and its bits need not survive the text, so for values
        // that are not finite only the spelling is checked.
        if (!std::isfinite(f)) {
            EXPECT_EQ(text, general);
            continue;
        }
        // A user's value, or one read with more digits, comes back bit for bit.
        const float back = std::strtof(text.c_str(), nullptr);
        // Comparing the bits rather than using == tells -0 from 0, which == takes as equal.
        EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
        // The short form is required only where it loses nothing. 12.5 must stay "12.5", while
        // 1234567 gives "1.23457e+06", reads back as 1234570 and so needs the longer form.
        if (std::strtof(general, nullptr) == f) {
            EXPECT_EQ(text, general);
        }
    }
}

TEST(MetFile, NewFilesGetTheFixedBlockOfTheirKind)
{
    // The example weather file was written as a new daily file.
    const std::string example = Bytes(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Meteorology/Example.met");
    MetFileData data;
    ASSERT_TRUE(ReadMetText(example, "Example.met", MetKind::Daily, data).ok);
    // With nullptr there is no old header to keep, so the whole example must come from the fixed
    // block, the days and a record 1 with flag 0.
    EXPECT_EQ(BuildDailyMetText(nullptr, Record1FromData(data, 0), data.daily), example);

    const std::vector<std::string>& daily = MetFixedCommentBlock(MetKind::Daily);
    const std::vector<std::string>& hourly = MetFixedCommentBlock(MetKind::Hourly);
    ASSERT_EQ(daily.size(), 35u);
    ASSERT_EQ(hourly.size(), 34u);
    // The rulers differ in length: 79 equal signs here, but 78 in the last daily line and in the
    // hourly one. Making them alike would change the bytes of new files.
    EXPECT_EQ(daily[14], std::string(79, '=') + "+");
    EXPECT_EQ(daily[34], std::string(78, '=') + "+");
    EXPECT_EQ(hourly[3], "=                   User edited/created hourly met file");
    // The blank after the "=" belongs to the line; trimming line ends in the block would break
    // this.
    EXPECT_EQ(hourly[12], "= ");
    EXPECT_EQ(hourly[14], std::string(78, '=') + "+");
    EXPECT_EQ(hourly[13], daily[13]);

    HourlyMetRecord h;
    // Day 32 is 1 February, which is why record 1 below is given as 1/2/2001.
    h.day = 32;
    h.year = 2001;
    h.hour = 5;
    h.rain = 0.5f;
    const std::string text = BuildHourlyMetText(nullptr, Record1FromDates(1, 2, 2001, 1, 2, 2001, 1), {h});
    const std::vector<std::string> lines = nivor::SplitLines(text);
    // 34 comment lines, record 1 and one data line make 36. The first 15 comments stand before
    // record 1, at index 15, and the other 19 after it, which leaves index 35 for the data.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[15], "    2001 2 1    2001 2 1   1");
    EXPECT_EQ(lines[16], hourly[15]);
    EXPECT_EQ(lines[35], "   32   2001   5   0   0   0   0   0   0   0.5");
    // The second argument is the number of blanks before the rain. A new hourly file has three, as
    // in the line above; with 4 only that gap grows.
    EXPECT_EQ(FormatHourlyLine(h, 4), "   32   2001   5   0   0   0   0   0   0    0.5");
}

TEST(MetFile, RealsHaveSixSignificantDigitsUnlessTheyNeedMore)
{
    // Shows where the form changes: 0.0001 is still written out but 1e-05 takes an exponent, as %g
    // does. 1234567 needs seven digits and 10.0001545 nine, so both go beyond the usual six.
    const struct {
        float value;
        const char* text;
    } cases[] = {{0, "0"},           {12.5f, "12.5"},      {1e-05f, "1e-05"},  {0.0001f, "0.0001"},
                 {1234567, "1234567"}, {100000, "100000"}, {-3.25f, "-3.25"}, {6.2f, "6.2"}, {10.0001545f, "10.0001545"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatMetReal(c.value), c.text) << c.text;
}

TEST(MetFile, LayoutRules)
{
    // Line 1 is never record 1: a file that starts with record 1 takes its
    // first data line as record 1.
    MetFileData data;
    MetReadResult r = ReadMetText(Crlf({"    2000 1 1    2000 1 2   0", "   1   2000   1   2   3   4   5   6   7    8",
                                        "   2   2000   1   2   3   4   5   6   7    8"}),
                                  "a.met", MetKind::Daily, data);
    ASSERT_TRUE(r.ok) << r.error;
    // The line "1 2000 1 2 ..." is read in record 1's order, so its day lands in the begin year
    // and its year in the begin month. The odd values are accepted without an error.
    EXPECT_EQ(data.record1.beginYear, 1);
    EXPECT_EQ(data.record1.beginMonth, 2000);
    ASSERT_EQ(data.daily.size(), 1u);
    EXPECT_EQ(data.daily[0].day, 2);

    // No second comment block, LF line ends, blank lines and a short
    // record 1 (missing values are 0).
    r = ReadMetText("=\n    2000 1 1\n   1   2000   1   2   3   4   5   6   7    8\n\n  \t \n"
                    "   2   2000   1.5   2   3   4   5   6   7    9\n",
                    "b.met", MetKind::Daily, data);
    ASSERT_TRUE(r.ok) << r.error;
    // The reading before left 2 here, the fourth value of its record 1. So 0 also shows that a
    // missing value is reset and not kept from the last use of the same data object.
    EXPECT_EQ(data.record1.endYear, 0);
    // Two records, not three: a new reading replaces the records the object held, and the blank
    // lines between the days add none.
    ASSERT_EQ(data.daily.size(), 2u);
    EXPECT_FLOAT_EQ(data.daily[1].tempMin, 1.5f);
    EXPECT_FLOAT_EQ(data.daily[1].rain, 9);
    EXPECT_EQ(data.DaySpan(), 2);

    // A gap of missing days: the span is longer than the records.
    r = ReadMetText(Crlf({"=", "    2000 1 1    2000 1 10   0", "   1   2000   1   2   3   4   5   6   7    8",
                          "   10   2000   1   2   3   4   5   6   7    8"}),
                    "c.met", MetKind::Daily, data);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(data.RecordCount(), 2);
    // Both ends count: day 1 to day 10 is 10 days, though only two of them have a record.
    EXPECT_EQ(data.DaySpan(), 10);
}

TEST(MetFile, MalformedFilesAreRefusedWithFileAndLine)
{
    const std::string head = "=\r\n    2000 1 1    2000 1 1   0\r\n=\r\n";
    const struct {
        std::string text;
        MetKind kind;
        // Values are counted from 1 with the day as the first, so "abc" after 1 2000 1 2 3 is
        // value 6. Nine values would pass without rain, yet the message for eight still asks for
        // ten. Day, year and hour are named instead of numbered, and day and hour must be whole
        // numbers; 1e39 is refused because it exceeds a float's range.
        const char* error;
    } cases[] = {
        {"=\r\n=\r\n", MetKind::Daily, "d.met:3: the file ends before record 1"},
        {"=\r\n    2000 x 1\r\n", MetKind::Daily, "d.met:2: record 1: expected a number"},
        {head, MetKind::Daily, "d.met:2: no data line follows record 1"},
        {head + "\r\n  \r\n", MetKind::Daily, "d.met:2: no data line follows record 1"},
        {head + "   1   2000   1   2   3   4   5   6\r\n", MetKind::Daily, "d.met:4: expected 10 values, found 8"},
        {head + "   1   2000   1   2   3   4   5   6   7   8   9\r\n", MetKind::Daily,
         "d.met:4: expected 10 values, found 11"},
        {head + "   1   2000   1   2   3   abc   5   6   7    8\r\n", MetKind::Daily,
         "d.met:4: value 6: expected a number"},
        {head + "   1   2000   1   2   3   nan   5   6   7    8\r\n", MetKind::Daily, "d.met:4: value 6:"},
        {head + "   1   2000   1   2   3   1e39   5   6   7    8\r\n", MetKind::Daily, "d.met:4: value 6:"},
        {head + "   1.5   2000   1   2   3   4   5   6   7    8\r\n", MetKind::Daily, "d.met:4: day of the year:"},
        {head + "   1   0   1   2   3   4   5   6   7    8\r\n", MetKind::Daily, "d.met:4: year 0 is outside 1 to 9999"},
        {head + "   1   10000   1   2   3   4   5   6   7    8\r\n", MetKind::Daily, "d.met:4: year 10000"},
        {head + "   366   2001   1   2   3   4   5   6   7    8\r\n", MetKind::Daily,
         "d.met:4: day of the year 366 is outside 1 to 365"},
        {head + "   0   2000   1   2   3   4   5   6   7    8\r\n", MetKind::Daily,
         "d.met:4: day of the year 0 is outside 1 to 366"},
        {head + "   1   2000   0.5   2   3   4   5   6   7    8\r\n", MetKind::Hourly, "d.met:4: hour:"},
    };
    for (const auto& c : cases) {
        MetFileData data;
        const MetReadResult r = ReadMetText(c.text, "d.met", c.kind, data);
        EXPECT_FALSE(r.ok) << c.error;
        // Searching backwards from position 0 can match only at the start, so this compares a
        // prefix. Entries that end at "value 6:" leave the rest of the wording open.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
    MetFileData leap;
    // Day 366 is refused for 2001 above but must be accepted in a leap year, so the limit depends
    // on the year of the line.
    EXPECT_TRUE(ReadMetText(head + "   366   2000   1   2   3   4   5   6   7    8\r\n", "d.met", MetKind::Daily, leap).ok);
}

TEST(MetFile, LinesWithoutTheirRainReadAsNoRainAndAreNamedOnce)
{
    const std::string head = "=\r\n    2000 1 1    2000 1 3   0\r\n=\r\n";
    MetFileData data;
    // Nine values: the rain, the optional tenth, is missing on two lines.
    MetReadResult r = ReadMetText(head + "   1   2000   1   2   3   4   5   6   7\r\n"
                                         "   2   2000   1   2   3   4   5   6   7    8\r\n"
                                         "   3   2000   1   2   3   4   5   6   7\r\n",
                                  "d.met", MetKind::Daily, data);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(data.daily.size(), 3u);
    // The ninth value must still land in its own field: a missing rain leaves the columns before
    // it where they are.
    EXPECT_EQ(data.daily[0].par, 7.0f);
    EXPECT_EQ(data.daily[0].rain, 0.0f);
    EXPECT_EQ(data.daily[1].rain, 8.0f);
    EXPECT_EQ(data.daily[2].rain, 0.0f);
    EXPECT_EQ(r.notice, "d.met:4: 2 data lines are without the rain, the optional tenth value; their rain is read as 0.");

    // The hourly rain is optional alike; a whole file has no notice.
    r = ReadMetText(head + "   1   2000   0   1   2   3   4   5   6\r\n", "h.hmt", MetKind::Hourly, data);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(data.hourly[0].par, 6.0f);
    EXPECT_EQ(data.hourly[0].rain, 0.0f);
    EXPECT_EQ(r.notice, "h.hmt:4: 1 data line is without the rain, the optional tenth value; its rain is read as 0.");
    r = ReadMetText(head + "   1   2000   1   2   3   4   5   6   7    8\r\n", "d.met", MetKind::Daily, data);
    // The result of the earlier reading had a notice, so a complete file must come back with an
    // empty one.
    EXPECT_EQ(r.notice, "");
}

// A long file is read in runs of lines side by side: what it gives must be
// what one reading from the top gives, whichever run a line falls in.
TEST(MetFile, LongFilesReadAsOneReadingFromTheTop)
{
    const std::string text = MakeDailyMetText(1901, 80); // 29,220 days
    std::vector<std::string> lines = nivor::SplitLines(text);
    // The days are the last lines of the text, so counting back from the end finds the first
    // without knowing the header's length.
    const std::size_t firstData = lines.size() - 29220;
    auto joined = [](const std::vector<std::string>& ls) { return nivor::JoinLines(ls, nivor::LineEnd::CRLF); };
    EXPECT_EQ(Rewrite(text, MetKind::Daily), text);
    MetFileData data;
    ASSERT_TRUE(ReadMetText(text, "d.met", MetKind::Daily, data).ok);
    EXPECT_EQ(data.daily.size(), 29220u);
    EXPECT_EQ(data.daily.back().year, 1980);
    // The 80 years from 1901 end in 1980, a leap year; 80 times 365 plus 20 leap days gives the
    // 29,220.
    EXPECT_EQ(data.daily.back().day, 366);

    // Finds the last blank, steps back over the gap to the end of the value before it and cuts
    // there: "7    8" becomes "7", with no blanks left behind.
    auto dropRain = [](std::string& line) { line.erase(line.find_last_not_of(' ', line.rfind(' ')) + 1); };
    // Overwrites the year's first digit. The search for the gap starts at index 5, which is at or
    // before the gap after the day only if the day has two or three digits; indexes added to the
    // broken lists must keep to such days.
    auto breakYear = [](std::string& line) { line.replace(line.find("   ", 5) + 3, 1, "x"); };
    const struct {
        std::vector<std::size_t> noRain, broken; // data line indexes
        std::size_t named;                       // the data line the message names
        const char* expected;                    // the error, or the notice when nothing is broken
    } cases[] = {
        {{20000, 3}, {}, 3, "d.met:%d: 2 data lines are without the rain"},
        {{}, {25000, 9000}, 9000, "d.met:%d: year:"},
        {{}, {29219}, 29219, "d.met:%d: year:"},
        {{100}, {28000}, 28000, "d.met:%d: year:"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> changed = lines;
        for (std::size_t i : c.noRain)
            dropRain(changed[firstData + i]);
        for (std::size_t i : c.broken)
            breakYear(changed[firstData + i]);
        char prefix[96];
        // The index counts from 0 and the line numbers in messages from 1, hence the added 1.
        std::snprintf(prefix, sizeof prefix, c.expected, static_cast<int>(firstData + c.named) + 1);
        const MetReadResult r = ReadMetText(joined(changed), "d.met", MetKind::Daily, data);
        EXPECT_EQ(r.ok, c.broken.empty()) << prefix;
        EXPECT_EQ((c.broken.empty() ? r.notice : r.error).rfind(prefix, 0), 0u) << r.notice << r.error;
    }
}

TEST(MetFile, MissingFileIsNotAnError)
{
    TempDir dir;
    MetFileData data;
    const MetReadResult r = ReadMetFile(dir.file("none.met"), MetKind::Daily, data);
    EXPECT_FALSE(r.ok);
    // The reading is not ok either way; the missing flag is what lets a caller tell an absent file
    // from a malformed one.
    EXPECT_TRUE(r.missing);
    EXPECT_EQ(data.RecordCount(), 0);
}

TEST(MetFile, RecordOneThatDoesNotMatchTheDataIsReportedAndCorrected)
{
    std::string text = "=\r\n    2000 1 1    2000 12 31   0\r\n=\r\n";
    for (int day = 2; day <= 365; ++day) // 2 January to 30 December 2000
        text += "   " + std::to_string(day) + "   2000   1   2   3   4   0   50   0    0\r\n";
    MetFileData data;
    ASSERT_TRUE(ReadMetText(text, "y.met", MetKind::Daily, data).ok);
    EXPECT_EQ(Pre1900Warning(data), "");
    const std::vector<std::string> messages = DateMismatchMessages(data);
    // Begin and end are checked separately, one message each. The messages write day/month/year,
    // the reverse of the order in record 1.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "The defined begin date (1/1/2000) does not match the actual data begin date "
                           "(2/1/2000).\nDates will be corrected on save.");
    EXPECT_EQ(messages[1], "The defined end date (31/12/2000) does not match the actual data end date "
                           "(30/12/2000).\nDates will be corrected on save.");
    // The correction the messages promise: the new record 1 takes its dates from the first and
    // last day read, not from the old record 1.
    EXPECT_EQ(FormatRecord1(Record1FromData(data, 0)), "    2000 1 2    2000 12 30   0");
}

TEST(MetFile, OnePre1900WarningPerReading)
{
    const std::string text = "=\r\n    1899 1 1    1899 1 2   0\r\n   1   1899   1   2   3   4   0   50   0    0\r\n"
                             "   2   1899   1   2   3   4   0   50   0    0\r\n";
    MetFileData data;
    ASSERT_TRUE(ReadMetText(text, "old.met", MetKind::Daily, data).ok);
    // Both years of record 1 and both days are from 1899, yet the result is a single text.
    EXPECT_EQ(Pre1900Warning(data), "WARNING:\nNIVOR cannot handle meteorological data from before the year 1900.\n"
                                    "If you use data from before 1900, unexpected behavior will occur");
    EXPECT_TRUE(DateMismatchMessages(data).empty());

    // Only record 1's end year is early; the hourly text differs.
    const std::string hourly = "=\r\n    2000 1 1    1800 1 1   1\r\n   1   2000   0   1   2   3   0   50   0   0\r\n";
    ASSERT_TRUE(ReadMetText(hourly, "old.hmt", MetKind::Hourly, data).ok);
    // The data is from 2000, so record 1 alone is enough to raise the warning. The two kinds
    // differ in the program's name and in the last sentence, so one shared text would not do.
    EXPECT_EQ(Pre1900Warning(data), "WARNING:\nNIVOR2 cannot handle meteorological data from before the year 1900.\n"
                                    "Please modify data accordingly.");
}

} // namespace
