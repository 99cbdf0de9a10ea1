/*
 * Feeds one fuzz input to one of three text readers and turns a broken promise into a message,
 * with an empty string for success. A reader may refuse its text, but then its message must begin
 * with the file name. Accepted requests are checked for their year range and accepted folder files
 * for a folder, while accepted stations go on into the weather model, whose days and storms
 * CheckWeather tests one by one.
 */
#include "standins/weathergen/fuzz/genfuzzharness.h"

#include "standins/weathergen/geninput.h"
#include "standins/weathergen/genmodel.h"

#include <cmath>
#include <vector>

namespace weathergenfuzz {

namespace {

bool NamesFileAndLine(const std::string& error, const std::string& name)
{
    return error.rfind(name + ":", 0) == 0;
}

std::string CheckWeather(const weathergen::StationParams& p)
{
    // The model counts 2000 as a leap year, since it divides by 4, so one year gives 366 days.
    const std::vector<weathergen::GeneratedDay> days = weathergen::GenerateWeather(p, 2000, 1);
    if (days.size() != 366)
        return "a year of 2000 without 366 days";
    for (const weathergen::GeneratedDay& d : days) {
        // Written as negated comparisons so that a NaN, which compares false with everything,
        // fails as well.
        if (!(d.tmax >= d.tmin) || !(d.rainInches >= 0) || !(d.radiation >= 0 && d.radiation <= 45) ||
            !(d.humidity >= 0 && d.humidity <= 100) || !(d.wind >= 0))
            return "a day outside the weather checks";
        if (d.storm.depths.empty() != (d.rainInches == 0))
            return "rain without a storm or a storm without rain";
        if (!d.storm.depths.empty()) {
            // Exact float comparison holds because MakeStorm stores the day's rain itself as the
            // last depth.
            if (d.storm.depths.front() != 0 || d.storm.depths.back() != d.rainInches)
                return "a storm that does not add up to its day";
            // Equal neighbouring depths pass, since rounding can make them equal, but the minutes
            // must strictly rise.
            for (std::size_t j = 1; j < d.storm.depths.size(); ++j)
                if (d.storm.depths[j] < d.storm.depths[j - 1] || d.storm.minutes[j] <= d.storm.minutes[j - 1])
                    return "a storm going back in depth or time";
            // With the order proved above, the first and last minute bound all the others.
            if (d.storm.minutes.front() < 0 || d.storm.minutes.back() > 1440)
                return "a storm outside its day";
        }
    }
    (void)weathergen::DailyWeatherText(p, days);
    (void)weathergen::BreakpointText(p, days);
    return {};
}

} // namespace

std::string CheckGeneratorReaders(const uint8_t* data, std::size_t size)
{
    // An empty input has no kind byte to read.
    if (size == 0)
        return {};
    const char kind = static_cast<char>(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (kind == 'i') {
        weathergen::ZepRequest r;
        const std::string e = weathergen::ReadZepRequest(text, "zep90.inp", r);
        if (!e.empty())
            return NamesFileAndLine(e, "zep90.inp") ? "" : "a refusal without file and line: " + e;
        if (r.years < 1 || r.years > weathergen::kMaxYears || r.beginYear < weathergen::kMinYear ||
            r.beginYear + r.years - 1 > weathergen::kMaxYear)
            return "accepted years outside the calendar";
        return {};
    }
    if (kind == 'u') {
        weathergen::ZepUserFile u;
        const std::string e = weathergen::ReadZepUserFile(text, "zep90.usr", u);
        if (!e.empty())
            return NamesFileAndLine(e, "zep90.usr") ? "" : "a refusal without file and line: " + e;
        if (u.stationDataDir.empty())
            return "an accepted file without a folder";
        return {};
    }
    std::vector<weathergen::StationParams> stations;
    const std::string e = weathergen::ReadStationParams(text, "zepparam.dat", stations);
    if (!e.empty())
        return NamesFileAndLine(e, "zepparam.dat") ? "" : "a refusal without file and line: " + e;
    // A few stations are enough to check the model on what the reader lets through.
    for (std::size_t i = 0; i < stations.size() && i < 3; ++i) {
        const std::string problem = CheckWeather(stations[i]);
        if (!problem.empty())
            return problem;
    }
    return {};
}

} // namespace weathergenfuzz
