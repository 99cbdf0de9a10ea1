#ifndef APP_SCENARIOFORM_H
#define APP_SCENARIOFORM_H

// The scenario window's rules that need no window: the weather file lists
// and which entry a stored path selects, the date range of a daily weather
// file, whether any what-if modifier is active, and how the form's texts
// and choices go into the settings record.

#include <string>
#include <vector>

struct CMasters;

namespace nivor {

// Names in metDir: "*.met" then "*.hmt" (daily box), "*.brk", "*.sno".
struct WeatherLists {
    std::vector<std::string> daily;
    std::vector<std::string> breakpoint;
    std::vector<std::string> snow;
};
WeatherLists ListWeatherFiles(const std::string& metDir);

// The messages for empty lists ("" when the list has entries).
std::string EmptyDailyListMessage();
std::string EmptyBreakpointListMessage();
std::string EmptySnowListMessage();

// Index of the first entry beginning with the file name of storedPath
// (either separator; case ignored; an empty name selects entry 0); -1 when
// none does.
int SelectWeatherEntry(const std::vector<std::string>& entries, const std::string& storedPath);

// The dates of record 1 of a daily weather file ("    1990 1 1    1999 12 31   0").
struct MetDateRange {
    int beginYear = 0, beginMonth = 0, beginDay = 0;
    int endYear = 0, endMonth = 0, endDay = 0;
    std::string beginText;   // "%2i/%2i/%4i" day, month, year: " 1/ 1/1990"
    std::string endText;
    std::string gridMin;     // "%.2d%.2d%.4d" month, day, year: "01011990"
    std::string gridMax;
};

// 0 on success. Nonzero when the file cannot be read or record 1 is
// missing; a first number below 367 (an older layout) also sets message to
// " Daily Meteorology File has not been converted".
int ReadMetDateRange(const std::string& path, MetDateRange& range, std::string& message);

// True when any what-if modifier differs from its neutral value: metmod
// rows 0-1 outside +-0.0001, rows 2-7 outside 99.9999..100.0001, a
// percentage other than 100, a date shift other than 0.
bool ModifiersActive(const CMasters& settings);

// What the form gives the settings record: the description (at most 99
// characters) and summary (at most 249) and, for each weather box, metDir +
// "/" + the selected name, or "" when nothing is selected.
struct ScenarioFormInputs {
    std::string description;
    std::string summary;
    std::string daily, breakpoint, snow; // selected names, "" when none
};
void CollectFormInputs(CMasters& settings, const ScenarioFormInputs& form, const std::string& metDir);

} // namespace nivor

#endif
