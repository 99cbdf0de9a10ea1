/*
 * Moves a storm between its three forms in the editor, which are points being edited, the text
 * cells of a list row and a BrkPointStorms record, and turns a list of records into file text.
 * CheckStormPoints judges edited points against the moment keys of the storms around them.
 * StormRowTexts spreads a record over a row, StormFromRow builds it again from the cells, and
 * BuildEditedBrkText drops storms with next to no rain before the text is built. The functions
 * share no state, but both row functions rely on the same column numbers.
 */
#include "weather/brkeditrows.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/strformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using nivor::StrFormat;

// Minute 1440 stays on its own day as .1440, which still sorts before minute 0 of the next day.
// Minute 1500 becomes day + 1 plus .0060, the same key as minute 60 of the following date, so keys
// of storms with different dates compare directly.
double StormMomentKey(int day, int month, int year, int minute)
{
    const double jd = JulianDayNumber(day, month, year);
    if (minute <= 1440)
        return jd + minute * 0.0001;
    return jd + 1 + (minute - 1440) * 0.0001;
}

int MomentKeyMinute(double key)
{
    // Keys hold whole minutes: round away the binary fraction's error.
    int minute = 0;
    (void)CheckedRoundToInt((key - std::floor(key)) * 10000.0, minute, 0, 10000);
    return minute;
}

double FarPastMomentKey() { return StormMomentKey(1, 1, 1900, 0); }
double FarFutureMomentKey() { return StormMomentKey(1, 1, 2200, 0); }

namespace {
int Minutes(float t) { return BrkMinutes(t); }
} // namespace

// The points come by value because they are sorted and thinned here; the caller sees the result
// only through the returned list.
StormPointCheck CheckStormPoints(std::vector<StormPoint> points, int day, int month, int year, double lowerKey,
                                 double upperKey)
{
    // A stable sort keeps points of equal time in the order they were entered, and the depth check
    // below depends on that order.
    std::stable_sort(points.begin(), points.end(),
                     [](const StormPoint& a, const StormPoint& b) { return a.time < b.time; });
    StormPointCheck r;
    // Captures the list by reference, so a failed check returns the points as sorted and thinned
    // up to that moment, with ok still false.
    auto fail = [&](const std::string& m) {
        r.message = m;
        r.points = points;
        return r;
    };
    const std::size_t n = points.size();
    double timeSum = 0, depthSum = 0;
    for (const StormPoint& p : points) {
        timeSum += p.time;
        depthSum += p.depth;
    }
    if (n < 2)
        return fail("Can not have just one point\nStorms must have at least a beginning and an end point");
    if (n > static_cast<std::size_t>(kBrkMaxCheckedPoints))
        return fail("Exceeding maximum number (100) of break point pairs\nPlease decrease number to 100 max");
    if (points.front().depth > 0.0f)
        return fail("First rain value is not equal to 0.0");
    if (points.back().time > 2880.0f)
        return fail("Maximum time for a storm is 2880 minutes from beginning");
    if (points.front().time > 1440.0f)
        return fail("Beginning time is greater than 1440, which is the next day\nReconsider storm times and correct");
    // Fractions of a minute are cut off before the keys are made. A start equal to lowerKey and an
    // end equal to upperKey both pass the two tests below.
    const double startKey = StormMomentKey(day, month, year, Minutes(points.front().time));
    const double endKey = StormMomentKey(day, month, year, Minutes(points.back().time));
    if (lowerKey > startKey)
        return fail(StrFormat("Beginning of storm overlaps into previous storm\nReset storm beginning after: %d",
                              MomentKeyMinute(lowerKey) + 1));
    if (endKey > upperKey)
        return fail(StrFormat("Ending of storm overlaps into following storm\nReset storm ending before: %d",
                              MomentKeyMinute(upperKey)));
    if (timeSum <= 0.0)
        return fail("total time of the storm is 0.0 minutes");
    if (depthSum <= 0.01)
        return fail("total amount of rain for the storm is 0.01 inches");

    // Depths 0, 0.50, 0.51, 0.52, 1.00 lose 0.51, as both its neighbours are within 0.03; 0.52
    // then stays because 1.00 is far off. The first and last points are never removed, so at least
    // two remain.
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i - 1].depth > points[i].depth)
            return fail(StrFormat("Rainfall amounts are not increasing:\n Between rows %d and %d", static_cast<int>(i),
                                  static_cast<int>(i + 1)));
        if (i + 1 < points.size()) {
            const float d = points[i].depth;
            auto near = [d](float x) { return x > d - 0.03f && x < d + 0.03f; };
            if (near(points[i - 1].depth) && near(points[i + 1].depth)) {
                // The next comparison is between the removed depth and its successor.
                const float removed = d;
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                // Without this test a small drop could vanish with the removed point: in 0.50,
                // 0.51, 0.505 the middle one goes, and 0.50 to 0.505 looks like a rise. The row
                // numbers count in the thinned list.
                if (removed > points[i].depth)
                    return fail(StrFormat("Rainfall amounts are not increasing:\n Between rows %d and %d",
                                          static_cast<int>(i), static_cast<int>(i + 1)));
                // Looks at the same index again, which now holds the successor. As i is at least 1
                // here, the unsigned index cannot wrap.
                --i;
            }
        }
    }
    r.ok = true;
    r.points = points;
    return r;
}

std::string StormDateValue(int dayOfYear, int year)
{
    int day = 0, month = 0, y = year;
    // Day 366 of a common year (a storm cut at midnight) is 1 January next.
    NormalizeDayOfYear(dayOfYear, &day, &month, &y, year);
    return StrFormat("%02d%02d%04d", month, day, y);
}

// "02302021" passes the three range tests, so the day of the year has to settle whether the date
// exists. The outputs may already be changed when false is returned.
bool ParseStormDateValue(const std::string& value, int& day, int& month, int& year)
{
    if (value.size() != 8)
        return false;
    if (ParseIntInRange(value.substr(0, 2), month, 1, 12) != NumberStatus::Ok ||
        ParseIntInRange(value.substr(2, 2), day, 1, 31) != NumberStatus::Ok ||
        ParseIntInRange(value.substr(4, 4), year, kMinDateYear, kMaxDateYear) != NumberStatus::Ok)
        return false;
    return DayOfYear(day, month, year) >= 1;
}

std::vector<std::string> StormRowTexts(const BrkPointStorms& s)
{
    int day = 0, month = 0, year = s.year;
    // The date is normalized first and parsed back, so the keys follow the date shown: day 366 of
    // 2021 gives 01012022 and keys in 2022.
    const std::string date = StormDateValue(s.day, s.year);
    (void)ParseStormDateValue(date, day, month, year);
    // Counted from the pairs, not from breakpointCount. With three pairs the last depth is
    // pairs[4] and the last time pairs[5].
    const std::size_t count = s.pairs.size() / 2;
    const float firstTime = count ? s.pairs[1] : 0.0f;
    const float lastTime = count ? s.pairs[2 * count - 1] : 0.0f;
    const float lastDepth = count ? s.pairs[2 * count - 2] : 0.0f;
    std::vector<std::string> texts{
        date,
        IntToStr(static_cast<int>(count)),
        FloatToStr(firstTime),
        FloatToStr(lastDepth),
        // Eight significant digits would drop the minutes of a key.
        StrFormat("%.5f", StormMomentKey(day, month, year, Minutes(firstTime))),
        StrFormat("%.5f", StormMomentKey(day, month, year, Minutes(lastTime))),
    };
    for (std::size_t j = 0; j < count; ++j) {
        texts.push_back(FloatToStr(s.pairs[2 * j]));
        texts.push_back(FloatToStr(s.pairs[2 * j + 1]));
    }
    return texts;
}

// Columns 3 to 6 are not read: total depth and midnight flag are derived again from the last pair.
// `out` is assigned only on success.
bool StormFromRow(const StormRowCell& cell, int row, BrkPointStorms& out, std::string& message)
{
    int day = 0, month = 0, year = 0;
    if (!ParseStormDateValue(cell(1), day, month, year)) {
        message = StrFormat("Storm %d has no valid date.\nNothing has been saved.", row);
        return false;
    }
    int count = 0;
    if (ParseInt(cell(2), count) != NumberStatus::Ok || count < 1 || count > kBrkMaxGridPoints) {
        message = StrFormat("Storm %d (%02d/%02d/%04d) holds \"%s\" breakpoints; a storm holds 1 to %d.\n"
                            "Nothing has been saved.",
                            row, day, month, year, cell(2).c_str(), kBrkMaxGridPoints);
        return false;
    }
    std::vector<float> pairs;
    for (int j = 1; j <= count; ++j) {
        pairs.push_back(StrToFloatNoCheck(cell(2 * j + 5)));
        pairs.push_back(StrToFloatNoCheck(cell(2 * j + 6)));
    }
    // Past midnight by the minute the file gets: times are written as
    // whole minutes, so 1440.5 ends at midnight, as a reading of the saved
    // file will say.
    const int lastMinute = BrkMinutes(pairs.back());
    // Taken before the pairs are moved into the record; the count check above guarantees at least
    // one pair.
    const float lastDepth = pairs[pairs.size() - 2];
    out = BrkPointStorms(year, DayOfYear(day, month, year), count, lastMinute > 1440 ? 1 : 0, lastDepth,
                         std::move(pairs));
    return true;
}

namespace {

// A depth as the file holds it, with three decimals: the storms left out
// are judged by what a reading of the saved file will find, so saving the
// saved file again keeps the same storms.
float DepthAsWritten(float depth)
{
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, depth, std::chars_format::fixed, 3);
    float written = depth;
    std::from_chars(buf, r.ptr, written);
    return written;
}

} // namespace

std::string BuildEditedBrkText(const std::string* previous, const std::vector<BrkPointStorms>& storms,
                               std::string_view unread)
{
    std::vector<std::string> header;
    if (previous)
        header = BrkLeadingLines(*previous);
    if (header.empty())
        header = BrkHeaderLines(BrkLayout::Editor);
    std::vector<BrkPointStorms> kept;
    for (const BrkPointStorms& s : storms)
        if (!s.pairs.empty() && DepthAsWritten(s.pairs[s.pairs.size() - 2]) > 0.01f)
            kept.push_back(s);
    std::string text = BuildBrkText(header, BrkLayout::Editor, kept);
    // Header lines and storms all end in CR LF, so the unread part starts on a line of its own. It
    // must come last, as a later reading may stop there again.
    text += unread;
    return text;
}
