/*
 * Checks the text of ipnames.dat, its writing and reading back, and the fixed-width period cells
 * that feed it. One complete input serves both the golden comparison and the write tests, which
 * blank one path at a time to provoke a refusal. The last test builds the input from a settings
 * record instead.
 */
#include "app/ipnames.h"

#include "shared/cmasters.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace nivor;

namespace {

IpnamesInput field7(const std::string& root)
{
    IpnamesInput in;
    in.scenarioDir = root + "/Field 7";
    in.analysisDir = root + "/Analysis";
    in.dailyWeatherPath = root + "/Meteorology/site.met";
    in.breakpointRainPath = root + "/Meteorology/site.brk";
    in.snowPath = root + "/Meteorology/site.sno";
    // A cell is two columns of month, two of day and four of year, padded with blanks: " 1 51990"
    // is 5 January 1990, and "12 31995" is 3 December 1995.
    EXPECT_TRUE(ParsePeriodCell(" 1 51990", in.beginDay, in.beginMonth, in.beginYear));
    EXPECT_TRUE(ParsePeriodCell("12 31995", in.endDay, in.endMonth, in.endYear));
    for (int r = 0; r < 8; ++r)
        for (int m = 0; m < 12; ++m)
            in.metmod[r][m] = r < 2 ? 0.0f : 100.0f;
    // One cell in a row of zeros and one in a row of hundreds get fractions, so the golden text
    // also covers values that differ within a row.
    in.metmod[1][6] = 1.5f;
    in.metmod[6][6] = 110.5f;
    return in;
}

// Binary mode keeps the line ends as stored, which an exact comparison needs. A file that cannot
// be opened gives an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(Ipnames, GoldenFile)
{
    // The fixed root keeps the paths in the text the same on every machine; nothing is written
    // there.
    EXPECT_EQ(IpnamesText(field7("/proj")), readFile(TestDataPath("app/ipnames_golden.dat")));
}

TEST(Ipnames, WrittenWholeOrNotAtAll)
{
    TempDir root;
    fs::create_directories(root.file("Field 7"));
    IpnamesInput in = field7(root.path());
    IpnamesResult r = WriteIpnames(in);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.simStartDayOfYear, 5);
    const std::string whole = root.read("Field 7/ipnames.dat");

    // The member pointer lets one loop blank a different path in each round, starting from a fresh
    // copy of the valid input.
    struct Case {
        std::string IpnamesInput::*field;
        const char* message;
    };
    const Case cases[] = {
        {&IpnamesInput::dailyWeatherPath, "Must first select a Daily Meteorology Datafile"},
        {&IpnamesInput::breakpointRainPath, "Must first select a Break-Point Rainfall Datafile"},
        {&IpnamesInput::snowPath, "Must first select a Snow Datafile"},
    };
    for (const Case& c : cases) {
        IpnamesInput missing = in;
        missing.*(c.field) = "";
        r = WriteIpnames(missing);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(root.read("Field 7/ipnames.dat"), whole); // the old list keeps its period
    }

    int period[6];
    ASSERT_TRUE(ReadSimulationPeriod(root.file("Field 7"), period));
    EXPECT_EQ(std::vector<int>(period, period + 6), (std::vector<int>{5, 1, 1990, 3, 12, 1995}));
    // Only the Field 7 folder received a list, so reading the root itself must fail.
    EXPECT_FALSE(ReadSimulationPeriod(root.path(), period));
}

TEST(Ipnames, PeriodCells)
{
    int d = 0, m = 0, y = 0;
    EXPECT_EQ(FormatPeriodCell(5, 1, 1990), " 1 51990");
    EXPECT_EQ(FormatPeriodCell(31, 12, 1999), "12311999");
    EXPECT_TRUE(ParsePeriodCell("12311999", d, m, y));
    EXPECT_EQ(d, 31);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(y, 1999);
    // In turn: empty, one character short, month 13, letters for the month, and a blank month.
    for (const char* bad : {"", "1231199", "13011999", "ab011999", "  011999"})
        EXPECT_FALSE(ParsePeriodCell(bad, d, m, y)) << bad;
}

TEST(Ipnames, FromSettingsRecord)
{
    CMasters s{};
    std::strcpy(s.dailyWeatherPath, "/p/Meteorology/a.met");
    std::strcpy(s.breakpointRainPath, "/p/Meteorology/a.brk");
    std::strcpy(s.snowPath, "/p/Meteorology/a.sno");
    s.metmod[3][11] = 99.5f;
    const IpnamesInput in = IpnamesFromSettings(s, "/p/Field", "/p/Analysis");
    EXPECT_EQ(in.dailyWeatherPath, "/p/Meteorology/a.met");
    EXPECT_EQ(in.snowPath, "/p/Meteorology/a.sno");
    EXPECT_EQ(in.metmod[3][11], 99.5f);
    EXPECT_NE(IpnamesText(in).find("\r\n/p/Analysis/Field.ana\r\n"), std::string::npos);
}
