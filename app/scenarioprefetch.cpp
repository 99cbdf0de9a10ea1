#include "app/scenarioprefetch.h"

#include <utility>

namespace nivor {

void ScenarioScanPrefetch::Start(const std::string& projectDir)
{
    Drop();
    if (projectDir.empty() || projectDir.front() != '/')
        return;
    m_dir = projectDir;
    std::promise<std::vector<std::string>> folders;
    m_folders = folders.get_future();
    m_scan = std::async(std::launch::async, [dir = projectDir, folders = std::move(folders)]() mutable {
        const std::vector<std::string> listed = ScenarioFolderCandidates(dir);
        folders.set_value(listed);
        return ScanScenarioFolders(dir, listed);
    });
}

std::vector<std::string> ScenarioScanPrefetch::ShownNames(const std::string& projectDir)
{
    std::vector<std::string> names;
    if (!m_folders.valid() || m_dir != projectDir)
        return names;
    names = m_folders.get();
    for (std::string& name : names)
        name = ShownScenarioName(name);
    return names;
}

ScenarioScanResult ScenarioScanPrefetch::TakeOrScan(const std::string& projectDir)
{
    if (m_scan.valid() && m_dir == projectDir) {
        m_dir.clear();
        m_folders = {};
        return m_scan.get();
    }
    Drop();
    return ScanScenarioFolders(projectDir);
}

void ScenarioScanPrefetch::Drop()
{
    if (m_scan.valid())
        m_scan.wait();
    m_scan = {};
    m_folders = {};
    m_dir.clear();
}

} // namespace nivor
