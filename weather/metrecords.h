#ifndef WEATHER_METRECORDS_H
#define WEATHER_METRECORDS_H

// The rows of the two weather file formats, as the readers, writers and row
// checks hold them. A daily file (".met") has one data line a day, an
// hourly file (".hmt") one a day and hour; both open with record 1, which
// gives the first and last date of the data and the kind flag.
//
// `day` is the day of the year (1 = 1 January) when a record comes from a
// file, and the Julian day number of the row's date when a grid check builds
// it from a grid row; the row checks never look at it.

#include <cstdint>

enum class MetKind { Daily, Hourly };

struct MetRecord1 {
    int beginYear = 0, beginMonth = 0, beginDay = 0;
    int endYear = 0, endMonth = 0, endDay = 0;
    int flag = 0; // 0 daily, 1 hourly
};

struct DailyMetRecord {
    int32_t day = 0;
    int32_t year = 0;
    float tempMin = 0;      // deg C
    float tempMax = 0;      // deg C
    float windRun = 0;      // km per day
    float radiation = 0;    // shortwave, MJ/m2 per day
    float panEvap = 0;      // cm per day, 0 when not measured
    float humidity = 0;     // relative, 0 to 100 %
    float par = 0;          // moles of quanta/m2 per day, 0 when not measured
    float rain = 0;         // mm per day, 0 when not measured
};

struct HourlyMetRecord {
    int32_t day = 0;
    int32_t year = 0;
    int32_t hour = 0;       // 0 to 23 (days numbered 1 to 24 pass the checks too)
    float airTemp = 0;      // deg C
    float wind = 0;         // m/s
    float radiation = 0;    // shortwave, W/m2
    float panEvap = 0;      // cm per hour
    float humidity = 0;     // relative, 0 to 100 %
    float par = 0;          // micromoles of quanta/m2 per second
    float rain = 0;         // mm in the hour
};

// Values of a data line after the day and year (hour included for hourly).
constexpr int kDailyRealCount = 8;
constexpr int kHourlyRealCount = 7;
// Values of a whole data line.
constexpr int kMetLineValues = 10;

#endif
