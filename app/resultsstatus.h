#ifndef APP_RESULTSSTATUS_H
#define APP_RESULTSSTATUS_H

// Whether a scenario's results still match its input: the engine control
// file "cntrl.dat" is rewritten by every run, so a store file "qvzzzz.000"
// to ".003" written after it means an input changed since the last run.
// Times are last-write times in seconds since 1970.

#include "shared/fileio.h"

#include <cstdint>
#include <string>

namespace nivor {

struct ResultsState {
    int status = 2;           // 1 current (green), 0 out of date (red), 2 not settled (yellow)
    bool stale = false;       // results belong to input that was since discarded
    std::string inputTime;    // "Scenario.qvp" line 3
    std::string runTime;      // line 4
};

// The state a scenario window starts with: status and flag of
// scenarioDir's "Scenario.qvp" (2 when it is missing or has four lines).
ResultsState ReadResultsState(const std::string& scenarioDir);

// The results check on `state` (no file written): the run time T of
// "cntrl.dat" (0 when missing) becomes both times (with the flag set the run
// time read stays: those results are not of a complete run); a settled status becomes 1,
// then 0 when a store file is newer than T (the input time becomes that
// file's time, the last such in the order .000 ... .003) or the flag is set.
void CheckResultsCurrent(const std::string& scenarioDir, ResultsState& state);

// The whole refresh of the scenario window: CheckResultsCurrent, then
// "Scenario.qvp" rewritten (folder name, description and the state), then a
// leftover "ZUVIZAV.OUT" deleted.
FileResult RefreshResultsStatus(const std::string& scenarioDir, const std::string& description,
                                ResultsState& state);

// Writes "Scenario.qvp" of scenarioDir from the state.
FileResult WriteScenarioState(const std::string& scenarioDir, const std::string& description,
                              const ResultsState& state);

// The light's bitmap (200 red, 201 green, 202 yellow) and text.
int ResultsStatusBitmap(int status);
const char* ResultsStatusText(int status);

} // namespace nivor

#endif
