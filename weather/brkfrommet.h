#ifndef WEATHER_BRKFROMMET_H
#define WEATHER_BRKFROMMET_H

// Storms made from the rain column of a weather file, for a breakpoint file
// of the same weather set.
//
// Daily files: every day of more than 0.03 mm is one storm from midnight,
// lasting the chosen duration unless its mean intensity would leave the
// bounds (cm/h), when the storm is stretched or squeezed to the bound.
// Hourly files: within each day of 24 rows, every run of rainy hours (more
// than 0.03 mm; hours above 0 but not above 0.03 mm keep a storm going
// without counting to its total) is one storm; row k of a day covers
// minutes (k - 1) * 60 to k * 60, whatever hour the file gives.
//
//   BrkFromMetResult r = DailyMetRainStorms(text, "Farm.met", 120, 0.1f, 10.0f);
//   if (r.status == BrkFromMetStatus::Done)
//       WriteFileAtomic(work, BuildBrkText(BrkHeaderLines(BrkLayout::FromDaily),
//                                          BrkLayout::FromDaily, r.storms));
//
// Data lines follow the comment lines, record 1 and the second comment
// block, and end at the first blank line or the end of the text. Their
// values are separated by blanks, tabs or commas.

#include "weather/brkfile.h"

#include <string>
#include <vector>

enum class BrkFromMetStatus {
    Done,
    IncompleteDay, // hourly: a day without its 24 hours in order (badDay, badYear)
    Malformed,     // a line that is no data line (error: "name:line: what")
};

struct BrkFromMetResult {
    BrkFromMetStatus status = BrkFromMetStatus::Done;
    std::vector<BrkPointStorms> storms; // the storms before a stop stay
    int badDay = 0;                     // day of the year of the incomplete day
    int badYear = 0;                    // year of the last row read for it
    std::string error;
};

// A daily data line without a rain value (fewer than ten values) gives no
// storm. durationMinutes is 1..1440; maxIntensity must be above 0.
BrkFromMetResult DailyMetRainStorms(const std::string& text, const std::string& name, int durationMinutes,
                                    float minIntensity, float maxIntensity);
// An hourly data line needs day, year and hour; a missing rain value is 0.
BrkFromMetResult HourlyMetRainStorms(const std::string& text, const std::string& name);

// The storm of one rainy day (exported for tests).
BrkPointStorms DailyRainStorm(int year, int dayOfYear, float rainMm, int durationMinutes, float minIntensity,
                              float maxIntensity);

#endif
