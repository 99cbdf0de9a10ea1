// The storm normaliser: interval shifts at the intensity bounds, cuts at dry
// intervals and at midnight, rain handed to the next storm, malformed input,
// and the file it writes.

#include "weather/brknormalize.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Pairs = std::vector<float>;

BrkPointStorms Storm(int day, Pairs pairs, int year = 2001)
{
    const int count = static_cast<int>(pairs.size() / 2);
    const float total = pairs.size() >= 2 ? pairs[pairs.size() - 2] : 0.0f;
    return BrkPointStorms(year, day, count, 0, total, std::move(pairs));
}

void ExpectPairs(const Pairs& actual, const Pairs& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << "value " << i;
}

struct Normalized {
    TempDir dir;
    BrkPointNormalize n;
    bool ok = false;
    explicit Normalized(std::vector<BrkPointStorms> storms, float lo = 0.1f, float hi = 10.0f) : n(lo, hi)
    {
        ok = n.NormalizeBrkFile(dir.file("x_Norm.BRK"), std::move(storms));
    }
};

} // namespace

TEST(BrkNormalize, IntervalShiftsAtTheBounds)
{
    const BrkPointNormalize n; // 0.1 .. 10 cm/h
    const struct {
        float cm, hours, minutes;
    } cases[] = {
        {1.27f, 1.0f, 0.0f},                // 0.5 in in an hour: inside
        {2.54f, 5.0f / 60.0f, 10.24f},      // 1 in in 5 minutes: lengthened
        {0.0254f, 1.0f, -44.76f},           // 0.01 in in an hour: shortened
        {5.0f, 0.0f, 0.0f},                 // no duration: no shift
    };
    for (const auto& c : cases)
        EXPECT_NEAR(n.IntervalTimeShift(c.cm, c.hours), c.minutes, 1e-3) << c.cm << " cm in " << c.hours << " h";

    // Each shift, truncated to whole minutes, moves every later time.
    Pairs p{0, 600, 1.0f, 605, 1.5f, 665, 1.51f, 725};
    int dry = -1;
    EXPECT_TRUE(n.ApplyIntensityBounds(p, dry));
    ExpectPairs(p, {0, 600, 1.0f, 615, 1.5f, 675, 1.51f, 691});

    // A minimum above the maximum is applied as given: the minimum test first.
    const BrkPointNormalize upside(10.0f, 5.0f);
    EXPECT_NEAR(upside.IntervalTimeShift(1.27f, 1.0f), -52.38f, 1e-3);
}

TEST(BrkNormalize, DryIntervalsSplitTheStorm)
{
    Normalized r({Storm(100, {0, 600, 0.5f, 660, 0.5f, 720, 1.0f, 780, 1.0f, 800, 1.5f, 860})});
    ASSERT_TRUE(r.ok) << r.n.GetMessage();
    const auto& s = r.n.Storms();
    ASSERT_EQ(s.size(), 3u);
    ExpectPairs(s[0].pairs, {0, 600, 0.5f, 660});
    ExpectPairs(s[1].pairs, {0, 720, 0.5f, 780});
    ExpectPairs(s[2].pairs, {0, 800, 0.5f, 860});
    for (const auto& piece : s) {
        EXPECT_EQ(piece.breakpointCount, 2);
        EXPECT_NEAR(piece.totalDepth, 0.5f, 1e-5);
        EXPECT_EQ(piece.day, 100);
    }
}

TEST(BrkNormalize, MidnightCutsAndShortOverruns)
{
    {   // Five minutes past midnight in its last pair: pulled back, kept whole.
        Normalized r({Storm(100, {0, 1380, 0.5f, 1445})});
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.n.Storms().size(), 1u);
        ExpectPairs(r.n.Storms()[0].pairs, {0, 1380, 0.5f, 1440});
    }
    {   // Cut at midnight, the depth there interpolated; the rest starts the
        // next day at (0, 0).
        Normalized r({Storm(200, {0, 1400, 0.2f, 1430, 0.8f, 1490})});
        ASSERT_TRUE(r.ok);
        const auto& s = r.n.Storms();
        ASSERT_EQ(s.size(), 2u);
        ExpectPairs(s[0].pairs, {0, 1400, 0.2f, 1430, 0.3f, 1440});
        EXPECT_EQ(s[0].day, 200);
        EXPECT_NEAR(s[0].totalDepth, 0.3f, 1e-5);
        ExpectPairs(s[1].pairs, {0, 0, 0.5f, 50});
        EXPECT_EQ(s[1].day, 201);
        EXPECT_EQ(s[1].year, 2001);
        EXPECT_NEAR(s[1].totalDepth, 0.5f, 1e-5);
    }
    {   // The after-midnight rain runs into the next day's first storm: it
        // is given to that storm's first interval.
        Normalized r({Storm(100, {0, 1400, 0.2f, 1430, 0.8f, 1490}), Storm(101, {0, 30, 0.4f, 90})});
        ASSERT_TRUE(r.ok);
        const auto& s = r.n.Storms();
        ASSERT_EQ(s.size(), 2u);
        ExpectPairs(s[1].pairs, {0, 30, 0.9f, 90});
        EXPECT_NEAR(s[1].totalDepth, 0.9f, 1e-5);
        EXPECT_EQ(s[1].day, 101);
    }
}

TEST(BrkNormalize, MidnightOfTheYearsLastDayLeadsToTheNextYear)
{
    const struct {
        int year, day;
        bool nextStormOnNewYear; // the new year's first storm takes the rain
    } cases[] = {{2000, 366, false}, {2001, 365, false}, {2000, 366, true}, {1999, 365, true}};
    for (const auto& c : cases) {
        std::vector<BrkPointStorms> in{Storm(c.day, {0, 1400, 0.2f, 1430, 0.8f, 1490}, c.year)};
        if (c.nextStormOnNewYear)
            in.push_back(Storm(1, {0, 30, 0.4f, 90}, c.year + 1));
        Normalized r(in);
        ASSERT_TRUE(r.ok) << c.year;
        const auto& s = r.n.Storms();
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[1].year, c.year + 1);
        EXPECT_EQ(s[1].day, 1);
        EXPECT_NEAR(s[1].totalDepth, c.nextStormOnNewYear ? 0.9f : 0.5f, 1e-5);
        // What it wrote reads back whole.
        std::vector<BrkPointStorms> back;
        ASSERT_TRUE(ReadBrkText(r.dir.read("x_Norm.BRK"), "x", back).ok);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[1].year, c.year + 1);
        EXPECT_EQ(back[1].day, 1);
    }
    // Past the calendar's last day nothing is written.
    Normalized last({Storm(365, {0, 1400, 0.2f, 1430, 0.8f, 1500}, 9999)});
    EXPECT_FALSE(last.ok);
    EXPECT_TRUE(last.n.HasFailed());
    EXPECT_FALSE(std::ifstream(last.dir.file("x_Norm.BRK")).good());
}

TEST(BrkNormalize, OverlappingStormsOfADayMerge)
{
    Normalized r({Storm(100, {0, 600, 0.2f, 660, 0.5f, 720}), Storm(100, {0, 690, 0.3f, 750}), Storm(102, {0, 60, 0.5f, 120})});
    ASSERT_TRUE(r.ok);
    const auto& s = r.n.Storms();
    ASSERT_EQ(s.size(), 3u);
    ExpectPairs(s[0].pairs, {0, 600, 0.2f, 660});
    EXPECT_NEAR(s[0].totalDepth, 0.2f, 1e-5);
    ExpectPairs(s[1].pairs, {0, 690, 0.6f, 750});
    EXPECT_NEAR(s[1].totalDepth, 0.6f, 1e-5);
    EXPECT_EQ(s[2].day, 102);
}

TEST(BrkNormalize, MalformedStormsAndUnwritableFilesAreReported)
{
    const struct {
        std::vector<BrkPointStorms> storms;
    } malformed[] = {
        // The next storm starts before this one: no pair precedes the overlap.
        {{Storm(100, {0, 700, 0.2f, 760}), Storm(100, {0, 650, 0.3f, 750})}},
        // Past midnight from its first breakpoint.
        {{Storm(100, {0, 1460, 0.2f, 1500})}},
        // A next storm without its first time.
        {{Storm(100, {0, 600, 0.2f, 660}), Storm(100, {0})}},
    };
    for (const auto& m : malformed) {
        Normalized r(m.storms);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.n.HasFailed());
        EXPECT_EQ(r.n.GetMessage(), "Malformed Data, please check your data (invalid vector subscript)");
        EXPECT_FALSE(std::ifstream(r.dir.file("x_Norm.BRK")).good());
    }
    BrkPointNormalize n;
    EXPECT_FALSE(n.NormalizeBrkFile("/nonexistent/dir/x_Norm.BRK", {Storm(100, {0, 600, 0.5f, 660})}));
    EXPECT_FALSE(n.HasFailed());
}

TEST(BrkNormalize, WritesTheStormsOfMoreThanAHundredthOfAnInch)
{
    Normalized r({Storm(100, {0, 600, 0.5f, 660}), Storm(101, {0, 600, 0.01f, 601}), Storm(102, {0, 60, 0.25f, 120})});
    ASSERT_TRUE(r.ok);
    const std::string text = r.dir.read("x_Norm.BRK");
    EXPECT_NE(text.find("=                Normalized storm breakpoint file\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n1\r\n    2001      100        2        0      0.500\r\n   0.000      600   0.500      660\r\n"),
              std::string::npos);
    std::vector<BrkPointStorms> back;
    ASSERT_TRUE(ReadBrkText(text, "x", back).ok);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].day, 102);
}
