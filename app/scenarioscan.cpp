#include "app/scenarioscan.h"

#include "app/scenariofile.h"
#include "shared/casepool.h"
#include "shared/paths.h"
#include "shared/runaside.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace nivor {

namespace {
constexpr std::size_t kMaxText = 259;
// Folders a thread reads at least: 1,000 scenarios on four threads. On a
// shared 8-core machine (bench_startup) four started as quickly as seven,
// 12-13 ms, for less processor time; one took 19-20.
constexpr std::size_t kFoldersPerChunk = 250;
}

const char* const kUnreadableStamp = "unreadable";

bool ReadScenarioEntry(const OpenFolder& project, const std::string& folder, ScenarioListEntry& entry,
                       std::string& error)
{
    entry = ScenarioListEntry{};
    ScenarioFileData d;
    if (!ReadScenarioFile(project, folder, d))
        return false;
    // A stamp shown as read is cut like the name and description: a damaged
    // file must not fill the column with a line of any length.
    entry.modified = d.inputTime.substr(0, kMaxText);
    entry.executed = d.runTime.substr(0, kMaxText);
    if (!d.inputTime.empty() && !d.runTime.empty()) {
        auto show = [&](const std::string& stamp, std::string& shown) {
            bool ok = true;
            const int64_t t = StampToTime(stamp, &ok);
            // Time 0 is "never" (a scenario not run yet): no stamp, not 1 January 1970.
            if (ok && t == 0) {
                shown.clear();
                return;
            }
            if (ok && FormatStampTime(t, shown))
                return;
            shown = kUnreadableStamp;
            if (error.empty())
                error = "\"" + folder + "\": " + std::string(kScenarioFileName) + ": the time \"" +
                        stamp.substr(0, 40) + "\" cannot be read";
        };
        show(d.inputTime, entry.modified);
        show(d.runTime, entry.executed);
        if (!folder.empty() && folder[0] == '~')
            return false;
    }
    entry.info.name = folder.substr(0, kMaxText);
    entry.info.description = d.description.substr(0, kMaxText);
    // A run the workbench did not finish left files set aside: a current
    // stamp may be of the files before it or of a trial run's, and nothing is
    // settled until the scenario's open puts them back.
    entry.status = d.status == 1 && RunLeftAsideIn(JoinPath(project.Path(), folder)) ? 2 : d.status;
    entry.image = StatusImage(entry.status);
    return true;
}

ScenarioScanResult ScanScenarioFolders(const std::string& projectDir)
{
    std::vector<std::string> folders = FindFilesToList(projectDir, "*", FindKind::Folders);
    std::erase_if(folders, [](const std::string& f) { return f.empty() || f[0] == '.'; });
    const OpenFolder project(projectDir);
    // Listing a large project is mostly the kernel opening every
    // "Scenario.qvp", which several threads do at once. The chunks come back
    // in folder order, so the list and its first bad stamp are those of a
    // read on one thread.
    std::vector<ScenarioScanResult> parts =
        MapChunks<ScenarioScanResult>(folders.size(), kFoldersPerChunk, [&](std::size_t begin, std::size_t end) {
            ScenarioScanResult part;
            for (std::size_t i = begin; i < end; ++i) {
                ScenarioListEntry e;
                std::string error;
                if (ReadScenarioEntry(project, folders[i], e, error))
                    part.entries.push_back(std::move(e));
                if (part.error.empty())
                    part.error = error;
            }
            return part;
        });
    ScenarioScanResult r;
    r.entries.reserve(folders.size());
    for (ScenarioScanResult& part : parts) {
        std::move(part.entries.begin(), part.entries.end(), std::back_inserter(r.entries));
        if (r.error.empty())
            r.error = std::move(part.error);
    }
    return r;
}

std::vector<CScenInfo> ScenarioInfos(const std::vector<ScenarioListEntry>& entries)
{
    std::vector<CScenInfo> out;
    for (const ScenarioListEntry& e : entries)
        out.push_back(e.info);
    return out;
}

} // namespace nivor
