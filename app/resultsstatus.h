#ifndef APP_RESULTSSTATUS_H
#define APP_RESULTSSTATUS_H

// Whether a scenario's results still match its input: the engine control
// file "cntrl.dat" is rewritten by every run, so a store file "qvzzzz.000"
// to ".003", or a weather file the scenario chose (its ".met", ".brk" and
// ".sno", named in "qvzzzz.004"), written after it means an input changed
// since the last run. Times are last-write times in seconds since 1970.

#include "app/scenariofile.h"
#include "shared/fileio.h"
#include "shared/fileops.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nivor {

struct ResultsState {
    int status = 2;           // 1 current (green), 0 out of date (red), 2 not settled (yellow)
    bool stale = false;       // results belong to input that was since discarded
    std::string inputTime;    // "Scenario.qvp" line 3
    std::string runTime;      // line 4
    // The times are those of an earlier check (not the file's as read):
    // only then does a move of the times alone mean an input was saved.
    bool checked = false;
};

// The state a scenario window starts with: status and flag of
// scenarioDir's "Scenario.qvp" (2 when it is missing or has four lines).
ResultsState ReadResultsState(const std::string& scenarioDir);

// The weather files scenarioDir's "qvzzzz.004" chooses (daily, breakpoint,
// snow; none when it names none), looked up by name in the project's weather
// folder metDir as the scenario window and the batch run find them: the
// exact name first, then the name in another case. A chosen file that is
// not there is given as metDir/name.
std::vector<std::string> ChosenWeatherFiles(const std::string& scenarioDir, const std::string& metDir);

// The results check on `state` (no file written): the run time T of
// "cntrl.dat" (0 when missing) becomes both times (with the flag set the run
// time read stays: those results are not of a complete run); a settled status becomes 1,
// then 0 when a store file or a chosen weather file is newer than T (a store
// file newer than T sets the input time, the last such in the order .000 ...
// .003; a weather file is the project's and leaves it), when a chosen
// weather file is missing (the run could not read it) or when the flag is set.
void CheckResultsCurrent(const std::string& scenarioDir, const std::string& metDir, ResultsState& state);

// The whole refresh of the scenario window: CheckResultsCurrent, then
// "Scenario.qvp" rewritten (folder name, description and the state) when the
// check changed the status or the flag, or the times since an earlier check
// of `state`, then a leftover "ZUVIZAV.OUT" deleted. Times that differ only
// from the file's (files copied with new times, an older version's text
// stamps) are no change: opening a scenario writes nothing. `written`:
// whether "Scenario.qvp" changed.
FileResult RefreshResultsStatus(const std::string& scenarioDir, const std::string& metDir,
                                const std::string& description, ResultsState& state, bool* written = nullptr);

// The status scenarioDir's light would show now (CheckResultsCurrent on its
// "Scenario.qvp"), nothing written; -1 when "Scenario.qvp" cannot be read.
int CurrentResultsStatus(const std::string& scenarioDir, const std::string& metDir);

// The check run again on a scenario no window has open, after a weather
// file of its project changed: "Scenario.qvp" is rewritten only when the
// status changes, so that the project list shows what the window would.
FileResult RecheckResultsStatus(const std::string& scenarioDir, const std::string& metDir);

// Marks scenarioDir's results as not of its input (the flag set; a settled
// status becomes 0): the light stays red until the scenario runs again.
FileResult MarkResultsStale(const std::string& scenarioDir);

// The lines of scenarioDir's "Scenario.qvp" for the state.
ScenarioFileData ScenarioStateData(const std::string& scenarioDir, const std::string& description,
                                   const ResultsState& state);

// Writes "Scenario.qvp" of scenarioDir from the state.
FileResult WriteScenarioState(const std::string& scenarioDir, const std::string& description,
                              const ResultsState& state, bool* written = nullptr);

// The light's text while a run of the scenario goes (its bitmap: red).
inline constexpr const char* kRunGoingText = "The simulation is running: its results are not current until it completes";

// The light's bitmap (200 red, 201 green, 202 yellow) and text.
int ResultsStatusBitmap(int status);
const char* ResultsStatusText(int status);

// A scenario's stamp ("Scenario.qvp", bytes) and its other files (size and
// time) as a run found them before it marked the results stale.
struct StampBeforeRun {
    bool taken = false;
    std::string stamp;
    std::map<std::string, FileStamp> files;
};
StampBeforeRun TakeStampBeforeRun(const std::string& scenarioDir);

// After a cancelled run: when the scenario's other files are as `before`
// found them (the run published nothing, and its preparations rewrote
// nothing), puts the earlier stamp back, so that the light shows what it
// showed before the run. True when it did.
bool PutBackStampAfterCancel(const std::string& scenarioDir, const StampBeforeRun& before);

} // namespace nivor

#endif
