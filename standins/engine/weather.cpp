/*
 * Loads weather and storm files into maps keyed by Julian day number, so that the two can be
 * matched by date. ReadWeatherFile checks the header record, then stores daily lines directly or
 * gathers hourly ones in HourSum and converts them after the last line. ReadBreakpointFile
 * flattens the numbers behind the calendar-code line into one stream and walks it storm by storm.
 * After a failure either map can hold part of its file.
 */
#include "standins/engine/weather.h"

#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace nivor::standin {

namespace {

// False when a word is not a finite number to its last character: "3.5x", "nan" and "1e999" are
// refused. A blank line succeeds with an empty list. strtod does not reset errno, so an old ERANGE
// would fail a good number if it were not cleared.
bool Numbers(const std::string& line, std::vector<double>& out)
{
    out.clear();
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        errno = 0;
        char* end = nullptr;
        const double x = std::strtod(w.c_str(), &end);
        if (*end != '\0' || errno == ERANGE || !std::isfinite(x))
            return false;
        out.push_back(x);
    }
    return true;
}

// The extremes start beyond real temperatures so that the first hour replaces both. An entry is
// created when its first hour is added, so hours is at least 1 at the later division.
struct HourSum {
    float tmin = 1e9f, tmax = -1e9f;
    double wind = 0, rad = 0, pan = 0, rh = 0, par = 0, rain = 0;
    int hours = 0;
};

} // namespace

bool ReadWeatherFile(const std::string& path, std::map<int, DayWeather>& days, std::string& error)
{
    days.clear();
    std::vector<std::string> lines;
    const FileResult r = ReadTextLines(path, lines);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    auto fail = [&](size_t i, const std::string& what) {
        error = StrFormat("%s:%zu: %s", path.c_str(), i + 1, what.c_str());
        return false;
    };
    size_t i = 0;
    while (i < lines.size() && !lines[i].empty() && lines[i][0] == '=')
        ++i;
    if (i >= lines.size())
        return fail(i ? i - 1 : 0, "no record 1 (begin and end date, daily or hourly flag)");
    std::vector<double> v;
    if (!Numbers(lines[i], v) || v.size() != 7)
        return fail(i, "record 1 must hold seven integers: begin y m d, end y m d, flag");
    // 367 is the first number that cannot be a day of the year, which tells a leading year from a
    // leading day.
    if (v[0] < 367)
        return fail(i, "record 1 does not begin with a four-digit year (older layout)");
    const bool hourly = v[6] == 1;
    if (v[6] != 0 && v[6] != 1)
        return fail(i, "the daily or hourly flag must be 0 or 1");
    std::map<int, HourSum> hours;
    for (++i; i < lines.size(); ++i) {
        const std::string t = Trim(lines[i]);
        if (t.empty() || t[0] == '=')
            continue;
        if (!Numbers(t, v))
            return fail(i, "a value is not a number");
        if (v.size() < 10)
            return fail(i, StrFormat("expected ten values, found %zu", v.size()));
        const int doy = static_cast<int>(v[0]), year = static_cast<int>(v[1]);
        if (year < 1 || doy < 1 || doy > (year % 4 == 0 ? 366 : 365))
            return fail(i, StrFormat("day %d of year %d is not a date", doy, year));
        // Day 1 is January 1 itself, hence the -1: day 32 lands on February 1.
        const int jd = JulianDayNumber(1, 1, year) + doy - 1;
        if (!hourly) {
            DayWeather& d = days[jd];
            d.tmin = float(v[2]), d.tmax = float(v[3]), d.wind = float(v[4]), d.rad = float(v[5]);
            d.pan = float(v[6]), d.rh = float(v[7]), d.par = float(v[8]), d.rain = float(v[9]);
        } else {
            HourSum& h = hours[jd];
            // Hourly lines carry one temperature, in v[3], which feeds both extremes; v[2] is not
            // used.
            h.tmin = std::min(h.tmin, float(v[3]));
            h.tmax = std::max(h.tmax, float(v[3]));
            h.wind += v[4], h.rad += v[5], h.pan += v[6], h.rh += v[7], h.par += v[8];
            h.rain += v[9];
            ++h.hours;
        }
    }
    for (const auto& [jd, h] : hours) {
        // Mean m/s to km per day, mean W/m2 to MJ/m2 per day, micromoles per
        // second summed over hours to moles per day.
        DayWeather& d = days[jd];
        d.tmin = h.tmin, d.tmax = h.tmax;
        // Means are over the hours present, not over 24. A mean wind of 2 m/s gives 172.8 km, a
        // mean of 200 W/m2 gives 17.28 MJ/m2, and PAR values adding up to 5000 give 5000 * 3600 /
        // 1e6 = 18 moles.
        d.wind = float(h.wind / h.hours * 86.4);
        d.rad = float(h.rad / h.hours * 0.0864);
        d.pan = float(h.pan), d.rh = float(h.rh / h.hours);
        d.par = float(h.par * 3600.0 / 1e6), d.rain = float(h.rain);
    }
    if (days.empty())
        return fail(lines.size() - 1, "no data lines");
    return true;
}

bool ReadBreakpointFile(const std::string& path, std::map<int, float>& stormDepth,
                        std::string& error)
{
    stormDepth.clear();
    std::vector<std::string> lines;
    const FileResult r = ReadTextLines(path, lines);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    size_t i = 0;
    while (i < lines.size() && !lines[i].empty() && lines[i].find('=') != std::string::npos)
        ++i;
    if (i >= lines.size()) {
        error = path + ": no calendar-code line after the comment block";
        return false;
    }
    // Numbers from here on, line breaks not significant; remember each
    // number's line for the messages.
    std::vector<std::pair<double, size_t>> nums;
    std::vector<double> v;
    for (size_t k = i + 1; k < lines.size(); ++k) {
        if (!Numbers(lines[k], v)) {
            error = StrFormat("%s:%zu: a value is not a number", path.c_str(), k + 1);
            return false;
        }
        for (double x : v)
            nums.push_back({x, k + 1});
    }
    size_t n = 0;
    while (n < nums.size()) {
        if (nums.size() - n < 5) {
            error = StrFormat("%s:%zu: storm header incomplete", path.c_str(), nums[n].second);
            return false;
        }
        const int year = int(nums[n].first), day = int(nums[n + 1].first);
        const int count = int(nums[n + 2].first);
        const float total = float(nums[n + 4].first);
        if (year < 1900 || day < 1 || day > 366 || count < 0) {
            error = StrFormat("%s:%zu: expecting a storm header, found %d  %d ...", path.c_str(),
                              nums[n].second, year, day);
            return false;
        }
        n += 5;
        // A breakpoint is two numbers, so a storm with count 3 takes 5 + 6 = 11 numbers. The rest
        // is measured before n moves past the breakpoints.
        if (nums.size() - n < size_t(2 * count)) {
            error = StrFormat("%s:%zu: storm of %d %d ends before its %d breakpoints",
                              path.c_str(), nums.back().second, year, day, count);
            return false;
        }
        n += 2 * count;
        // Storms that begin on the same day add up: 0.4 and 0.6 give 1.0. The depth is the
        // header's total; the breakpoints themselves are skipped.
        stormDepth[JulianDayNumber(1, 1, year) + day - 1] += total;
    }
    return true;
}

} // namespace nivor::standin
