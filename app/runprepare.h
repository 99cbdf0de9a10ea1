#ifndef APP_RUNPREPARE_H
#define APP_RUNPREPARE_H

// Run Scenario's preparation of the scenario folder, up to the queue the run
// dialog works through. The scenario window calls, in order:
//   if (message = PrepareRunFolder(dir); !message.empty()) { tell; stop }
//   if (NeedsLegacyImport(dir)) { warn; run the import; stop unless it returned 1 }
//   (update the database block of every "*.qvx")
//   r = QueueScenarioRun(ipnamesInput, batchDirs);   // writes the list, lays out the soil, saves
//   on r.ok: status 1, clear the stale flag, start the run dialog on batchDirs.
// The window refuses a second Run Scenario while a run is in progress: two
// runs in one folder would overwrite each other's files.

#include "app/ipnames.h"

struct ScenarioRecords;

#include <string>
#include <vector>

namespace nivor {

// Deletes every "*.culnew" of folder.
void DeleteNewCultivarFiles(const std::string& folder);

// "expdata.tmp" over "expdata.dat" (when there is one), the new cultivar
// files removed, a leftover "ZUVIZAV.OUT" (the run dialog's progress file)
// removed. Returns "" when the folder is ready; when the observed data
// could not be copied, or the progress file removed, the message (the
// files, the reason, what to do): the run must not start. A new cultivar
// file that cannot be removed is left.
std::string PrepareRunFolder(const std::string& scenarioDir);

// True when "qvzzzz.000" is missing or has a size no current loader
// accepts: the scenario must go through the legacy import first. Not for an
// image cut short (no layout has its length): QueueScenarioRun refuses it.
bool NeedsLegacyImport(const std::string& scenarioDir);

struct RunQueueResult {
    enum Outcome { Queued, MissingWeather, LayeringFailed, WriteFailed } outcome = WriteFailed;
    std::string message;        // MissingWeather: the text to show; WriteFailed: the failure
    int simStartDayOfYear = 0;
};

// Empties batchDirs; writes "ipnames.dat" (stops on a missing weather
// choice); queues the scenario folder; re-reads "qvzzzz.000" into the open
// scenario's site record, lays out its numerical layers and saves
// "qvzzzz.000" and "qvzzzz.002" (the open scenario's management record)
// together. The layering shows its own message when it fails; nothing is
// saved then. A save that fails changes neither image: WriteFailed, with
// the file, the reason and what to do, and nothing queued.
RunQueueResult QueueScenarioRun(const IpnamesInput& in, ScenarioRecords& records, std::vector<std::string>& batchDirs);

} // namespace nivor

#endif
