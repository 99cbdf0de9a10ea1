#ifndef RUNS_SCENARIORUNSTAMP_H
#define RUNS_SCENARIORUNSTAMP_H

// Restamping "Scenario.qvp" after a run (five lines, CR LF):
//   Field 7                  the folder's name
//   Wheat after maize        the description, kept from the old file
//   1765432100               input time: the latest store file newer than the run, else the run time
//   1765432100               run time: last write of "cntrl.dat", 0 when there is none;
//                            after a failed or cancelled run the earlier run time stays
//   1   0                    status, three blanks, stale flag

#include <cstdint>
#include <string>

namespace nivor {

// `current`: the run ended normally and its results belong to the input.
// A cancelled or failed run is written as status 0 with the stale flag set,
// so that the scenario's light stays red until the next complete run.
// Also used by the new-scenario and save-as commands (current = true).
// False with `error` when the file cannot be written.
bool UpdateScenarioRunStamp(const std::string& scenarioDir, bool current = true,
                            std::string* error = nullptr);

} // namespace nivor

#endif
