// A guarded start of /bin/true through RunAndWait (the request to the
// launcher, the guard it forks, the run lock, the report, the wait) beside
// posix_spawn + waitpid of /bin/true, in alternating rounds of the same
// run, so that the machine's load weighs on both alike.
//
// Printed:
//   workbench_ms, reference_ms, ratio            wall of one start and wait
//       (medians over the rounds);
//   workbench_cpu_ms, reference_cpu_ms, cpu_ratio processor time of one
//       start (means over the rounds): every thread of this process and the
//       programs it reaped (/bin/true for the reference), and for the
//       guarded start the time of the launcher and its guards and of
//       everything they reaped (the programs), read from /proc in clock
//       ticks over the whole run, as none of them is reaped here;
//   launcher_cpu_ms                               their part of it.
// Goal: both ratios within 2.
//
//   build/bench/bench_guardedstart

#include "bench/benchclock.h"
#include "bench/guardcpu.h"
#include "shared/process.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kProgram = "/bin/true";

bool GuardedStart(benchmark::State& state, const std::string& folder)
{
    nivor::ProcessSpec spec;
    spec.program = kProgram;
    spec.workDir = folder;
    const nivor::RunResult r = nivor::RunAndWait(spec);
    if (!r.ok()) {
        state.SkipWithError(("guarded start failed: " + r.message).c_str());
        return false;
    }
    return true;
}

bool PlainStart(benchmark::State& state)
{
    char* argv[] = {const_cast<char*>(kProgram), nullptr};
    pid_t pid = -1;
    int status = 0;
    if (::posix_spawn(&pid, kProgram, nullptr, nullptr, argv, environ) != 0 || ::waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("posix_spawn of /bin/true failed");
        return false;
    }
    return true;
}

void BM_GuardedStartBesidePlainStart(benchmark::State& state)
{
    char pattern[] = "/tmp/nivor-bench-start-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder) {
        state.SkipWithError("cannot make a folder");
        return;
    }
    // The launcher is started once per workbench: not part of a start.
    if (!GuardedStart(state, folder))
        return;
    const double launcherBefore = guardcpu::LauncherCpuSeconds();
    std::vector<double> ours, theirs;
    double oursCpu = 0, theirsCpu = 0;
    bool flip = false;
    for (auto _ : state) {
        double t[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int which = flip ? 1 - k : k;
            const double cpuStart = benchclock::AllCpuSeconds();
            const auto start = benchclock::Clock::now();
            if (!(which == 0 ? GuardedStart(state, folder) : PlainStart(state)))
                return;
            t[which] = benchclock::SecondsSince(start);
            (which == 0 ? oursCpu : theirsCpu) += benchclock::AllCpuSeconds() - cpuStart;
        }
        flip = !flip;
        ours.push_back(t[0]);
        theirs.push_back(t[1]);
        state.SetIterationTime(t[0]);
    }
    const double launcherCpu = guardcpu::LauncherCpuSeconds() - launcherBefore;
    const double rounds = double(ours.size());
    benchclock::ReportSideBySide(state, ours, theirs);
    state.counters["workbench_cpu_ms"] = (oursCpu + launcherCpu) / rounds * 1e3;
    state.counters["reference_cpu_ms"] = theirsCpu / rounds * 1e3;
    state.counters["cpu_ratio"] = (oursCpu + launcherCpu) / theirsCpu;
    state.counters["launcher_cpu_ms"] = launcherCpu / rounds * 1e3;
    ::rmdir(folder);
}

BENCHMARK(BM_GuardedStartBesidePlainStart)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
