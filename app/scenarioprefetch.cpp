#include "app/scenarioprefetch.h"

#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <utility>

namespace nivor {

namespace {
// Entries handed over at a time: few wake-ups of the waiting window, and
// rows to make while the next ones are read.
constexpr std::size_t kBatch = 64;
} // namespace

struct ScenarioScanPrefetch::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool listed = false;
    std::vector<std::string> folders;
    std::vector<ScenarioListEntry> entries; // read and not yet taken
    bool done = false;
    std::string error;
    std::exception_ptr failure;
};

void ScenarioScanPrefetch::Start(const std::string& projectDir)
{
    Drop();
    if (projectDir.empty() || projectDir.front() != '/')
        return;
    m_dir = projectDir;
    m_shared = std::make_shared<Shared>();
    m_worker = std::thread([shared = m_shared, dir = projectDir] {
        ScenarioScanResult read;
        try {
            const std::vector<std::string> folders = ScenarioFolderCandidates(dir);
            {
                const std::lock_guard<std::mutex> lock(shared->mutex);
                shared->folders = folders;
                shared->listed = true;
            }
            shared->changed.notify_all();
            for (std::size_t i = 0; i < folders.size(); ++i) {
                AddScenarioEntry(dir, folders[i], read);
                if (read.entries.size() < kBatch)
                    continue;
                {
                    const std::lock_guard<std::mutex> lock(shared->mutex);
                    shared->entries.insert(shared->entries.end(), std::make_move_iterator(read.entries.begin()),
                                           std::make_move_iterator(read.entries.end()));
                }
                read.entries.clear();
                shared->changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->failure = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->entries.insert(shared->entries.end(), std::make_move_iterator(read.entries.begin()),
                                   std::make_move_iterator(read.entries.end()));
            shared->error = read.error;
            shared->listed = true;
            shared->done = true;
        }
        shared->changed.notify_all();
    });
}

std::vector<std::string> ScenarioScanPrefetch::ShownNames(const std::string& projectDir)
{
    std::vector<std::string> names;
    if (!m_shared || m_dir != projectDir)
        return names;
    {
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        m_shared->changed.wait(lock, [&] { return m_shared->listed; });
        names = m_shared->folders;
    }
    for (std::string& name : names)
        name = ShownScenarioName(name);
    return names;
}

ScenarioScanResult ScenarioScanPrefetch::TakeOrScan(const std::string& projectDir, const TakeEntries& take)
{
    if (!m_shared || m_dir != projectDir) {
        Drop();
        ScenarioScanResult r = ScanScenarioFolders(projectDir);
        take(r.entries);
        r.entries.clear();
        return r;
    }
    const std::shared_ptr<Shared> shared = m_shared;
    std::vector<ScenarioListEntry> batch;
    for (bool done = false; !done;) {
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->changed.wait(lock, [&] { return !shared->entries.empty() || shared->done; });
            batch.swap(shared->entries);
            done = shared->done;
        }
        if (!batch.empty())
            take(batch);
        batch.clear();
    }
    Drop();
    if (shared->failure)
        std::rethrow_exception(shared->failure);
    ScenarioScanResult r;
    r.error = shared->error;
    return r;
}

ScenarioScanResult ScenarioScanPrefetch::TakeOrScan(const std::string& projectDir)
{
    std::vector<ScenarioListEntry> all;
    ScenarioScanResult r = TakeOrScan(projectDir, [&](std::vector<ScenarioListEntry>& entries) {
        all.insert(all.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    });
    r.entries = std::move(all);
    return r;
}

void ScenarioScanPrefetch::Drop()
{
    if (m_worker.joinable())
        m_worker.join();
    m_shared.reset();
    m_dir.clear();
}

} // namespace nivor
