#ifndef BENCH_BENCHCLOCK_H
#define BENCH_BENCHCLOCK_H

// Clocks for benchmarks that time a project figure and its reference in
// the same iteration.

#include <chrono>
#include <ctime>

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

} // namespace benchclock

#endif
