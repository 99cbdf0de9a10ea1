#ifndef STANDINS_ENGINE_IPNAMES_H
#define STANDINS_ENGINE_IPNAMES_H

// The run-file list "ipnames.dat" as the engine reads it: lines 1 to 8 name
// the input files (control, main parameters, daily or hourly weather,
// breakpoint rain, initial state, crop parameters, snowpack, daily summary),
// line 9 holds begin and end date as six integers "d m y d m y", lines 10 to
// 17 the monthly weather modifiers (12 reals each: Tmin and Tmax increase in
// C, then percentages of wind run, solar radiation, pan evaporation,
// relative humidity, rainfall and CO2). Any further line is a comment ("=").

#include <string>

namespace nivor::standin {

struct Ipnames {
    std::string files[8];      // as written (Windows or Linux spelling)
    int beginDay = 0, beginMonth = 0, beginYear = 0;
    int endDay = 0, endMonth = 0, endYear = 0;
    float metmod[8][12] = {};  // row, month (0 = January)
};

// Exact reading; false with "name:line: what".
bool ParseIpnames(const std::string& text, const std::string& name, Ipnames& out,
                  std::string& error);

// Days in the month (every year divisible by 4 is a leap year, as the
// workbench's calendar counts).
int DaysInMonth(int month, int year);

} // namespace nivor::standin

#endif
