#include "app/scenarioprefetch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <utility>

namespace nivor {

namespace {
// Folders read at a time: few wake-ups of the waiting window, and rows to
// make while the next ones are read.
constexpr std::size_t kBatch = 64;
// Readers of one project, each taking the next batch in turn: most of the
// time goes into the kernel opening each file, which several threads do at
// once. Taking batches in turn keeps them busy until the last.
constexpr std::size_t kReaders = 4;
} // namespace

struct ScenarioScanPrefetch::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // The shown names of the listed folders, measured in the list's font.
    bool measured = false;
    ListTextWidths names;
    // One batch of folders, in folder order, once read.
    struct Batch {
        std::vector<ScenarioListEntry> entries;
        bool done = false;
        std::string error;
        std::exception_ptr failure;
    };
    bool listed = false;
    std::vector<std::string> folders;
    std::vector<Batch> batches;
    std::atomic<std::size_t> next{0};
};

// Reads batches in turn until none is left.
void ScenarioScanPrefetch::ReadBatches(Shared& shared, const OpenFolder& project, const std::vector<std::string>& folders)
{
    for (;;) {
        const std::size_t b = shared.next.fetch_add(1);
        if (b >= shared.batches.size())
            break;
        ScenarioScanResult read;
        std::exception_ptr failure;
        try {
            const std::size_t end = std::min(folders.size(), (b + 1) * kBatch);
            for (std::size_t i = b * kBatch; i < end; ++i)
                AddScenarioEntry(project, folders[i], read);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(shared.mutex);
            Shared::Batch& to = shared.batches[b];
            to.entries = std::move(read.entries);
            to.error = std::move(read.error);
            to.failure = failure;
            to.done = true;
        }
        shared.changed.notify_all();
    }
}

void ScenarioScanPrefetch::Start(const std::string& projectDir, MakeNameMeasurer makeMeasurer)
{
    Drop();
    if (projectDir.empty() || projectDir.front() != '/')
        return;
    m_dir = projectDir;
    m_shared = std::make_shared<Shared>();
    m_worker = std::thread([shared = m_shared, dir = projectDir, makeMeasurer = std::move(makeMeasurer)] {
        // The names of a large project are measured for the list while its
        // files are read: shaping a thousand names would otherwise hold up
        // the window's rows. The font loads while the folder is listed. One
        // thread only: a second makes the window wait longer for Qt's font
        // database, which every thread measuring text takes in turn.
        std::thread measurer;
        if (makeMeasurer) {
            measurer = std::thread([&shared, &makeMeasurer] { MeasureNames(*shared, makeMeasurer); });
        } else {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->measured = true;
        }
        std::vector<std::string> folders;
        std::exception_ptr failure;
        try {
            folders = ScenarioFolderCandidates(dir);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (failure) {
                // Handed over as the outcome of the one batch of an empty list.
                shared->batches.resize(1);
                shared->batches[0].failure = failure;
                shared->batches[0].done = true;
            } else {
                shared->batches.resize((folders.size() + kBatch - 1) / kBatch);
                shared->folders = folders;
            }
            shared->listed = true;
        }
        shared->changed.notify_all();
        // A small project is read by this thread alone: another would cost
        // more than it reads.
        const std::size_t batches = failure ? 0 : shared->batches.size();
        const OpenFolder project(dir);
        std::thread others[kReaders - 1];
        for (std::size_t k = 1; k < std::min(kReaders, batches); ++k)
            others[k - 1] = std::thread([&shared, &project, &folders] { ReadBatches(*shared, project, folders); });
        if (batches > 0)
            ReadBatches(*shared, project, folders);
        for (std::thread& t : others)
            if (t.joinable())
                t.join();
        if (measurer.joinable())
            measurer.join();
    });
}

void ScenarioScanPrefetch::MeasureNames(Shared& shared, const MakeNameMeasurer& makeMeasurer)
{
    const NameMeasurer measure = makeMeasurer();
    std::vector<std::string> names;
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.changed.wait(lock, [&] { return shared.listed; });
        // A few names cost the window less than waiting for them.
        if (shared.batches.size() >= 2)
            for (const std::string& folder : shared.folders)
                names.push_back(ShownScenarioName(folder));
    }
    ListTextWidths measured = names.empty() ? ListTextWidths{} : measure(names);
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.names = std::move(measured);
        shared.measured = true;
    }
    shared.changed.notify_all();
}

ScenarioScanResult ScenarioScanPrefetch::TakeOrScan(const std::string& projectDir, const TakeEntries& take,
                                                    ListTextWidths* names)
{
    if (names)
        *names = ListTextWidths{};
    if (!m_shared || m_dir != projectDir) {
        Drop();
        ScenarioScanResult r = ScanScenarioFolders(projectDir);
        take(r.entries);
        r.entries.clear();
        return r;
    }
    const std::shared_ptr<Shared> shared = m_shared;
    {
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->changed.wait(lock, [&] { return shared->listed; });
    }
    // The batches are handed over in folder order, whichever reader read them.
    ScenarioScanResult r;
    std::exception_ptr failure;
    std::vector<ScenarioListEntry> batch;
    for (Shared::Batch& from : shared->batches) {
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->changed.wait(lock, [&] { return from.done; });
            batch.swap(from.entries);
            if (!failure)
                failure = from.failure;
            if (r.error.empty())
                r.error = from.error;
        }
        if (!batch.empty())
            take(batch);
        batch.clear();
        if (failure)
            break;
    }
    if (names) {
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->changed.wait(lock, [&] { return shared->measured; });
        *names = std::move(shared->names);
    }
    Drop();
    if (failure)
        std::rethrow_exception(failure);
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
