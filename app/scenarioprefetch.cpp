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
constexpr std::size_t kBatch = 16;
// Readers of one project, each taking the next batch in turn: most of the
// time goes into the kernel opening each file, which several threads do at
// once, and the rest into making the rows. Taking batches in turn keeps
// them busy until the last. A reader more for every this many folders:
// fewer cost less than its thread. Never more than the processors the
// window and the measuring thread leave: a reader that takes the window's
// processor slows the start.
constexpr std::size_t kReaders = 6;
constexpr std::size_t kFoldersPerReader = 64;
// Names are measured early from this many on: fewer cost the window less
// than a thread's font.
constexpr std::size_t kMeasureFrom = 128;
// Names measured at a time, by the measuring thread or by the window while
// it waits for rows.
constexpr std::size_t kNameChunk = 32;
} // namespace

struct ScenarioScanPrefetch::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // The shown names of the listed folders (none when few), measured a
    // chunk at a time by whoever takes the next one.
    std::vector<std::string> names;
    std::atomic<std::size_t> nextName{0};
    std::size_t namesMeasured = 0;
    ListTextWidths measured;
    MakeRows makeRows;
    // One batch of folders, in folder order, once read.
    struct Batch {
        std::vector<ScenarioListEntry> entries;
        ListRowsAhead rows;
        bool done = false;
        std::string error;
        std::exception_ptr failure;
    };
    bool listed = false;
    std::vector<std::string> folders;
    std::unique_ptr<const OpenFolder> project;
    std::vector<Batch> batches;
    std::atomic<std::size_t> next{0};
};

bool ScenarioScanPrefetch::ReadNextBatch(Shared& shared)
{
    const std::size_t b = shared.next.fetch_add(1);
    if (b >= shared.batches.size())
        return false;
    ScenarioScanResult read;
    ListRowsAhead rows;
    std::exception_ptr failure;
    try {
        const std::size_t end = std::min(shared.folders.size(), (b + 1) * kBatch);
        read.entries.reserve(end - b * kBatch);
        for (std::size_t i = b * kBatch; i < end; ++i)
            AddScenarioEntry(*shared.project, shared.folders[i], read);
        if (shared.makeRows)
            rows = shared.makeRows(read.entries);
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        Shared::Batch& to = shared.batches[b];
        to.entries = std::move(read.entries);
        to.rows = std::move(rows);
        to.error = std::move(read.error);
        to.failure = failure;
        to.done = true;
    }
    shared.changed.notify_all();
    return true;
}

void ScenarioScanPrefetch::Start(const std::string& projectDir, MakeNameMeasurer makeMeasurer, MakeRows makeRows)
{
    Drop();
    if (projectDir.empty() || projectDir.front() != '/')
        return;
    m_dir = projectDir;
    m_makeMeasurer = makeMeasurer;
    m_shared = std::make_shared<Shared>();
    m_shared->makeRows = std::move(makeRows);
    m_worker = std::thread([shared = m_shared, dir = projectDir, makeMeasurer = std::move(makeMeasurer)] {
        // The names of a large project are measured for the list while its
        // files are read: shaping a thousand names would otherwise hold up
        // the window's rows. The font loads while the folder is listed. One
        // thread only: a second makes the window wait longer for Qt's font
        // database, which every thread measuring text takes in turn.
        std::thread measurer;
        if (makeMeasurer)
            measurer = std::thread([&shared, &makeMeasurer] { MeasureNames(*shared, makeMeasurer); });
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
                shared->next = 1;
            } else {
                shared->batches.resize((folders.size() + kBatch - 1) / kBatch);
                shared->project = std::make_unique<const OpenFolder>(dir);
                if (makeMeasurer && folders.size() >= kMeasureFrom)
                    for (const std::string& folder : folders)
                        shared->names.push_back(ShownScenarioName(folder));
                shared->folders = std::move(folders);
            }
            shared->listed = true;
        }
        shared->changed.notify_all();
        // The folder list no longer changes once listed: read without the lock.
        const std::size_t processors = std::thread::hardware_concurrency();
        const std::size_t readers =
            std::min({kReaders, processors > 3 ? processors - 2 : std::size_t{1},
                      (shared->folders.size() + kFoldersPerReader - 1) / kFoldersPerReader});
        std::thread others[kReaders - 1];
        for (std::size_t k = 1; k < readers; ++k)
            others[k - 1] = std::thread([&shared] {
                while (ReadNextBatch(*shared)) {
                }
            });
        while (ReadNextBatch(*shared)) {
        }
        for (std::thread& t : others)
            if (t.joinable())
                t.join();
        if (measurer.joinable())
            measurer.join();
    });
}

bool ScenarioScanPrefetch::MeasureNextNames(Shared& shared, const NameMeasurer& measure)
{
    const std::size_t begin = shared.nextName.fetch_add(kNameChunk);
    if (begin >= shared.names.size())
        return false;
    const std::size_t end = std::min(shared.names.size(), begin + kNameChunk);
    ListTextWidths part = measure({shared.names.begin() + static_cast<std::ptrdiff_t>(begin),
                                   shared.names.begin() + static_cast<std::ptrdiff_t>(end)});
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.measured.font = part.font;
        shared.measured.widths.merge(part.widths);
        shared.namesMeasured += end - begin;
    }
    shared.changed.notify_all();
    return true;
}

bool ScenarioScanPrefetch::MeasureNextNamesHere(Shared& shared, NameMeasurer& measure, const MakeNameMeasurer& make)
{
    if (shared.nextName.load() >= shared.names.size())
        return false;
    if (!measure && make)
        measure = make();
    return measure && MeasureNextNames(shared, measure);
}

void ScenarioScanPrefetch::MeasureNames(Shared& shared, const MakeNameMeasurer& makeMeasurer)
{
    const NameMeasurer measure = makeMeasurer();
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.changed.wait(lock, [&] { return shared.listed; });
    }
    while (MeasureNextNames(shared, measure)) {
    }
}

ScenarioScanResult ScenarioScanPrefetch::TakeOrScan(const std::string& projectDir, const TakeEntries& take,
                                                    MeasuredNames* names)
{
    if (names)
        *names = nullptr;
    if (!m_shared || m_dir != projectDir) {
        Forget();
        ScenarioScanResult r = ScanScenarioFolders(projectDir);
        ListRowsAhead none;
        take(r.entries, none);
        r.entries.clear();
        return r;
    }
    const std::shared_ptr<Shared> shared = m_shared;
    {
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->changed.wait(lock, [&] { return shared->listed; });
    }
    // While a batch is still being read, the window measures names itself
    // (its font is loaded already), or reads a batch no reader has taken.
    NameMeasurer measure;
    const auto measureNames = [&] { return names && MeasureNextNamesHere(*shared, measure, m_makeMeasurer); };
    // The batches are handed over in folder order, whichever reader read them.
    ScenarioScanResult r;
    std::exception_ptr failure;
    std::vector<ScenarioListEntry> batch;
    for (Shared::Batch& from : shared->batches) {
        ListRowsAhead rows;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            while (!from.done) {
                lock.unlock();
                const bool helped = measureNames() || ReadNextBatch(*shared);
                lock.lock();
                if (!helped)
                    shared->changed.wait(lock, [&] { return from.done; });
            }
            batch.swap(from.entries);
            rows = std::move(from.rows);
            if (!failure)
                failure = from.failure;
            if (r.error.empty())
                r.error = from.error;
        }
        if (!batch.empty())
            take(batch, rows);
        batch.clear();
        if (failure)
            break;
    }
    if (names && !shared->names.empty()) {
        // The names still being measured are fetched when the list needs
        // them: the window is made and shown meanwhile. Whoever fetches them
        // measures what no one has taken yet, then waits for the rest.
        *names = [shared, measure = std::move(measure), make = m_makeMeasurer]() mutable {
            while (MeasureNextNamesHere(*shared, measure, make)) {
            }
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->changed.wait(lock, [&] { return shared->namesMeasured == shared->names.size(); });
            return std::move(shared->measured);
        };
    }
    Forget();
    if (failure)
        std::rethrow_exception(failure);
    return r;
}

ScenarioScanResult ScenarioScanPrefetch::TakeOrScan(const std::string& projectDir)
{
    std::vector<ScenarioListEntry> all;
    ScenarioScanResult r = TakeOrScan(projectDir, [&](std::vector<ScenarioListEntry>& entries, ListRowsAhead&) {
        all.insert(all.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    });
    r.entries = std::move(all);
    return r;
}

void ScenarioScanPrefetch::Forget()
{
    m_shared.reset();
    m_dir.clear();
    m_makeMeasurer = nullptr;
}

void ScenarioScanPrefetch::Drop()
{
    Forget();
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace nivor
