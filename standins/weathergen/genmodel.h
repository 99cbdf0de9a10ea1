#ifndef STANDINS_WEATHERGEN_GENMODEL_H
#define STANDINS_WEATHERGEN_GENMODEL_H

// The stand-in's weather: deterministic from the station and the begin
// year. Wet days follow a two-state Markov chain, wet-day rain an
// exponential distribution; temperatures and radiation follow sine curves
// through the station's January and July values, with a little noise, a
// cooler and duller wet day. Each wet day has one storm that starts and ends
// within its day and adds up to the day's rain.

#include "standins/weathergen/geninput.h"

#include <string>
#include <vector>

namespace weathergen {

struct Storm {
    std::vector<float> depths;  // cumulative inches, first 0, last = the day's rain
    std::vector<int> minutes;   // clock minutes, increasing, within the day
};

struct GeneratedDay {
    int year = 0;
    int dayOfYear = 0;
    float tmin = 0, tmax = 0;   // deg C
    float wind = 0;             // km/day
    float radiation = 0;        // MJ/m2/day
    float humidity = 0;         // %
    float par = 0;              // mol/m2/day
    float rainInches = 0;       // 0 on a dry day; rounded to 0.001
    Storm storm;                // empty on a dry day
};

std::vector<GeneratedDay> GenerateWeather(const StationParams& station, int beginYear, int years);

// The three files, CR LF line ends.
std::string DailyWeatherText(const StationParams& station, const std::vector<GeneratedDay>& days);
std::string BreakpointText(const StationParams& station, const std::vector<GeneratedDay>& days);
std::string SnowText(const StationParams& station);

} // namespace weathergen

#endif
