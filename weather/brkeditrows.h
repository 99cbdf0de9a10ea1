#ifndef WEATHER_BRKEDITROWS_H
#define WEATHER_BRKEDITROWS_H

// What the breakpoint editor decides, apart from its windows: the moment
// keys that order storm starts and ends across days, the checks a storm's
// breakpoints must pass, the storm list's row texts, and the file text a
// storm list is saved as.
//
// Storm rows: column 1 the date (value "MMDDYYYY"), 2 the number of
// breakpoints, 3 the first time, 4 the last depth, 5 and 6 the start and end
// keys, then depth and time of each breakpoint (columns 2j+5, 2j+6).

#include "weather/brkfile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int kBrkMaxCheckedPoints = 100; // what a storm may hold
constexpr int kBrkMaxGridPoints = 500;    // what the point grid and a saved row hold

// Julian day number of the date plus minute / 10000; minutes past 1440 go
// to the next day.
double StormMomentKey(int day, int month, int year, int minute);
// The minute a key holds (its fraction times 10000).
int MomentKeyMinute(double key);
double FarPastMomentKey();   // 1 January 1900, minute 0
double FarFutureMomentKey(); // 1 January 2200, minute 0

struct StormPoint {
    float time = 0;
    float depth = 0;
};

struct StormPointCheck {
    bool ok = false;
    std::string message;            // the first failed check
    std::vector<StormPoint> points; // sorted by time, flat points removed
};

// Sorts the points by time and checks them in order: the number of points,
// first depth 0, last time, first time, the bounds of the storms around
// (lowerKey < start key, end key < upperKey), total time and rain, depths
// never decreasing. A point whose neighbours both lie within 0.03 inch of
// its depth adds nothing and is removed as the scan passes it.
StormPointCheck CheckStormPoints(std::vector<StormPoint> points, int day, int month, int year, double lowerKey,
                                 double upperKey);

// The texts of a storm's row, column 1 first.
std::vector<std::string> StormRowTexts(const BrkPointStorms& storm);

// A storm row turned back into a storm; false with a message when its date
// or number of breakpoints cannot be saved.
using StormRowCell = std::function<std::string(int col)>;
bool StormFromRow(const StormRowCell& cell, int row, BrkPointStorms& out, std::string& message);

// The file text of the storms: the leading lines of the file being replaced
// (a new file's block when it has none), then every storm of more than
// 0.01 inch in the editor's layout, then `unread` as it is: the part of
// the opened file its reader could not read (from the control line it
// stopped at), which a save keeps rather than loses.
std::string BuildEditedBrkText(const std::string* previous, const std::vector<BrkPointStorms>& storms,
                               std::string_view unread = {});

// "MMDDYYYY" of a day of the year; false for a date that is none.
std::string StormDateValue(int dayOfYear, int year);
bool ParseStormDateValue(const std::string& value, int& day, int& month, int& year);

#endif
