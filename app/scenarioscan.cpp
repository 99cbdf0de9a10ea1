#include "app/scenarioscan.h"

#include "app/scenariofile.h"
#include "shared/paths.h"

#include <utility>

namespace nivor {

namespace {
constexpr std::size_t kMaxText = 259;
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
    entry.info.name = ShownScenarioName(folder);
    entry.info.description = d.description.substr(0, kMaxText);
    entry.status = d.status;
    entry.image = StatusImage(d.status);
    return true;
}

std::string ShownScenarioName(const std::string& folder) { return folder.substr(0, kMaxText); }

std::vector<std::string> ScenarioFolderCandidates(const std::string& projectDir)
{
    std::vector<std::string> folders = FindFilesToList(projectDir, "*", FindKind::Folders);
    std::erase_if(folders, [](const std::string& f) { return f.empty() || f[0] == '.'; });
    return folders;
}

ScenarioScanResult ScanScenarioFolders(const std::string& projectDir)
{
    return ScanScenarioFolders(projectDir, ScenarioFolderCandidates(projectDir));
}

ScenarioScanResult ScanScenarioFolders(const std::string& projectDir, const std::vector<std::string>& folders)
{
    ScenarioScanResult r;
    const OpenFolder project(projectDir);
    for (const std::string& folder : folders)
        AddScenarioEntry(project, folder, r);
    return r;
}

void AddScenarioEntry(const OpenFolder& project, const std::string& folder, ScenarioScanResult& scan)
{
    ScenarioListEntry e;
    std::string error;
    if (ReadScenarioEntry(project, folder, e, error))
        scan.entries.push_back(std::move(e));
    if (scan.error.empty())
        scan.error = error;
}

std::vector<CScenInfo> ScenarioInfos(const std::vector<ScenarioListEntry>& entries)
{
    std::vector<CScenInfo> out;
    for (const ScenarioListEntry& e : entries)
        out.push_back(e.info);
    return out;
}

} // namespace nivor
