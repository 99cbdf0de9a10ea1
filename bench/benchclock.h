#ifndef BENCH_BENCHCLOCK_H
#define BENCH_BENCHCLOCK_H

// Clocks for benchmarks that time a project figure and its reference in
// the same iteration.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sys/resource.h>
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

// Processor time of every thread of the process: work spread over
// threads counts in full.
inline double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor time of every thread of the process and of every program it
// started and waited for (a program's own waited-for programs included).
inline double AllCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return ProcessCpuSeconds() + double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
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

// The same for the processor time of every thread.
inline void ReportCpuSideBySide(benchmark::State& state, const std::vector<double>& workbench,
                                const std::vector<double>& reference)
{
    state.counters["workbench_cpu_ms"] = Median(workbench) * 1e3;
    state.counters["reference_cpu_ms"] = Median(reference) * 1e3;
    state.counters["cpu_ratio"] = Median(workbench) / Median(reference);
}

// One round of each per iteration, in alternating order so that neither
// always runs on a warmer cache; each side returns false to stop (having
// said why with SkipWithError). The workbench's time is the iteration time.
// `cpuSeconds` is the processor clock (AllCpuSeconds counts the programs
// started too).
template <class Workbench, class Reference>
void AlternateRounds(benchmark::State& state, Workbench workbench, Reference reference,
                     double (*cpuSeconds)() = ProcessCpuSeconds)
{
    std::vector<double> ours, theirs, oursCpu, theirsCpu;
    bool flip = false;
    for (auto _ : state) {
        double t[2] = {0, 0}, cpu[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int which = flip ? 1 - k : k;
            const double cpuStart = cpuSeconds();
            const auto start = Clock::now();
            if (!(which == 0 ? workbench() : reference()))
                return;
            t[which] = SecondsSince(start);
            cpu[which] = cpuSeconds() - cpuStart;
        }
        flip = !flip;
        ours.push_back(t[0]);
        theirs.push_back(t[1]);
        oursCpu.push_back(cpu[0]);
        theirsCpu.push_back(cpu[1]);
        state.SetIterationTime(t[0]);
    }
    ReportSideBySide(state, ours, theirs);
    ReportCpuSideBySide(state, oursCpu, theirsCpu);
}

} // namespace benchclock

#endif
