// Save Project As of a project of 100 scenarios (14 files each, about
// 42 MB and 1,400 files in all), against what a user would type for the
// same durable copy: "cp -a" of the project folder and one "sync".
//
// Timed, in alternating order within each round so that neither side
// always finds a warmer cache: the workbench's whole Save Project As (the
// check of the target, each scenario's recovery, the hidden copy made
// durable and renamed into place), and the two programs run one after the
// other. Each copy is removed and the disk synced untimed between rounds,
// so that no side pays for the other's leftovers.
//
// Printed (medians of the rounds):
//   workbench_ms, reference_ms, ratio          wall time; goal ratio <= 1.5
//   workbench_cpu_ms, reference_cpu_ms         processor time of every
//                                              thread of this process and of
//                                              the programs it started
//
//   build/bench/bench_saveprojectas

#include "app/projectops.h"
#include "bench/app/bigproject.h"
#include "bench/benchclock.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

using benchclock::AllCpuSeconds;

bool Run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_SaveProjectAsBesideCpAndSync(benchmark::State& state)
{
    bigproject::Bench b;
    if (!bigproject::MakeBench(state, "bench_saveas", b))
        return;
    const std::string &root = b.root, &project = b.project, &ours = b.ours, &theirs = b.theirs;
    const std::vector<std::string>& scenarios = b.scenarios;
    std::vector<double> wall[2], cpu[2];
    bool flip = false;
    for (auto _ : state) {
        double t[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int which = flip ? 1 - k : k;
            const double cpuStart = AllCpuSeconds();
            const auto start = benchclock::Clock::now();
            bool done;
            if (which == 0) {
                nivor::ProjectPaths out;
                std::string message;
                done = nivor::SaveProjectAs(project, scenarios, root, "Saved As", "copy", out, message) &&
                       message.empty();
            } else {
                done = Run({"cp", "-a", project, theirs}) && Run({"sync"});
            }
            t[which] = benchclock::SecondsSince(start);
            cpu[which].push_back(AllCpuSeconds() - cpuStart);
            if (!done) {
                state.SkipWithError(which == 0 ? "Save Project As failed" : "cp -a or sync failed");
                nivor::DeleteFolderTree(root);
                return;
            }
        }
        wall[0].push_back(t[0]);
        wall[1].push_back(t[1]);
        state.SetIterationTime(t[0]);
        flip = !flip;
        state.PauseTiming();
        const bool cleared = nivor::DeleteFolderTree(ours).ok && nivor::DeleteFolderTree(theirs).ok;
        ::sync();
        state.ResumeTiming();
        if (!cleared) {
            state.SkipWithError("a copy could not be removed");
            break;
        }
    }
    benchclock::ReportSideBySide(state, wall[0], wall[1]);
    benchclock::ReportCpuSideBySide(state, cpu[0], cpu[1]);
    state.counters["files"] = double(bigproject::kScenarios * bigproject::kFilesPerScenario);
    nivor::DeleteFolderTree(root);
}
BENCHMARK(BM_SaveProjectAsBesideCpAndSync)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
