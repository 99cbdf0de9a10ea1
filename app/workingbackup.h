#ifndef APP_WORKINGBACKUP_H
#define APP_WORKINGBACKUP_H

// The working backup of an open scenario: projectDir/"~" + name keeps the
// scenario folder's content as it was when the window opened or was last
// saved. Input dialogs write straight into the scenario folder; discarding
// the edits copies the backup back. The backup is never listed as a
// scenario and is deleted when the window closes.

#include <cstdint>
#include <string>
#include <vector>

namespace nivor {

// projectDir/"~" + name.
std::string BackupFolder(const std::string& projectDir, const std::string& name);

// The file patterns copied into the backup, in order.
const std::vector<std::string>& BackupPatterns();

// Remakes the backup: deletes an old one, copies the pattern files (an
// earlier pattern's copy is not replaced) and, when the scenario's
// calibration finished ("OPTIMISATION RESULTS" in pest/main.rec), its "pest"
// folder and "comp2exp.out".
void MakeScenarioBackup(const std::string& projectDir, const std::string& name);

// Deletes the backup folder (only a folder whose name begins with "~").
void DeleteScenarioBackup(const std::string& projectDir, const std::string& name);

// Copies the backup back over the scenario folder. Sets `stale` when the
// backup's run time (line 4 of its "Scenario.qvp") is more than 15 seconds
// before the scenario's or later than it: the scenario's results then belong
// to input that is being discarded. The backup itself stays.
bool RestoreScenarioBackup(const std::string& projectDir, const std::string& name, bool& stale);

// True when the scenario folder's files of the backup patterns hold what the
// backup holds, name for name and byte for byte: discarding the edits would
// change nothing. "Scenario.qvp" is left out (every results check rewrites
// its stamps), and so is the calibration's "pest" folder. False when there is
// no backup to compare with.
bool ScenarioMatchesBackup(const std::string& projectDir, const std::string& name);

// The 15-second rule on two run times (seconds since 1970).
bool RunTimesMakeStale(int64_t backupRun, int64_t scenarioRun);

} // namespace nivor

#endif
