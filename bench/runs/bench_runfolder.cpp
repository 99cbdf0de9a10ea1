// A run's own folder: what it copies in for a scenario with fifty years of
// daily outputs, beside `cp -a` of the scenario's inputs; and the whole
// machinery of a complete run (made, written, published) beside the
// set-aside and discard of the last run's outputs that runs used before.

#include "bench/benchclock.h"
#include "shared/fileio.h"
#include "shared/runaside.h"
#include "shared/runfolder.h"
#include "shared/runwrites.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A scenario "Field" in a fresh project: its inputs (store images, run-file
// list, model inputs, cultivars), and fifty years of daily outputs of the
// last run (each engine output and its plot file) with the project's
// analysis file of it.
struct Project {
    std::string root, scenario, analysis;
    std::vector<std::string> inputs;
    std::size_t outputBytes = 0;
    Project()
    {
        root = (fs::temp_directory_path() / "nivor_bench_runfolder.XXXXXX").string();
        if (!::mkdtemp(root.data()))
            root.clear();
        scenario = root + "/Field";
        analysis = root + "/Analysis";
        fs::create_directories(scenario);
        fs::create_directories(analysis);
        for (int k = 0; k <= 4; ++k)
            inputs.push_back("qvzzzz.00" + std::to_string(k));
        for (const char* name : {"Scenario.qvp", "ipnames.dat", "NIVOR.DAT", "QVINIT.DAT", "CNTRL.DAT", "plgen.dat",
                                 "expdata.dat", "MZCER.cul", "mzdssat.qvx", "Grisel.dat", "STATE.BIN"})
            inputs.push_back(name);
        for (const std::string& name : inputs)
            nivor::WriteFileAtomic(scenario + "/" + name, std::string(20000, 'i'));
        std::string day;
        for (int c = 0; c < 12; ++c)
            day += " 12.3456";
        day += "\n";
        std::string fifty;
        for (int d = 0; d < 50 * 365; ++d)
            fifty += day;
        for (const char* name : nivor::kEngineOutputs)
            for (const char* suffix : {".OUT", ".plt"}) {
                nivor::WriteFileAtomic(scenario + "/" + name + suffix, fifty);
                outputBytes += fifty.size();
            }
        std::string ana;
        for (int d = 0; d < 50 * 365; ++d)
            for (int c = 0; c < 12; ++c)
                ana += day;
        nivor::WriteFileAtomic(analysis + "/Field.ana", ana);
    }
    ~Project()
    {
        if (!root.empty())
            fs::remove_all(root);
    }
    std::vector<std::string> NotCopied() const
    {
        std::vector<std::string> patterns;
        for (const std::string& p : nivor::ReplacedOutputPatterns())
            if (p != "STATE.BIN")
                patterns.push_back(p);
        return patterns;
    }
};

// `cp -a` of the scenario's inputs into a new folder: the plain copy.
bool PlainCopyOfInputs(const Project& p, const std::string& to)
{
    fs::create_directory(to);
    std::vector<std::string> args{"/bin/cp", "-a"};
    for (const std::string& name : p.inputs)
        args.push_back(p.scenario + "/" + name);
    args.push_back(to);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
           ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Rounds of the workbench and the reference, timed in wall and in the
// processor time of every thread and program.
template <typename Workbench, typename Reference>
void SideBySide(benchmark::State& state, Workbench workbench, Reference reference)
{
    std::vector<double> wall[2], cpu[2];
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const auto start = benchclock::Clock::now();
            const double cpuStart = benchclock::AllCpuSeconds();
            const bool ok = side == 0 ? workbench() : reference();
            cpu[side].push_back(benchclock::AllCpuSeconds() - cpuStart);
            wall[side].push_back(benchclock::SecondsSince(start));
            if (!ok) {
                state.SkipWithError(side == 0 ? "the workbench's side failed" : "the reference failed");
                return;
            }
        }
        state.SetIterationTime(wall[0].back());
    }
    benchclock::ReportSideBySide(state, wall[0], wall[1]);
    benchclock::ReportCpuSideBySide(state, cpu[0], cpu[1]);
}

void BM_CopyInForFiftyYearsOfOutputs(benchmark::State& state)
{
    Project p;
    if (p.root.empty()) {
        state.SkipWithError("no folder for the benchmark");
        return;
    }
    SideBySide(
        state,
        [&] {
            nivor::RunFolder run;
            return run.Make(p.scenario, p.NotCopied(), {{p.analysis, ".analysis", {}, false, false}}).ok &&
                   run.Discard().ok;
        },
        [&] {
            const std::string to = p.root + "/plain";
            const bool ok = PlainCopyOfInputs(p, to);
            fs::remove_all(to);
            return ok;
        });
    state.counters["outputs_MB"] = double(p.outputBytes) / 1e6;
}
BENCHMARK(BM_CopyInForFiftyYearsOfOutputs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// What a complete run writes: every output and the analysis file anew.
void WriteNewOutputs(const std::string& dir, const std::string& anaDir, const std::string& bytes)
{
    for (const char* name : nivor::kEngineOutputs)
        for (const char* suffix : {".OUT", ".plt"})
            nivor::WriteFileAtomic(dir + "/" + name + suffix, bytes, nivor::FileSync::NoSync);
    for (const char* name : {"NIVOR2.LOG", "ZUVIZAV.OUT", "NIVOR.DAT", "QVINIT.DAT", "CNTRL.DAT"})
        nivor::WriteFileAtomic(dir + "/" + name, "run\n", nivor::FileSync::NoSync);
    nivor::WriteFileAtomic(anaDir + "/Field.ana", bytes, nivor::FileSync::NoSync);
}

void BM_CompleteRunsMachinery(benchmark::State& state)
{
    Project p;
    if (p.root.empty()) {
        state.SkipWithError("no folder for the benchmark");
        return;
    }
    const std::string bytes(200000, 'o');
    SideBySide(
        state,
        [&] {
            nivor::RunFolder run;
            if (!run.Make(p.scenario, p.NotCopied(), {{p.analysis, ".analysis", {}, false, false}}).ok)
                return false;
            WriteNewOutputs(run.Path(), run.PathOf(p.analysis), bytes);
            return run.Publish().ok;
        },
        [&] {
            // The set-aside of the last run's outputs, the run writing in
            // the scenario, and the discard of what was set aside.
            nivor::RunAside aside;
            std::vector<std::string> patterns = nivor::ReplacedOutputPatterns();
            if (!aside.SetAside(p.scenario, {patterns, nivor::AsideHow::Move, "", p.analysis + "/Field.ana", patterns,
                                              {"*"}, {"STATE.BIN"}})
                     .ok)
                return false;
            WriteNewOutputs(p.scenario, p.analysis, bytes);
            return aside.Discard().ok;
        });
}
BENCHMARK(BM_CompleteRunsMachinery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
