#ifndef APP_SCENARIOPREFETCH_H
#define APP_SCENARIOPREFETCH_H

// The project window's first scenario list, read on worker threads while
// the main window is being built: at start the project folder is known from
// the settings or the command line well before the project window opens,
// and listing a large project is mostly the kernel opening and reading
// every "Scenario.qvp". The rows are handed over as they are read, so that
// the window makes its rows while the rest are still being read.
//
//   ScenarioScanPrefetch early;
//   early.Start("/home/me/Fields");               // as soon as the folder is known
//   ...                                             // build the windows
//   list.MeasureTexts(early.ShownNames(dir));      // while the files are read
//   early.TakeOrScan(dir, addRows);                // the early read for exactly that folder, once

#include "app/scenarioscan.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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

    // ScanScenarioFolders(projectDir), its entries handed to `take` in order,
    // a batch at a time: when the early read was started for exactly
    // projectDir, as the worker reads them (that read is used at most once);
    // otherwise all at once from a scan now. Returns the scan's outcome (ok,
    // error) without the entries.
    using TakeEntries = std::function<void(std::vector<ScenarioListEntry>& entries)>;
    ScenarioScanResult TakeOrScan(const std::string& projectDir, const TakeEntries& take);
    // The same with the entries in the result.
    ScenarioScanResult TakeOrScan(const std::string& projectDir);

    // Forgets a read not taken, so that no later list shows it; waits for
    // the worker to end.
    void Drop();

private:
    struct Shared;
    static void ReadPart(Shared& shared, const std::string& dir, const std::vector<std::string>& folders,
                         std::size_t begin, std::size_t end, std::size_t part);
    std::string m_dir;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

} // namespace nivor

#endif
