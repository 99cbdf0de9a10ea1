#ifndef RUNS_ENGINERUNSTATUS_H
#define RUNS_ENGINERUNSTATUS_H

// What the run dialog shows while the engine runs: the simulated day count
// of the scenario, the engine's progress file "ZUVIZAV.OUT" and the status
// text and colour made from it.

#include <cstdint>
#include <string>

namespace nivor {

// Colours as 0xRRGGBB.
inline constexpr uint32_t kStatusNormalColour = 0x556B2F;   // RGB(85, 107, 47)
inline constexpr uint32_t kStatusWarningColour = 0xCD6600;  // RGB(205, 102, 0)

// Days simulated by the scenario in `scenarioDir`: from its "ipnames.dat"
// (eight lines skipped, then begin d m y and end d m y), end minus begin
// Julian day plus 1. -1 with `error` set when the file is missing, holds
// fewer than six integers there, or a year is negative ("Invalid year in
// Julain Date.", the run's own wording).
int CountSimulationDays(const std::string& scenarioDir, std::string* error = nullptr);

// "ZUVIZAV.OUT": day (from 1), the date as three integers in the order
// written (month, day, year), mass-balance flags. Values that cannot be
// read, a missing file included, count as 0.
struct RunProgress {
    int day = 0;
    int date[3] = {0, 0, 0};
    int flags = 0;  // 1 Richards' equation, 2 water, 4 nitrogen, 8 carbon, 16 pesticide
};
RunProgress ReadRunProgress(const std::string& scenarioDir);

struct RunStatusText {
    std::string dayText;     // control 1439: "Day: %d of %d\nDate: %d/%d/%d"
    std::string status;      // control 1537
    bool setColour = false;  // false: the status keeps its colour
    uint32_t colour = kStatusNormalColour;
    int position = 0;        // progress bar position: the simulated day
};
RunStatusText BuildRunStatus(const RunProgress& p, int totalDays);

} // namespace nivor

#endif
