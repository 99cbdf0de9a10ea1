#ifndef BENCH_BENCHCLOCK_H
#define BENCH_BENCHCLOCK_H

// Clocks for benchmarks that time a project figure and its reference in
// the same iteration.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace benchclock {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU time of this thread: on a machine busy with other work, a steadier
// second figure than wall time.
inline double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The workbench and its plain reference, timed in the same iterations:
// medians, so that one slow round on a busy machine moves neither figure.
inline void ReportSideBySide(benchmark::State& state, const std::vector<double>& workbench,
                             const std::vector<double>& reference)
{
    state.counters["workbench_ms"] = Median(workbench) * 1e3;
    state.counters["reference_ms"] = Median(reference) * 1e3;
    state.counters["ratio"] = Median(workbench) / Median(reference);
}

} // namespace benchclock

#endif
