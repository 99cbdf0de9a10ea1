/*
 * Storms are made from the rain column of a weather file's text, by day or by hour. DataLines
 * splits the text and steps over its head, Words cuts a data line into values, and LineReader
 * parses them and words any problem with file name and line. Both readers hand the rain to a storm
 * builder: DailyRainStorm spreads one day's total over a duration, ScanDayForStorms looks for runs
 * in 24 rows. A bad value or an incomplete hourly day stops the reading.
 */
#include "weather/brkfrommet.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/strformat.h"
#include "weather/metrecords.h"

#include <cmath>
#include <string_view>

using nivor::StrFormat;

namespace {

constexpr float kRainyMm = 0.03f; // a wet trace below this is no storm
constexpr float kMmPerInch = 25.4f;

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The views point into the line, which must outlive them. A run of separators counts as one, so an
// empty field between two commas gives no word and later values move up a place.
std::vector<std::string_view> Words(const std::string& line)
{
    std::vector<std::string_view> words;
    const std::string_view s(line);
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = s.find_first_not_of(" \t,\r\n", i);
        if (start == std::string_view::npos)
            break;
        std::size_t end = s.find_first_of(" \t,\r\n", start);
        if (end == std::string_view::npos)
            end = s.size();
        words.push_back(s.substr(start, end - start));
        i = end;
    }
    return words;
}

// The data lines of a weather file and their 1-based line numbers.
struct DataLines {
    std::vector<std::string> lines;
    std::size_t next = 0; // index of the first data line

    // The line after the first comment block is taken as record 1 whatever it holds, even when it
    // is blank.
    explicit DataLines(const std::string& text) : lines(nivor::SplitLines(text))
    {
        const auto comment = [&](std::size_t i) { return !lines[i].empty() && lines[i][0] == '='; };
        while (next < lines.size() && comment(next))
            ++next;
        if (next < lines.size())
            ++next; // record 1
        while (next < lines.size() && comment(next))
            ++next;
    }
    bool AtEnd() const { return next >= lines.size(); }
    bool NextIsEndOfData() const { return AtEnd() || IsBlank(lines[next]); }
};

// Holds the name by reference, so that string must outlive the reader. Set line before parsing,
// since the messages quote it.
struct LineReader {
    const std::string& name;
    int line = 0;
    std::string error{};

    // Returns false in every case, so callers can end a chain of conditions with it; only the
    // first problem is kept.
    bool Fail(const std::string& what)
    {
        if (error.empty())
            error = StrFormat("%s:%d: %s", name.c_str(), line, what.c_str());
        return false;
    }
    bool Int(std::string_view word, int& out, int lo, int hi, const char* what)
    {
        const NumberStatus st = ParseIntInRange(word, out, lo, hi);
        if (st == NumberStatus::Ok)
            return true;
        return Fail(StrFormat("the %s: ", what) + DescribeNumberProblem(st, word));
    }
    bool Real(std::string_view word, float& out, int position)
    {
        const NumberStatus st = ParseFloat(word, out);
        if (st == NumberStatus::Ok)
            return true;
        return Fail(StrFormat("value %d: ", position) + DescribeNumberProblem(st, word));
    }
};

} // namespace

BrkPointStorms DailyRainStorm(int year, int dayOfYear, float rainMm, int durationMinutes, float minIntensity,
                              float maxIntensity)
{
    // Intensity is in cm per hour, hence the depth in cm. With bounds 0.1 and 10 and 120 minutes,
    // 300 mm gives 15 cm/h and is stretched to 180 minutes, while 1 mm gives 0.05 cm/h and is
    // squeezed to 60. The duration is a divisor and must not be 0.
    const float depthCm = rainMm / 10.0f;
    const float hours = static_cast<float>(durationMinutes) / 60.0f;
    const float intensity = depthCm / hours;
    float end = static_cast<float>(durationMinutes);
    if (intensity > maxIntensity)
        end = depthCm / maxIntensity * 60.0f;
    else if (intensity < minIntensity)
        end = depthCm / minIntensity * 60.0f;
    const float depthIn = rainMm / kMmPerInch;
    return BrkPointStorms(year, dayOfYear, 2, 0, depthIn, {0.0f, 0.0f, depthIn, std::trunc(end)});
}

BrkFromMetResult DailyMetRainStorms(const std::string& text, const std::string& name, int durationMinutes,
                                    float minIntensity, float maxIntensity)
{
    BrkFromMetResult result;
    DataLines data(text);
    LineReader in{name};
    for (; !data.NextIsEndOfData(); ++data.next) {
        in.line = static_cast<int>(data.next) + 1;
        const std::vector<std::string_view> words = Words(data.lines[data.next]);
        if (static_cast<int>(words.size()) < kMetLineValues)
            continue; // no rain column: no storm
        int day = 0, year = 0;
        float values[kMetLineValues] = {};
        bool ok = in.Int(words[0], day, 1, 366, "day of the year") && in.Int(words[1], year, 1, 9999, "year");
        // Every value up to the rain column has to parse, though only the last is used, so a bad
        // number in another column also ends the reading.
        for (int k = 2; ok && k < kMetLineValues; ++k)
            ok = in.Real(words[static_cast<std::size_t>(k)], values[k], k + 1);
        if (!ok) {
            result.status = BrkFromMetStatus::Malformed;
            result.error = in.error;
            return result;
        }
        const float rain = values[kMetLineValues - 1];
        if (rain > kRainyMm)
            result.storms.push_back(DailyRainStorm(year, day, rain, durationMinutes, minIntensity, maxIntensity));
    }
    return result;
}

namespace {

struct HourRow {
    bool blank = true;
    int day = 0, year = 0, hour = 0;
    float rain = 0;
};

// A storm opens at the first row above 0.03 mm and closes when the next row has no rain at all or
// the day ends. Rain of 5, 0.02, 2 and 0.01 mm in rows 3 to 6, then a dry row, gives first = 3,
// last = 5 and pairs at 120, 180, 240 and 300 minutes. The total is 7 mm, while the cumulative
// depths take in the 0.02 between; the trailing 0.01 is dropped.
void ScanDayForStorms(const HourRow (&rows)[24], std::vector<BrkPointStorms>& storms)
{
    int first = 0; // 1-based position of the open storm's first row; 0 = none
    int last = 0;
    float total = 0;
    for (int p = 1; p <= 24; ++p) {
        const float rain = rows[p - 1].rain;
        if (rain > kRainyMm) {
            if (first == 0)
                first = p;
            last = p;
            total += rain;
        }
        if (first == 0 || (p < 24 && rows[p].rain > 0.0f))
            continue;
        std::vector<float> pairs{0.0f, static_cast<float>((first - 1) * 60)};
        float cumulative = 0;
        for (int k = first; k <= last; ++k) {
            cumulative += rows[k - 1].rain;
            pairs.push_back(cumulative / kMmPerInch);
            pairs.push_back(static_cast<float>(k * 60));
        }
        storms.emplace_back(rows[23].year, rows[23].day, last - first + 2, 0, total / kMmPerInch, std::move(pairs));
        first = last = 0;
        total = 0;
    }
}

} // namespace

BrkFromMetResult HourlyMetRainStorms(const std::string& text, const std::string& name)
{
    BrkFromMetResult result;
    DataLines data(text);
    LineReader in{name};
    while (!data.NextIsEndOfData()) {
        HourRow rows[24];
        int read = 0;
        int lastYear = 0;
        for (; read < 24 && !data.AtEnd(); ++read, ++data.next) {
            in.line = static_cast<int>(data.next) + 1;
            const std::string& line = data.lines[data.next];
            HourRow& r = rows[read];
            if (IsBlank(line))
                continue; // a gap inside the day: it is incomplete
            const std::vector<std::string_view> words = Words(line);
            bool ok = words.size() >= 3 || in.Fail("a data line needs the day, the year and the hour");
            // The hour only has to follow on from its neighbour, so a day may start at any hour
            // within these limits, which also keep hour + 1 from overflowing.
            ok = ok && in.Int(words[0], r.day, 1, 366, "day of the year") &&
                 in.Int(words[1], r.year, 1, 9999, "year") && in.Int(words[2], r.hour, -1000000, 1000000, "hour");
            float value = 0;
            for (std::size_t k = 3; ok && k < words.size() && k < kMetLineValues; ++k)
                ok = in.Real(words[k], value, static_cast<int>(k) + 1);
            if (!ok) {
                result.status = BrkFromMetStatus::Malformed;
                result.error = in.error;
                return result;
            }
            r.blank = false;
            // On a line with fewer values, value holds some other column or nothing, so the rain
            // is 0.
            r.rain = words.size() >= kMetLineValues ? value : 0.0f;
            lastYear = r.year;
        }
        for (int i = 0; i < 23; ++i) {
            const HourRow& a = rows[i];
            const HourRow& b = rows[i + 1];
            // Row a is one that was read: the first row cannot be blank, and a blank b stops the
            // loop before it becomes a. So badDay comes from a real line.
            if (a.blank || i + 1 >= read || b.blank || b.day != a.day || b.hour != a.hour + 1) {
                result.status = BrkFromMetStatus::IncompleteDay;
                result.badDay = a.day;
                result.badYear = lastYear;
                return result;
            }
        }
        ScanDayForStorms(rows, result.storms);
    }
    return result;
}
