#ifndef STANDINS_ENGINE_WEATHER_H
#define STANDINS_ENGINE_WEATHER_H

// The weather files as the stand-in engine reads them: the daily ("*.met")
// or hourly ("*.hmt") weather file and the breakpoint rainfall file
// ("*.brk"). Hourly files are summed up to days on reading.

#include <map>
#include <string>

namespace nivor::standin {

// One day of weather, in the units of a daily file.
struct DayWeather {
    float tmin = 0, tmax = 0;  // C
    float wind = 0;            // km per day
    float rad = 0;             // MJ/m2 per day
    float pan = 0;             // cm per day
    float rh = 0;              // %
    float par = 0;             // moles of quanta/m2 per day
    float rain = 0;            // mm per day
};

// Days keyed by Julian day number. Layout: "=" comment lines, record 1
// (seven integers: begin y m d, end y m d, flag 0 daily / 1 hourly), "="
// lines, then data lines of ten numbers (day of year, year, ...).
// False with "path:line: what".
bool ReadWeatherFile(const std::string& path, std::map<int, DayWeather>& days, std::string& error);

// Storm depths (inches) summed per Julian day of the storm's begin. Layout:
// lines holding "=", one calendar-code line, then per storm "year day count
// midnight total" and 2 x count numbers (depth, time).
bool ReadBreakpointFile(const std::string& path, std::map<int, float>& stormDepth,
                        std::string& error);

} // namespace nivor::standin

#endif
