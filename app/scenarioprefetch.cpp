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
// Readers of one project: the folder's two halves are read at once, since
// most of the time goes into the kernel opening each file.
constexpr std::size_t kReaders = 2;
} // namespace

struct ScenarioScanPrefetch::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool listed = false;
    std::vector<std::string> folders;
    // What each reader has read and not yet handed over, in folder order
    // from the first reader's part to the last's.
    struct Part {
        std::vector<ScenarioListEntry> entries;
        bool done = false;
        std::string error;
        std::exception_ptr failure;
    };
    Part parts[kReaders];
};

// Reads folders[begin, end) into `part`, handing over a batch at a time.
void ScenarioScanPrefetch::ReadPart(Shared& shared, const std::string& dir, const std::vector<std::string>& folders,
              std::size_t begin, std::size_t end, std::size_t part)
{
    ScenarioScanResult read;
    std::exception_ptr failure;
    try {
        for (std::size_t i = begin; i < end; ++i) {
            AddScenarioEntry(dir, folders[i], read);
            if (read.entries.size() < kBatch)
                continue;
            {
                const std::lock_guard<std::mutex> lock(shared.mutex);
                auto& to = shared.parts[part].entries;
                to.insert(to.end(), std::make_move_iterator(read.entries.begin()),
                          std::make_move_iterator(read.entries.end()));
            }
            read.entries.clear();
            shared.changed.notify_all();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        auto& to = shared.parts[part];
        to.entries.insert(to.entries.end(), std::make_move_iterator(read.entries.begin()),
                          std::make_move_iterator(read.entries.end()));
        to.error = read.error;
        to.failure = failure;
        to.done = true;
    }
    shared.changed.notify_all();
}

void ScenarioScanPrefetch::Start(const std::string& projectDir)
{
    Drop();
    if (projectDir.empty() || projectDir.front() != '/')
        return;
    m_dir = projectDir;
    m_shared = std::make_shared<Shared>();
    m_worker = std::thread([shared = m_shared, dir = projectDir] {
        std::vector<std::string> folders;
        try {
            folders = ScenarioFolderCandidates(dir);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->listed = true;
            shared->parts[0].failure = std::current_exception();
            for (Shared::Part& part : shared->parts)
                part.done = true;
            shared->changed.notify_all();
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->folders = folders;
            shared->listed = true;
        }
        shared->changed.notify_all();
        // A small project is read by one reader: another thread would cost
        // more than it reads.
        const std::size_t n = folders.size();
        const std::size_t readers = n >= kReaders * kBatch ? kReaders : 1;
        std::thread others[kReaders - 1];
        for (std::size_t k = 1; k < kReaders; ++k) {
            if (k < readers)
                others[k - 1] = std::thread([&shared, &dir, &folders, n, k, readers] {
                    ReadPart(*shared, dir, folders, n * k / readers, n * (k + 1) / readers, k);
                });
            else
                ReadPart(*shared, dir, folders, n, n, k);
        }
        ReadPart(*shared, dir, folders, 0, n / readers, 0);
        for (std::thread& t : others)
            if (t.joinable())
                t.join();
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
    for (Shared::Part& part : shared->parts) {
        for (bool done = false; !done;) {
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                shared->changed.wait(lock, [&] { return !part.entries.empty() || part.done; });
                batch.swap(part.entries);
                done = part.done;
            }
            if (!batch.empty())
                take(batch);
            batch.clear();
        }
    }
    Drop();
    ScenarioScanResult r;
    for (const Shared::Part& part : shared->parts) {
        if (part.failure)
            std::rethrow_exception(part.failure);
        if (r.error.empty())
            r.error = part.error;
    }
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
