// The put-back of a run that did not complete, with a fifty-year analysis
// file (18 MB) set aside: the workbench's set-aside and put-back of the
// scenario's outputs and the analysis file, beside a plain program that
// renames the same files away and back.

#include "bench/benchclock.h"
#include "shared/fileio.h"
#include "shared/runaside.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The plain side renames these by name, so each round has to leave all six back in the scenario
// folder for the next.
const char* const kOutputs[] = {"LAYER.PLT", "NIVOR.OUT", "OVERVIEW.OUT", "nutri.plt", "plant0.plt", "profile.plt"};

void BM_PutBackWithFiftyYearAnalysisFile(benchmark::State& state)
{
    // mkdtemp overwrites the six trailing X characters in place, so the template must end with
    // them and the string must stay writable.
    std::string root = (std::filesystem::temp_directory_path() / "nivor_bench_runaside.XXXXXX").string();
    if (!::mkdtemp(root.data())) {
        state.SkipWithError("no folder for the benchmark");
        return;
    }
    const std::string scenario = root + "/Field", analysis = root + "/Analysis";
    std::filesystem::create_directories(scenario);
    std::filesystem::create_directories(analysis);
    const std::string ana = analysis + "/Field.ana";
    // 50 years of 139 columns: about 18 MB.
    std::string row;
    for (int c = 0; c < 139; ++c)
        row += " 12.3456";
    row += "\r\n";
    std::string text;
    for (int d = 0; d < 50 * 365; ++d)
        text += row;
    nivor::WriteFileAtomic(ana, text);
    for (const char* name : kOutputs)
        nivor::WriteFileAtomic(scenario + "/" + name, std::string(200000, 'x'));

    // Both callbacks work on the same files in turn, so each must restore what it moved before it
    // returns true.
    benchclock::AlternateRounds(
        state,
        [&] {
            nivor::RunAside aside;
            // The || stops at a failed set-aside, so PutBack is called only after SetAside
            // succeeded.
            if (!aside.SetAside(scenario, {{"*.plt", "*.out"}, nivor::AsideHow::Move, "", ana}).ok ||
                !aside.PutBack().ok) {
                state.SkipWithError("the set-aside or put-back failed");
                return false;
            }
            return true;
        },
        [&] {
            // The folder lies under the same root as the files, so each rename changes only
            // directory entries and copies no data.
            const std::string away = root + "/away";
            std::filesystem::create_directory(away);
            bool ok = std::rename(ana.c_str(), (away + "/ana").c_str()) == 0;
            // Once one rename fails, ok stays false and the later ones are not tried.
            for (const char* name : kOutputs)
                ok = ok && std::rename((scenario + "/" + name).c_str(), (away + "/" + name).c_str()) == 0;
            ok = ok && std::rename((away + "/ana").c_str(), ana.c_str()) == 0;
            for (const char* name : kOutputs)
                ok = ok && std::rename((away + "/" + name).c_str(), (scenario + "/" + name).c_str()) == 0;
            // remove deletes a folder only when it is empty, so it has to follow the moves back.
            std::filesystem::remove(away);
            return ok;
        });
    // Megabytes here are 10^6 bytes: 18250 rows of 139 * 8 + 2 = 1114 bytes report as about 20.3.
    state.counters["analysis_MB"] = double(text.size()) / 1e6;
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_PutBackWithFiftyYearAnalysisFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
