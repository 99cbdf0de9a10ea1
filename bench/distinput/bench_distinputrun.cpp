// A distributed-input run of 24 cases on 1, 2, 4 and 6 workers, through the
// suite stand-ins and the engine stand-in, which waits a fixed 300 ms per run
// (NIVOR_STANDIN_RUN_MS) so that, as with the real engine, the engine runs
// dominate and every case costs the same.
//
// Timed is what the user waits for: the whole run from pressing Run (the
// previous run's "DistInput" is still there and goes first, as on every run
// but a scenario's first) to "Run Complete" with the tables written, with
// the progress dialog's callbacks and cancel flag, so the waits poll as they
// do under the dialog. Five rounds, each timing every worker count once in a
// rotated order; figures are medians, so a round slowed by other work on
// the machine moves none of them.
//
// Printed per worker count N:
//   s_N         median seconds of the whole run;
//   speedup_N   s_1 / s_N, beside its reference N; goal of_N >= 0.85;
//   ideal_s_N   the engine waits alone: ceil(24 / N) x 300 ms, what N
//               workers would take if nothing but the engine's fixed wait
//               cost time (no sampling, copies, tables or process starts);
//   of_ideal_N  ideal_s_N / s_N: the share of the run that is engine wait;
//   cpu_s_N     processor time of all the workbench's threads, and
//   child_cpu_s_N that of the programs it started (the suite's tools, the
//               engine), per run.
//
//   build/bench/bench_distinputrun

#include "bench/benchclock.h"
#include "bench/guardcpu.h"
#include "distinput/distinputrun.h"
#include "shared/workbenchdirs.h"
#include "shared/distinputsettings.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"
#include "tests/distinput/runfixture.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCases = 24;
constexpr int kRunMs = 300;
constexpr int kRounds = 5;
constexpr int kWorkers[] = {1, 2, 4, 6};
constexpr int kCounts = 4;

// The programs run below the launcher's guards, which reap them: their
// time is the launcher's and its guards' (guardcpu.h), beside what this
// process reaped itself.
double ChildCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6 +
           guardcpu::LauncherCpuSeconds();
}

struct RunTimes {
    double seconds = 0, cpu = 0, childCpu = 0;
};

// One whole run of the scenario with records on `workers` workers as the
// progress dialog starts it; false when a case failed.
bool RunOnce(const DistInputProject& project, ScenarioRecords& records, int workers, RunTimes& times)
{
    std::atomic<bool> cancel{false};
    int statusCalls = 0, position = 0;
    DistRunCallbacks cb;
    cb.status = [&](const std::string&) { ++statusCalls; };
    cb.progress = [&](int p) { position = p; };
    cb.keepPainted = [] {};
    cb.cancel = &cancel;
    const double cpu = benchclock::ProcessCpuSeconds(), childCpu = ChildCpuSeconds();
    const auto start = benchclock::Clock::now();
    const DistRunResult result =
        RunDistributedInput({.scenarioDir = project.scenarioDir, .scenarioName = project.scenarioName,
                             .projectDir = project.projectDir, .metDir = project.metDir,
                             .executableDir = NIVOR_BIN_DIR, .settings = records.distInput, .site = records.masterp,
                             .processors = workers},
                            cb);
    times.seconds = benchclock::SecondsSince(start);
    times.cpu = benchclock::ProcessCpuSeconds() - cpu;
    times.childCpu = ChildCpuSeconds() - childCpu;
    benchmark::DoNotOptimize(statusCalls);
    benchmark::DoNotOptimize(position);
    return result.end == DistRunEnd::Complete && result.successful == kCases;
}

void BM_DistributedInputSpeedUp(benchmark::State& state)
{
    ::setenv("NIVOR_STANDIN_RUN_MS", std::to_string(kRunMs).c_str(), 1);
    char pattern[] = "/tmp/nivor-bench-distinput-XXXXXX";
    const std::string project = ::mkdtemp(pattern);
    RunFixtureOptions o;
    o.days = 60;
    auto records = std::make_unique<ScenarioRecords>();
    const DistInputProject where = WriteDistInputProject(project, records->distInput, o);
    records->distInput.nParameterSets = kCases;
    std::vector<double> seconds[kCounts], cpu[kCounts], childCpu[kCounts];
    for (auto _ : state) {
        RunTimes warmUp;
        // Leaves the "DistInput" every timed run finds and replaces.
        if (!RunOnce(where, *records, 1, warmUp)) {
            state.SkipWithError("not every case succeeded");
            break;
        }
        bool ok = true;
        for (int round = 0; round < kRounds && ok; ++round) {
            for (int j = 0; j < kCounts && ok; ++j) {
                const int k = (j + round) % kCounts;
                RunTimes t;
                ok = RunOnce(where, *records, kWorkers[k], t);
                seconds[k].push_back(t.seconds);
                cpu[k].push_back(t.cpu);
                childCpu[k].push_back(t.childCpu);
            }
        }
        if (!ok) {
            state.SkipWithError("not every case succeeded");
            break;
        }
        state.SetIterationTime(benchclock::Median(seconds[kCounts - 1]));
    }
    const double one = benchclock::Median(seconds[0]);
    for (int k = 0; k < kCounts; ++k) {
        const int n = kWorkers[k];
        const double s = benchclock::Median(seconds[k]);
        const std::string suffix = "_" + std::to_string(n);
        state.counters["s" + suffix] = s;
        const double ideal = ((kCases + n - 1) / n) * kRunMs * 1e-3;
        state.counters["ideal_s" + suffix] = ideal;
        state.counters["cpu_s" + suffix] = benchclock::Median(cpu[k]);
        state.counters["child_cpu_s" + suffix] = benchclock::Median(childCpu[k]);
        state.counters["of_ideal" + suffix] = s > 0 ? ideal / s : 0;
        if (n > 1) {
            state.counters["speedup" + suffix] = s > 0 ? one / s : 0;
            state.counters["of" + suffix] = s > 0 ? one / s / n : 0;
        }
    }
    nivor::DeleteFolderTree(project);
    ::unsetenv("NIVOR_STANDIN_RUN_MS");
}

BENCHMARK(BM_DistributedInputSpeedUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
