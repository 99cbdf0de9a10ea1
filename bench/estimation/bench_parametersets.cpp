// Parameter sets run by the set loop on 1, 2, 4 and 6 workers: 24 sets, each
// one run of the stand-in engine that waits a fixed 300 ms per run
// (NIVOR_STANDIN_RUN_MS), in the worker's own scenario copy, with its
// results gathered as the real runs gather them. Printed beside each
// speed-up is the plain reference: N, what N workers would reach with
// nothing but the engine runs (24 sets fill every worker evenly).
// Goal: speedup_N >= 0.85 N, i.e. of_ideal_N >= 0.85.

#include "bench/benchclock.h"
#include "estimation/parametersetruns.h"
#include "scenariofixture.h"
#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSets = 24;

std::string engine()
{
    return nivor::JoinPath(NIVOR_BIN_DIR, "DIRIRirudazu");
}

double RunSets(int workers)
{
    char tmpl[] = "/tmp/nivor-bench-sets-XXXXXX";
    const std::string root = ::mkdtemp(tmpl);
    const std::string scenario = nivor::JoinPath(root, "Field");
    std::vector<std::string> folders;
    for (int k = 1; k <= workers; ++k) {
        const std::string f = nivor::JoinPath(root, "NIVOR2_slaves/~slave" + std::to_string(k) + "/Field");
        nivor::MakeDirectory(f);
        WriteScenarioInputs(f);
        WriteControlFile(f, CMastero{});
        folders.push_back(f);
    }
    nivor::MakeDirectory(scenario);
    nivor::ParameterSetCalls calls;
    calls.prepareFolders = [&](std::string&) { return folders; };
    calls.runSet = [](int n, const std::string& folder, int, bool) {
        nivor::ProcessSpec spec;
        spec.program = engine();
        spec.workDir = folder;
        spec.out = nivor::StreamTarget::Null;
        spec.err = nivor::StreamTarget::Null;
        const nivor::RunResult r = nivor::RunAndWait(spec);
        // PEST's record of the set; a stand-in has nothing to make durable.
        nivor::WriteFileAtomic(nivor::JoinPath(folder, "pest/case.rec"),
                               "OPTIMISATION RESULTS\n (ie phi) = " + std::to_string(n) + ".5\n", nivor::FileSync::NoSync);
        return nivor::PestRunReport{r.started && r.status.exited && r.status.code == 0, ""};
    };
    const auto start = benchclock::Clock::now();
    const nivor::ParameterSetOutcome out = nivor::RunAllParameterSets(scenario, "Field", kSets, calls);
    const double seconds = benchclock::SecondsSince(start);
    benchmark::DoNotOptimize(out.result);
    nivor::DeleteFolderTree(root);
    return seconds;
}

void BM_ParameterSetsSpeedUp(benchmark::State& state)
{
    ::setenv("NIVOR_STANDIN_RUN_MS", "300", 1);
    const int workers[] = {1, 2, 4, 6};
    double seconds[4] = {};
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k)
            seconds[k] = RunSets(workers[k]);
        state.SetIterationTime(seconds[3]);
    }
    ::unsetenv("NIVOR_STANDIN_RUN_MS");
    state.counters["one_worker_s"] = seconds[0];
    for (int k = 1; k < 4; ++k) {
        const double speedUp = seconds[0] / seconds[k];
        state.counters["speedup_" + std::to_string(workers[k])] = speedUp;
        state.counters["of_ideal_" + std::to_string(workers[k])] = speedUp / workers[k];
    }
}

BENCHMARK(BM_ParameterSetsSpeedUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
