#ifndef TESTS_WEATHER_METFIXTURE_H
#define TESTS_WEATHER_METFIXTURE_H

// Daily weather files of any length for the editor tests and benchmarks:
// plausible values with one decimal, which the editor's grid keeps as they
// are, so a file opened and saved unchanged keeps its bytes.

#include "weather/metrecords.h"

#include <string>
#include <vector>

std::vector<DailyMetRecord> MakeDailyRecords(int firstYear, int years);
// The text of a new daily file holding those records.
std::string MakeDailyMetText(int firstYear, int years);
// Hourly alike: 24 rows a day, hours 0 to 23.
std::vector<HourlyMetRecord> MakeHourlyRecords(int firstYear, int years);
std::string MakeHourlyMetText(int firstYear, int years);

#endif
