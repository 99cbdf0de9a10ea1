// A distributed-input run of 24 cases on 1, 2, 4 and 6 workers, through the
// suite stand-ins and the engine stand-in, which waits a fixed 300 ms per run
// (NIVOR_STANDIN_RUN_MS) so that, as with the real engine, the engine runs
// dominate and every case costs the same. Printed beside each speed-up is
// the plain reference: N, what N workers would reach with nothing but the
// engine runs (24 cases fill every worker evenly for N = 2, 4 and 6).
// Goal: speedup_N >= 0.85 N, i.e. of_ideal_N >= 0.85.
//
//   build/bench/bench_distinputrun

#include "bench/benchclock.h"
#include "distinput/distinputrun.h"
#include "distinput/distinputrunner.h"
#include "shared/distinputsettings.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "tests/distinput/runfixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kCases = 24;

void BM_DistributedInputSpeedUp(benchmark::State& state)
{
    ::setenv("NIVOR_STANDIN_RUN_MS", "300", 1);
    char pattern[] = "/tmp/nivor-bench-distinput-XXXXXX";
    const std::string project = ::mkdtemp(pattern);
    RunFixtureOptions o;
    o.days = 60;
    WriteDistInputProject(project, o);
    g_DistInputSettings.nParameterSets = kCases;
    const int workers[] = {1, 2, 4, 6};
    double seconds[4] = {};
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) {
            g_DistInputRunner.SetProcessorCount(workers[k]);
            const auto start = benchclock::Clock::now();
            const int successful = RunDistributedInput(nivor::JoinPath(project, "Field"), "Field", {}).successful;
            seconds[k] = benchclock::SecondsSince(start);
            if (successful != kCases) {
                state.SkipWithError("not every case succeeded");
                break;
            }
        }
        state.SetIterationTime(seconds[3]);
    }
    state.counters["one_worker_s"] = seconds[0];
    for (int k = 1; k < 4; ++k) {
        const double speedUp = seconds[0] / seconds[k];
        state.counters["speedup_" + std::to_string(workers[k])] = speedUp;
        state.counters["of_ideal_" + std::to_string(workers[k])] = speedUp / workers[k];
    }
    nivor::DeleteFolderTree(project);
    ::unsetenv("NIVOR_STANDIN_RUN_MS");
}

BENCHMARK(BM_DistributedInputSpeedUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
