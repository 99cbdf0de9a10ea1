// The breakpoint editor's decisions: moment keys, the storm checks in their
// order with flat-point removal, storm rows and the saved file.

#include "weather/brkeditrows.h"

#include <gtest/gtest.h>

namespace {

// Each pair is time, then depth: the reverse of BrkPointStorms::pairs, where the depth comes
// first.
std::vector<StormPoint> Points(std::initializer_list<std::pair<float, float>> timeDepth)
{
    std::vector<StormPoint> p;
    for (const auto& [t, d] : timeDepth)
        p.push_back({t, d});
    return p;
}

} // namespace

TEST(BrkEditRows, MomentKeysOrderStormsAcrossDays)
{
    const double k = StormMomentKey(5, 6, 2001, 840);
    EXPECT_EQ(MomentKeyMinute(k), 840);
    // Minutes past 1440 run on into the next day: 1500 - 1440 = 60. A storm that crosses midnight
    // can thus be compared with one that starts on the following day.
    EXPECT_DOUBLE_EQ(StormMomentKey(5, 6, 2001, 1500), StormMomentKey(6, 6, 2001, 60));
    EXPECT_LT(StormMomentKey(5, 6, 2001, 1440), StormMomentKey(6, 6, 2001, 1));
    EXPECT_LT(FarPastMomentKey(), k);
    EXPECT_GT(FarFutureMomentKey(), k);
}

TEST(BrkEditRows, StormChecksInTheirOrder)
{
    const double past = FarPastMomentKey(), future = FarFutureMomentKey();
    // Used one at a time in the table, so that a case meets one bound while the other is far away:
    // a start at 598 falls before 599, and an end at 701 falls after 700.
    const double before = StormMomentKey(5, 6, 2001, 599), after = StormMomentKey(5, 6, 2001, 700);
    const struct {
        std::vector<StormPoint> points;
        double lower, upper;
        const char* message;
    } cases[] = {
        {{}, past, future, "Can not have just one point\nStorms must have at least a beginning and an end point"},
        {Points({{600, 0}}), past, future, "Can not have just one point"},
        {Points({{600, 0.1f}, {660, 0.5f}}), past, future, "First rain value is not equal to 0.0"},
        {Points({{600, 0}, {2881, 0.5f}}), past, future, "Maximum time for a storm is 2880 minutes"},
        {Points({{1441, 0}, {1500, 0.5f}}), past, future, "Beginning time is greater than 1440"},
        {Points({{598, 0}, {660, 0.5f}}), before, future,
         "Beginning of storm overlaps into previous storm\nReset storm beginning after: 600"},
        {Points({{600, 0}, {701, 0.5f}}), past, after,
         "Ending of storm overlaps into following storm\nReset storm ending before: 700"},
        {Points({{0, 0}, {0, 0.5f}}), past, future, "total time of the storm is 0.0 minutes"},
        {Points({{600, 0}, {660, 0.01f}}), past, future, "total amount of rain for the storm is 0.01 inches"},
        {Points({{600, 0}, {660, 0.5f}, {720, 0.4f}}), past, future,
         "Rainfall amounts are not increasing:\n Between rows 2 and 3"},
    };
    for (const auto& c : cases) {
        const StormPointCheck r = CheckStormPoints(c.points, 5, 6, 2001, c.lower, c.upper);
        EXPECT_FALSE(r.ok);
        // rfind from position 0 asks whether the text starts with the expected part; what follows
        // is printed on failure but not compared.
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
    }
    std::vector<StormPoint> many;
    // 101 points are one over the limit. Starting from time 0 and depth 0 with both rising, they
    // break none of the other rules tried above.
    for (int i = 0; i < 101; ++i)
        many.push_back({static_cast<float>(i), static_cast<float>(i)});
    EXPECT_EQ(CheckStormPoints(many, 5, 6, 2001, past, future).message,
              "Exceeding maximum number (100) of break point pairs\nPlease decrease number to 100 max");
    // Bounds that touch the storm's ends pass.
    EXPECT_TRUE(CheckStormPoints(Points({{599, 0}, {700, 0.5f}}), 5, 6, 2001, before, after).ok);
}

TEST(BrkEditRows, PointsAreSortedAndFlatPointsRemoved)
{
    const double past = FarPastMomentKey(), future = FarFutureMomentKey();
    // Given with 720 first, to need sorting. In order the depths are 0, 0.5, 0.51, 0.52, 0.8, and
    // the 0.51 at 720 goes because it lies within 0.01 of both neighbours.
    StormPointCheck r = CheckStormPoints(Points({{720, 0.51f}, {600, 0}, {660, 0.5f}, {780, 0.52f}, {840, 0.8f}}), 5,
                                         6, 2001, past, future);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.points.size(), 4u);
    EXPECT_FLOAT_EQ(r.points[2].depth, 0.52f);
    EXPECT_FLOAT_EQ(r.points[2].time, 780);

    // The same small step from 0.5 to 0.51, but followed by 0.6: the point marks where the rain
    // picks up again, so all five stay.
    r = CheckStormPoints(Points({{600, 0}, {660, 0.5f}, {720, 0.51f}, {780, 0.6f}, {840, 0.8f}}), 5, 6, 2001, past,
                         future);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.points.size(), 5u);
}

TEST(BrkEditRows, RowsAndTheSavedFile)
{
    const BrkPointStorms storm(2001, 32, 3, 0, 0.5f, {0, 600, 0.25f, 660, 0.5f, 1441});
    const std::vector<std::string> row = StormRowTexts(storm);
    // Six leading texts and three pairs of two. Day 32 is 1 February, written month first, as
    // 02012001. The fifth text is the moment key of the storm's start, here minute 600.
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(row[0], "02012001");
    EXPECT_EQ(row[1], "3");
    EXPECT_EQ(row[11], "1441");
    EXPECT_EQ(MomentKeyMinute(std::stod(row[4])), 600);

    // Mimics reading a grid row: columns count from 1, and one past the end gives an empty text.
    // The texts are captured by value, so the returned function stays usable after the argument is
    // gone.
    auto cellOf = [&](const std::vector<std::string>& texts) {
        return [texts](int col) { return col <= static_cast<int>(texts.size()) ? texts[col - 1] : std::string(); };
    };
    BrkPointStorms back;
    std::string message;
    ASSERT_TRUE(StormFromRow(cellOf(row), 1, back, message));
    EXPECT_EQ(back.day, 32);
    EXPECT_EQ(back.midnightFlag, 1); // last time past 1440
    EXPECT_EQ(back.pairs, storm.pairs);
    // 1440.5 is written as minute 1440: the storm ends at midnight, and a
    // second save of the saved file says the same.
    std::vector<std::string> atMidnight = row;
    atMidnight[11] = "1440.5";
    // A storm of 0.0100001 inch is written as 0.010: left out, as it would
    // be from the saved file.
    EXPECT_EQ(BuildEditedBrkText(nullptr, {BrkPointStorms(2001, 3, 2, 0, 0.0100001f, {0, 600, 0.0100001f, 660})}),
              BuildEditedBrkText(nullptr, {}));
    BrkPointStorms endsAtMidnight;
    ASSERT_TRUE(StormFromRow(cellOf(atMidnight), 1, endsAtMidnight, message));
    EXPECT_EQ(endsAtMidnight.midnightFlag, 0);

    // None, too many and not a number. The row number passed in, 4, has to appear in the message
    // so the user can find the storm.
    for (const char* count : {"0", "501", "x"}) {
        std::vector<std::string> bad = row;
        bad[1] = count;
        EXPECT_FALSE(StormFromRow(cellOf(bad), 4, back, message)) << count;
        EXPECT_NE(message.find("Storm 4"), std::string::npos);
    }

    // A storm of 0.01 inch or less is left out; a new file gets the editor's block.
    const BrkPointStorms dry(2001, 40, 2, 0, 0.01f, {0, 600, 0.01f, 660});
    const std::string text = BuildEditedBrkText(nullptr, {back, dry});
    EXPECT_EQ(text, BuildBrkText(BrkHeaderLines(BrkLayout::Editor), BrkLayout::Editor, {back}));
    // With earlier text given, its own leading lines are kept and its storms are replaced: day 32
    // follows directly where day 5 stood. The flag in that line is 1, worked out from the 1441 and
    // not copied from the original storm's 0.
    const std::string previous = "= mine\r\n1\r\n2001 5 2 0 0.5 0 600 0.5 660\r\n";
    EXPECT_EQ(BuildEditedBrkText(&previous, {back}).rfind("= mine\r\n1\r\n     2001       32        3        1", 0),
              0u);
}
