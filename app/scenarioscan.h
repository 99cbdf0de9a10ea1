#ifndef APP_SCENARIOSCAN_H
#define APP_SCENARIOSCAN_H

// The project window's scenario list: every sub-folder of the project that
// holds "Scenario.qvp", with its description, stamps and status. A folder
// whose name begins with "~" is the working backup of an open scenario and is
// left out when both its stamp lines are set (a backup of a scenario never
// restamped, with an empty stamp, is still listed).

#include "app/projectfile.h"
#include "shared/fileio.h"
#include "shared/resultslight.h"

#include <string>
#include <vector>

namespace nivor {

struct ScenarioListEntry {
    CScenInfo info;
    std::string modified;  // "Dec 16, 2023  12:30:00 AM"; when a stamp line is empty, the
                           // line as read (its first 259 characters); kUnreadableStamp
                           // when it cannot be read
    std::string executed;
    int status = 2;
    int image = 1;         // row image of the status (StatusImage)
};

// What the list shows for a stamp that cannot be read.
extern const char* const kUnreadableStamp;

struct ScenarioScanResult {
    std::vector<ScenarioListEntry> entries;
    bool ok = true;
    // The first stamp that could not be read, naming its scenario; the scan
    // goes on and lists that scenario with kUnreadableStamp, so ok stays true.
    std::string error;
};

// Reads one folder of the (open) project; returns false when the folder is not
// listed (no "Scenario.qvp", or a "~" backup with both stamps). A bad stamp
// shows as kUnreadableStamp and sets `error`; the entry is still listed.
bool ReadScenarioEntry(const OpenFolder& project, const std::string& folder, ScenarioListEntry& entry,
                       std::string& error);

// Every folder of projectDir not beginning with ".", in name order.
ScenarioScanResult ScanScenarioFolders(const std::string& projectDir);

// The CScenInfo list of a scan, for "Project.qvp".
std::vector<CScenInfo> ScenarioInfos(const std::vector<ScenarioListEntry>& entries);

} // namespace nivor

#endif
