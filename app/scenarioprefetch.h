#ifndef APP_SCENARIOPREFETCH_H
#define APP_SCENARIOPREFETCH_H

// The project window's first scenario list, read on a worker thread while
// the main window is being built: at start the project folder is known from
// the settings or the command line well before the project window opens,
// and listing a large project is mostly the kernel opening and reading
// every "Scenario.qvp".
//
//   ScenarioScanPrefetch early;
//   early.Start("/home/me/Fields");               // as soon as the folder is known
//   ...                                             // build the windows
//   list.MeasureTexts(early.ShownNames(dir));      // while the files are read
//   ScenarioScanResult r = early.TakeOrScan(dir);  // the early read for exactly that folder, once

#include "app/scenarioscan.h"

#include <future>
#include <string>
#include <vector>

namespace nivor {

class ScenarioScanPrefetch {
public:
    ScenarioScanPrefetch() = default;
    ScenarioScanPrefetch(const ScenarioScanPrefetch&) = delete;
    ScenarioScanPrefetch& operator=(const ScenarioScanPrefetch&) = delete;
    ~ScenarioScanPrefetch() { Drop(); }

    // Starts reading projectDir (replacing an earlier read not taken). Only
    // a full path is read early: a relative one would change its meaning
    // when the current folder changes meanwhile.
    void Start(const std::string& projectDir);

    // The names the early read of exactly projectDir may list (the folder
    // listing comes first, before any file is read); empty when there is
    // no such read. A superset: folders without a scenario are in it.
    std::vector<std::string> ShownNames(const std::string& projectDir);

    // The early read when it was started for exactly projectDir (waiting
    // for it to finish: it is further along than a new read would be);
    // otherwise ScanScenarioFolders(projectDir) now. The early read is used
    // at most once.
    ScenarioScanResult TakeOrScan(const std::string& projectDir);

    // Forgets a read not taken, so that no later list shows it; waits for
    // the worker to end.
    void Drop();

private:
    std::string m_dir;
    std::future<std::vector<std::string>> m_folders;
    std::future<ScenarioScanResult> m_scan;
};

} // namespace nivor

#endif
