#include "shared/casepool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace nivor {

namespace {

// What the workers of one run share: the next case, the counts and how
// many workers are still at work.
struct PoolState {
    std::atomic<std::size_t> next{0}, started{0}, finished{0};
    std::mutex mutex;
    std::condition_variable allEnded;
    int working = 0;
};

void workLoop(PoolState& pool, std::size_t count, int worker, const std::function<void(std::size_t, int)>& job,
              const std::atomic<bool>* cancel, std::vector<char>& ran, std::vector<std::exception_ptr>& errors)
{
    for (;;) {
        if (cancel && cancel->load())
            break;
        const std::size_t i = pool.next++;
        if (i >= count)
            break;
        ++pool.started;
        ran[i] = 1;
        try {
            job(i, worker);
        } catch (...) {
            errors[i] = std::current_exception();
        }
        ++pool.finished;
    }
}

} // namespace

void RunCaseJobs(std::size_t count, int workers, const std::function<void(std::size_t, int)>& job,
                 const CaseWatch& watch, std::vector<char>& ran, std::vector<std::exception_ptr>& errors)
{
    PoolState pool;
    auto counts = [&] { return CaseCounts{pool.started.load(), pool.finished.load(), count}; };
    const int threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), count));
    if (threads <= 1 && !watch.waiting) {
        workLoop(pool, count, 0, job, watch.cancel, ran, errors);
        return;
    }
    pool.working = threads;
    std::vector<std::unique_ptr<BackgroundThread>> pooled;
    for (int w = 0; w < threads; ++w) {
        pooled.push_back(std::make_unique<BackgroundThread>());
        pooled.back()->Start([&, w] { workLoop(pool, count, w, job, watch.cancel, ran, errors); },
                             [&pool] {
                                 std::lock_guard<std::mutex> lock(pool.mutex);
                                 --pool.working;
                                 pool.allEnded.notify_all();
                             });
    }
    const auto step = std::chrono::milliseconds(std::max(watch.stepMs, 1));
    for (;;) {
        bool ended;
        {
            std::unique_lock<std::mutex> lock(pool.mutex);
            ended = pool.allEnded.wait_for(lock, step, [&pool] { return pool.working == 0; });
        }
        if (watch.waiting)
            watch.waiting(counts());
        if (ended)
            break;
    }
    for (auto& t : pooled)
        t->Join();
}

std::size_t ChunkCount(std::size_t count, std::size_t grain, int processors)
{
    if (count == 0)
        return 0;
    const std::size_t most = static_cast<std::size_t>(std::max(processors, 1));
    return std::clamp<std::size_t>(count / std::max<std::size_t>(grain, 1), 1, most);
}

std::pair<std::size_t, std::size_t> ChunkBounds(std::size_t count, std::size_t chunks, std::size_t k)
{
    return {count * k / chunks, count * (k + 1) / chunks};
}

void ForEachChunk(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& work)
{
    const std::size_t chunks = ChunkCount(count, grain, LogicalProcessors());
    TakeValues(RunCases<void>(chunks, static_cast<int>(chunks), [&](std::size_t k, int) {
        const auto [b, e] = ChunkBounds(count, chunks, k);
        work(b, e);
    }));
}

} // namespace nivor
