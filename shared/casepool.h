#ifndef SHARED_CASEPOOL_H
#define SHARED_CASEPOOL_H

// Many cases of the same work at once (parameter sets, distributed-input
// cases, runs of a long file's lines): workers take the cases 0..count-1 in
// turn, each the next when it is free, so a case that runs long holds up no
// other. Every case's outcome (its value, or the exception it threw) stands
// at the case's index, so what the caller writes from them is the same for
// any number of workers. The workers are threads made once and kept for the
// whole program, so a run starts no thread of its own once they are there.
// The calling thread works on the cases too, unless it has something to do
// meanwhile: then it waits, and every `stepMs` calls `waiting` with the
// counts (a window keeps painting and shows progress there; the workers
// never touch it). A cancel flag set from any thread starts no further case.
//
//   auto rows = RunCases<std::string>(sets, workers, [&](std::size_t i, int worker) { return RunSet(i + 1, folder[worker]); },
//                                     {&cancelled, [&](const CaseCounts& c) { ShowProgress(c.started); }});

#include "shared/backgroundjob.h"
#include "shared/workers.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace nivor {

struct CaseCounts {
    std::size_t started = 0, finished = 0, total = 0;
};

struct CaseWatch {
    const std::atomic<bool>* cancel = nullptr;  // true: no further case starts
    // On the calling thread while the cases run, and once more at their end.
    std::function<void(const CaseCounts&)> waiting;
    int stepMs = 50;
};

template <class R>
struct CaseOutcome {
    bool ran = false;  // false: cancelled before it started
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value;
    std::exception_ptr error;
    bool ok() const { return ran && !error; }
};

// The pool itself: job(index, worker) for every index, worker 0..workers-1
// (at most count of them); ran[index] set for the cases begun, errors[index]
// holding what a case threw. Without `waiting` the calling thread is worker
// 0; every other worker starts at once on a kept thread, more being made
// when none is free.
void RunCaseJobs(std::size_t count, int workers, const std::function<void(std::size_t, int)>& job,
                 const CaseWatch& watch, std::vector<char>& ran, std::vector<std::exception_ptr>& errors);

template <class R>
std::vector<CaseOutcome<R>> RunCases(std::size_t count, int workers,
                                     const std::function<R(std::size_t index, int worker)>& job,
                                     const CaseWatch& watch = {})
{
    std::vector<CaseOutcome<R>> outcomes(count);
    std::vector<char> ran(count, 0);
    std::vector<std::exception_ptr> errors(count);
    RunCaseJobs(
        count, workers,
        [&](std::size_t i, int worker) {
            if constexpr (std::is_void_v<R>) {
                job(i, worker);
                outcomes[i].value.emplace(true);
            } else {
                outcomes[i].value.emplace(job(i, worker));
            }
        },
        watch, ran, errors);
    for (std::size_t i = 0; i < count; ++i) {
        outcomes[i].ran = ran[i] != 0;
        outcomes[i].error = errors[i];
    }
    return outcomes;
}

// The values in case order; the first exception in case order rethrown.
template <class R>
auto TakeValues(std::vector<CaseOutcome<R>>&& outcomes)
{
    for (const CaseOutcome<R>& o : outcomes) {
        if (o.error)
            std::rethrow_exception(o.error);
        if (!o.ran)
            throw std::runtime_error("a case was not run");
    }
    if constexpr (!std::is_void_v<R>) {
        std::vector<R> values;
        values.reserve(outcomes.size());
        for (CaseOutcome<R>& o : outcomes)
            values.push_back(std::move(*o.value));
        return values;
    }
}

// How many chunks of at least `grain` items `count` items make on
// `processors` (0 for none, at most processors).
std::size_t ChunkCount(std::size_t count, std::size_t grain, int processors);
// Chunk k of `chunks` over `count` items: [begin, end).
std::pair<std::size_t, std::size_t> ChunkBounds(std::size_t count, std::size_t chunks, std::size_t k);

// The threads made for the pool so far: made once, kept, never more than
// the most ever busy at one time (at least one fewer than the processors).
int PoolThreadsMade();

// Chunk k of `chunks` for every k on the calling thread, helped by the kept
// threads that are free (none is made for it but on the first call); errors[k]
// holds what chunk k threw.
void RunChunkJobs(std::size_t chunks, const std::function<void(std::size_t)>& job,
                  std::vector<std::exception_ptr>& errors);

// Pure work on a long table (a hundred thousand rows to read or format):
// work(begin, end) on contiguous chunks of at least `grain` items, at most
// one per processor; each chunk writes only its own items. The chunks'
// values come back in item order; the first exception in item order is
// rethrown once every chunk is done.
template <class R>
std::vector<R> MapChunks(std::size_t count, std::size_t grain,
                         const std::function<R(std::size_t begin, std::size_t end)>& work)
{
    const std::size_t chunks = ChunkCount(count, grain, LogicalProcessors());
    std::vector<std::optional<R>> results(chunks);
    std::vector<std::exception_ptr> errors(chunks);
    RunChunkJobs(chunks, [&](std::size_t k) {
        const auto [b, e] = ChunkBounds(count, chunks, k);
        results[k].emplace(work(b, e));
    }, errors);
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
    std::vector<R> values;
    values.reserve(chunks);
    for (std::optional<R>& v : results)
        values.push_back(std::move(*v));
    return values;
}
void ForEachChunk(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& work);

} // namespace nivor

#endif
