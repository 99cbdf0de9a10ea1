// Sixteen parameter sets run by the set loop on 1, 2 and P workers (P = the
// logical processors), each set one run of the stand-in engine slowed to
// 5 ms per simulated day (40 days), in the worker's own scenario copy, with
// its results gathered as the real runs gather them. Ratios worth watching:
// time(1) / time(2) near 2, time(1) / time(P) near min(P, 16).

#include "estimation/parametersetruns.h"
#include "scenariofixture.h"
#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/workers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSets = 16;

std::string engine()
{
    return nivor::JoinPath(NIVOR_BIN_DIR, "DIRIRirudazu");
}

void BM_ParameterSets(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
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
    ::setenv("NIVOR_STANDIN_DAY_MS", "5", 1);
    nivor::ParameterSetCalls calls;
    calls.prepareFolders = [&](std::string&) { return folders; };
    calls.runSet = [](int n, const std::string& folder, int, bool) {
        nivor::ProcessSpec spec;
        spec.program = engine();
        spec.workDir = folder;
        spec.out = nivor::StreamTarget::Null;
        spec.err = nivor::StreamTarget::Null;
        const nivor::RunResult r = nivor::RunAndWait(spec);
        nivor::WriteFileAtomic(nivor::JoinPath(folder, "pest/case.rec"),
                               "OPTIMISATION RESULTS\n (ie phi) = " + std::to_string(n) + ".5\n");
        return r.started && r.status.exited && r.status.code == 0;
    };
    for (auto _ : state) {
        const nivor::ParameterSetOutcome out = nivor::RunAllParameterSets(scenario, "Field", kSets, calls);
        benchmark::DoNotOptimize(out.result);
    }
    ::unsetenv("NIVOR_STANDIN_DAY_MS");
    state.counters["workers"] = workers;
    nivor::DeleteFolderTree(root);
}

BENCHMARK(BM_ParameterSets)->Arg(1)->Arg(2)->Arg(nivor::LogicalProcessors())->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
