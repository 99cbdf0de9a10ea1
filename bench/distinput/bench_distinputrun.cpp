// A distributed-input run of 16 cases on 1, 2 and P workers (P = the logical processors), through
// the suite stand-ins and the engine stand-in, which is slowed to 1 ms per simulated day (100
// days) so that, as with the real engine, the engine runs dominate. The figure shows how well
// the static schedule spreads the cases over the slave folders.
// Ratios worth watching: time(1) / time(2) near 2, time(1) / time(P) near min(P, 16) less the
// serial part (sampling, templates, slave folders).

#include "distinput/distinputrun.h"
#include "distinput/distinputrunner.h"
#include "shared/distinputsettings.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workers.h"
#include "tests/distinput/runfixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void BM_DistributedInputRun(benchmark::State& state)
{
    ::setenv("NIVOR_STANDIN_DAY_MS", "1", 1);
    char pattern[] = "/tmp/nivor-bench-distinput-XXXXXX";
    const std::string project = ::mkdtemp(pattern);
    RunFixtureOptions o;
    o.days = 100;
    WriteDistInputProject(project, o);
    g_DistInputSettings.nParameterSets = 16;
    g_DistInputRunner.SetProcessorCount(static_cast<int>(state.range(0)));
    int successful = 0;
    for (auto _ : state)
        successful = RunDistributedInput(nivor::JoinPath(project, "Field"), "Field", {}).successful;
    if (successful != 16)
        state.SkipWithError("not every case succeeded");
    state.counters["workers"] = static_cast<double>(state.range(0));
    nivor::DeleteFolderTree(project);
    ::unsetenv("NIVOR_STANDIN_DAY_MS");
}

BENCHMARK(BM_DistributedInputRun)
    ->Arg(1)
    ->Arg(2)
    ->Arg(nivor::LogicalProcessors())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace
