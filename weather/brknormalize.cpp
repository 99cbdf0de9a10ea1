/*
 * A storm is a flat list of pairs here, cumulative depth in inches at even positions and time in
 * minutes at odd ones. NormalizeBrkFile shifts times to bring intervals to the intensity bounds,
 * then sends each storm one of four ways: split at a dry interval, merged into an overlapping next
 * storm, split at midnight, or kept. Results gather in storms_, partly through StoreStorm, which
 * applies the bounds again to new pieces. A step that needs a missing pair or date throws, which
 * ends the run before anything is written.
 */
#include "weather/brknormalize.h"

#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <cmath>
#include <stdexcept>

namespace {

// A step reached for a pair the storm does not have.
struct MissingPair : std::runtime_error {
    MissingPair() : std::runtime_error("invalid vector subscript") {}
};

// Positions are signed because callers compute ones such as k - 3, which may be negative; these
// throw instead of wrapping round to a huge index.
float& At(std::vector<float>& p, long long i)
{
    if (i < 0 || i >= static_cast<long long>(p.size()))
        throw MissingPair();
    return p[static_cast<std::size_t>(i)];
}

long long Last(const std::vector<float>& p) { return static_cast<long long>(p.size()) - 1; }

std::vector<float> Slice(std::vector<float>& p, long long from, long long to) // [from, to]
{
    std::vector<float> out;
    for (long long i = from; i <= to; ++i)
        out.push_back(At(p, i));
    return out;
}

int32_t PairCount(const std::vector<float>& p) { return static_cast<int32_t>((p.size() + 1) / 2); }

// A step needs a date the calendar does not have.
struct NoNextDay : std::runtime_error {
    NoNextDay() : std::runtime_error("a storm runs past the last date of the calendar") {}
};

// The day after a storm's day: after the last day of its year comes day 1
// of the next year, so the part of a storm past midnight of 31 December
// keeps a date every reader accepts.
struct StormDay {
    int32_t year;
    int32_t day;
};
StormDay NextStormDay(int32_t year, int32_t day)
{
    int d = 0, m = 0, y = 0;
    if (day < 1 || day > 366 || !NormalizeDayOfYear(day + 1, &d, &m, &y, year) || !IsYearInRange(y))
        throw NoNextDay();
    return {y, DayOfYear(d, m, y)};
}

} // namespace

BrkPointNormalize::BrkPointNormalize(float minIntensity, float maxIntensity)
    : maxIntensity_(maxIntensity), minIntensity_(minIntensity)
{
}

// Returns the minutes by which an interval of d cm in h hours must grow or shrink to reach the
// bound it breaks. With a maximum of 10, 30 cm in 2 hours is 15 cm/h and gives (90 - 60) * 2 = 60,
// so the interval lasts 3 hours. An interval of no length gives 0 through the factor h.
float BrkPointNormalize::IntervalTimeShift(float d, float h) const
{
    const float i = h == 0.0f ? d : d / h;
    if (i < minIntensity_)
        return (i / minIntensity_ * 60.0f - 60.0f) * h;
    if (i > maxIntensity_)
        return (i / maxIntensity_ * 60.0f - 60.0f) * h;
    return 0.0f;
}

// Works on p in place. On false, dryAt is the position of the depth that opens the dry interval,
// and the shifts for the intervals before it have already been made; callers go on with p in that
// state.
bool BrkPointNormalize::ApplyIntensityBounds(std::vector<float>& p, int& dryAt) const
{
    const std::size_t n = p.size();
    if (n <= 3)
        return true;
    for (std::size_t i = 2; i + 1 < n; i += 2) {
        const float d = (p[i] - p[i - 2]) * 2.54f;
        if (d == 0.0f) {
            dryAt = static_cast<int>(i - 2);
            return false;
        }
        float h = (std::trunc(p[i + 1]) - std::trunc(p[i - 1])) / 60.0f;
        // A time lower than the one before is taken as past midnight: 1380 to 60 is -22 hours, or
        // 2 after adding 24.
        if (h < 0.0f)
            h += 24.0f;
        const float s = IntervalTimeShift(d, h);
        if (s != 0.0f) {
            const float minutes = static_cast<float>(BrkMinutes(s));
            // All later times move by the same amount, so the following intervals keep their
            // length.
            for (std::size_t t = i + 1; t < n; t += 2)
                p[t] += minutes;
        }
    }
    return true;
}

bool BrkPointNormalize::StoreStorm(BrkPointStorms s)
{
    int dryAt = 0;
    if (ApplyIntensityBounds(s.pairs, dryAt)) {
        storms_.push_back(std::move(s));
        return true;
    }
    std::vector<float> p = s.pairs;
    return SplitAtZeroInterval(std::move(s), std::move(p), dryAt);
}

// Position z is even and opens the dry interval. Depths 0, 0.5, 0.5, 0.8 at 0, 60, 120, 180 with z
// = 2 give m = 1: the first piece is 0 at 0 and 0.5 at 60, the rest 0 at 120 and 0.3 at 180. Each
// round takes at least one pair off the front, so the loop ends.
bool BrkPointNormalize::SplitAtZeroInterval(BrkPointStorms s, std::vector<float> p, int z)
{
    const float lastTime = At(p, Last(p));
    // Pieces are cut off one dry interval at a time; the rest goes round
    // again until no dry interval is left.
    for (;;) {
        if (At(p, z + 2) - At(p, z) != 0.0f)
            return false;
        const int m = z / 2;
        const float dryDepth = At(p, z);
        BrkPointStorms first(s.year, s.day, m + 1, s.midnightFlag, dryDepth, Slice(p, 0, 2LL * m + 1));
        if (first.midnightFlag == 1 && At(first.pairs, Last(first.pairs)) < 1440.0f)
            first.midnightFlag = 0;
        const int32_t flag = first.midnightFlag;
        storms_.push_back(std::move(first));

        std::vector<float> rest = Slice(p, 2LL * m + 2, Last(p));
        for (std::size_t i = 0; i < rest.size(); i += 2)
            rest[i] -= dryDepth;
        int nextDry = 0;
        const bool bounded = ApplyIntensityBounds(rest, nextDry);
        BrkPointStorms second(s.year, s.day, s.breakpointCount - m - 1, flag, s.totalDepth - dryDepth, rest);
        if (bounded) {
            storms_.push_back(std::move(second));
            break;
        }
        s = std::move(second);
        p = std::move(rest);
        z = nextDry;
    }
    return lastTime <= 1440.0f;
}

bool BrkPointNormalize::SplitAtMidnight(BrkPointStorms s, BrkPointStorms next, bool hasNext)
{
    int unused = 0;
    (void)ApplyIntensityBounds(s.pairs, unused);
    (void)ApplyIntensityBounds(next.pairs, unused);
    std::vector<float>& p = s.pairs;

    long long k = 1;
    while (At(p, k) <= 1440.0f)
        k += 2;
    const float t = At(p, k);
    // A last time less than 10 minutes past midnight is pulled back to 1440, so no sliver of a
    // storm lands on the next day.
    if (t < 1450.0f && k == Last(p)) {
        p[static_cast<std::size_t>(k)] = 1440.0f;
        storms_.push_back(std::move(s));
        return false;
    }
    // Depth at midnight by linear interpolation: 0.2 at 1380 and 0.8 at 1500 give 0.6 / 120 * 60 +
    // 0.2 = 0.5.
    const float dMid = (At(p, k - 1) - At(p, k - 3)) / (t - At(p, k - 2)) * (1440.0f - At(p, k - 2)) + At(p, k - 3);

    std::vector<float> before = Slice(p, 0, k - 2);
    before.push_back(dMid);
    before.push_back(1440.0f);
    // Counted before the move, since arguments may be evaluated in any order and the count could
    // otherwise see an emptied vector.
    const int32_t beforeCount = PairCount(before);
    StoreStorm(BrkPointStorms(s.year, s.day, beforeCount, 0, dMid, std::move(before)));

    const float lastTime = At(p, Last(p));
    const float lastDepth = At(p, Last(p) - 1);
    const StormDay after = NextStormDay(s.year, s.day);
    // When the part past midnight runs into the following storm, that storm takes over its depth:
    // with 0.8 at the end and 0.5 at midnight, 0.3 is added to each of its depths but the first.
    // True tells the caller that next is already stored.
    if (hasNext && lastTime - 1440.0f > At(next.pairs, 1) && next.day == after.day && next.year == after.year) {
        const float handed = lastDepth - dMid;
        for (std::size_t i = 2; i < next.pairs.size(); i += 2)
            next.pairs[i] += handed;
        next.totalDepth += handed;
        StoreStorm(std::move(next));
        return true;
    }

    // The remainder starts at midnight with depth 0, and its pairs are rebased: 0.8 at 1500
    // becomes 0.3 at 60.
    std::vector<float> rest{0.0f, 0.0f};
    for (long long i = k - 1; i + 1 <= Last(p); i += 2) {
        rest.push_back(At(p, i) - dMid);
        rest.push_back(At(p, i + 1) - 1440.0f);
    }
    const float total = rest[rest.size() - 2];
    const int32_t restCount = PairCount(rest);
    StoreStorm(BrkPointStorms(after.year, after.day, restCount, 0, total, std::move(rest)));
    return false;
}

// Ends s at its last pair not later than the start of next and hands the remaining depth to next,
// so the rain total is kept. With s at 0, 0.3, 0.9 for 60, 120, 240 and next starting at 180, c =
// 5: s keeps 0.3 and next gains 0.6. If s starts after next, At throws.
bool BrkPointNormalize::MergeOverlap(BrkPointStorms s, BrkPointStorms next)
{
    int unused = 0;
    (void)ApplyIntensityBounds(s.pairs, unused);
    (void)ApplyIntensityBounds(next.pairs, unused);
    std::vector<float>& p = s.pairs;

    const float nextStart = At(next.pairs, 1);
    long long c = 1;
    while (At(p, c) <= nextStart)
        c += 2;
    const float dPrev = At(p, c - 3);
    std::vector<float> before = Slice(p, 0, c - 2);
    const int32_t count = PairCount(before);
    StoreStorm(BrkPointStorms(s.year, s.day, count, 0, dPrev, std::move(before)));

    const float handed = s.totalDepth - dPrev;
    for (std::size_t i = 2; i < next.pairs.size(); i += 2)
        next.pairs[i] += handed;
    next.totalDepth += handed;
    StoreStorm(std::move(next));
    return true;
}

bool BrkPointNormalize::NormalizeBrkFile(const std::string& outputPath, std::vector<BrkPointStorms> input)
{
    storms_.clear();
    storms_.reserve(input.size());
    message_.clear();
    writeError_.clear();
    failed_ = false;
    try {
        for (std::size_t i = 0; i < input.size(); ++i) {
            const BrkPointStorms& s = input[i];
            const bool hasNext = i + 1 < input.size();
            // The tests run on a shifted copy; MergeOverlap and SplitAtMidnight get the original,
            // as they apply the bounds themselves.
            std::vector<float> p = s.pairs;
            int dryAt = 0;
            if (!ApplyIntensityBounds(p, dryAt)) {
                // A storm with a dry interval that also passes midnight keeps
                // its pieces whole: each piece's rain is stored once.
                SplitAtZeroInterval(BrkPointStorms(s, p), p, dryAt);
                continue;
            }
            const float lastTime = At(p, Last(p));
            if (hasNext && lastTime > At(input[i + 1].pairs, 1) && s.day == input[i + 1].day) {
                MergeOverlap(s, input[i + 1]);
                ++i;
            } else if (lastTime > 1440.0f) {
                if (SplitAtMidnight(s, hasNext ? input[i + 1] : BrkPointStorms(), hasNext) && hasNext)
                    ++i;
            } else {
                storms_.push_back(BrkPointStorms(s, std::move(p)));
            }
        }
    } catch (const std::runtime_error& e) {
        // Either a missing pair or a day past the calendar's end: nothing
        // is written rather than a file no reader accepts.
        message_ = nivor::StrFormat("Malformed Data, please check your data (%s)", e.what());
        failed_ = true;
        return false;
    }
    const nivor::FileResult written = nivor::WriteFileAtomic(outputPath, NormalizedText());
    if (!written.ok)
        writeError_ = written.error;
    return written.ok;
}

std::string BrkPointNormalize::NormalizedText() const
{
    // The kept storms go straight into the text, without a copy of them.
    std::string text = BuildBrkText(BrkHeaderLines(BrkLayout::Normalizer), BrkLayout::Normalizer, {});
    std::size_t size = text.size();
    for (const BrkPointStorms& s : storms_)
        size += 48 + s.pairs.size() * 9;
    text.reserve(size);
    // Storms of 0.01 or less are left out, among them the zero-depth piece cut off when a storm
    // opens with a dry interval.
    for (const BrkPointStorms& s : storms_)
        if (s.totalDepth > 0.01f)
            AppendBrkStorm(text, BrkLayout::Normalizer, s);
    return text;
}

// Meant for use after NormalizeBrkFile has returned false; each run clears both messages first, so
// the text describes the latest run.
std::string BrkPointNormalize::FailureText() const
{
    if (failed_)
        return "Error creating the normalized file.\n" + message_;
    if (!writeError_.empty())
        return "Error creating the normalized file.\nIt could not be written: " + writeError_ +
               "\nFree space there or choose another folder, then try again.";
    return "Error creating the normalized file.";
}
