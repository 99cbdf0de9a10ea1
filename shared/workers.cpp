#include "shared/workers.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>
#include <unistd.h>

namespace nivor {

int WorkerCount(int cpuShare, int processors)
{
    int n;
    if (cpuShare == 2)
        n = processors;
    else if (cpuShare == 1)
        n = 3 * processors / 4;
    else
        n = processors / 2;
    return n < 1 ? 1 : n;
}

int LogicalProcessors()
{
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (n < 1)
        n = static_cast<long>(std::thread::hardware_concurrency());
    return n < 1 ? 1 : static_cast<int>(n);
}

int WorkerCount(int cpuShare) { return WorkerCount(cpuShare, LogicalProcessors()); }

std::size_t ChunkCount(std::size_t count, std::size_t grain)
{
    if (count == 0)
        return 0;
    const std::size_t most = static_cast<std::size_t>(LogicalProcessors());
    return std::clamp<std::size_t>(count / std::max<std::size_t>(grain, 1), 1, most);
}

void ForEachNumberedChunk(std::size_t count, std::size_t grain,
                          const std::function<void(std::size_t, std::size_t, std::size_t)>& work)
{
    const std::size_t chunks = ChunkCount(count, grain);
    if (chunks == 0)
        return;
    if (chunks == 1) {
        work(0, 0, count);
        return;
    }
    std::vector<std::exception_ptr> failures(chunks);
    auto run = [&](std::size_t k) {
        try {
            work(k, count * k / chunks, count * (k + 1) / chunks);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(chunks - 1);
    for (std::size_t k = 1; k < chunks; ++k)
        threads.emplace_back(run, k);
    run(0);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& f : failures)
        if (f)
            std::rethrow_exception(f);
}

void ForEachChunk(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& work)
{
    ForEachNumberedChunk(count, grain, [&work](std::size_t, std::size_t b, std::size_t e) { work(b, e); });
}

} // namespace nivor
