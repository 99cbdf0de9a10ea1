// A whole scenario run of the example scenario (examples/Example, "Loam
// Maize", a year), as Run Scenario does it (runs/enginerun.h: the run's own
// folder made and filled, the engine's inputs and control file written, the
// build's stand-in engine run, its outputs turned into plot files, the
// results published), beside a plain program doing the engine's part of
// the same work: `cp -a` of the scenario as a run leaves it (engine inputs
// and control file written, run-file list naming the copy) and the same
// stand-in engine started in the copy through shared/process.h, with no run
// machinery. The two alternate in one process, A B A B ..., so that the
// machine's load weighs on both alike.
//
// Printed, medians over 40 rounds of each, with the spread of each on
// stderr (p25 .. p75 and min .. max; a round the machine's other work
// slowed shows in the max, so read the medians):
//   scenario_ms, plain_ms, ratio              wall of one run;
//   scenario_cpu_ms, plain_cpu_ms, cpu_ratio  processor time of one run:
//       every thread of this process (getrusage RUSAGE_SELF), the programs
//       it reaped (RUSAGE_CHILDREN: none here, as every program starts
//       through the launcher), and the launcher, its guards and everything
//       they reaped (the engine, `cp -a`), read from /proc in clock ticks
//       (bench/guardcpu.h), so a round's figure is good to about 10 ms.
// A ratio above 1 is what the run's machinery adds to the engine's work.
// Goal: both ratios within 1.1.
//
//   build/bench/bench_runs --benchmark_filter=ScenarioRun

#include "bench/benchclock.h"
#include "bench/guardcpu.h"
#include "runs/enginerun.h"
#include "shared/cancelevent.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/programs.h"
#include "shared/runwrites.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kShipped = "/NIVOR2/examples/Example";

// Every thread of this process and the programs it reaped, then the
// launcher's side.
double AllCpuSeconds()
{
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const rusage& u) {
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    return seconds(self) + seconds(children) + guardcpu::LauncherCpuSeconds();
}

// The run-file list with the shipped project's folder replaced by `project`.
bool Retarget(const std::string& ipnames, const std::string& from, const std::string& to)
{
    std::string text;
    if (!nivor::ReadFileBytes(ipnames, text).ok)
        return false;
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return nivor::WriteFileAtomic(ipnames, text).ok;
}

// The owner's thread of the run: calls posted by its worker wait here.
class Pump {
public:
    void Post(std::function<void()> f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(f));
        m_cv.notify_one();
    }
    bool RunUntil(const bool& done, std::chrono::seconds most)
    {
        const auto end = std::chrono::steady_clock::now() + most;
        while (!done) {
            std::function<void()> f;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (!m_cv.wait_until(lock, end, [&] { return !m_queue.empty(); }))
                    return false;
                f = std::move(m_queue.front());
                m_queue.pop_front();
            }
            f();
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
};

// Run Scenario of one folder, to its end: "" when its results are current.
std::string ScenarioRun(const std::string& scenario)
{
    Pump pump;
    CEvent cancel;
    bool finished = false, current = false;
    std::string told;
    nivor::EngineRunSettings settings;
    settings.dirs = {scenario};
    settings.startupDir = std::string(NIVOR_SOURCE_DIR) + "/data";
    settings.executableDir = NIVOR_BIN_DIR;
    settings.databaseDir = std::string(NIVOR_SOURCE_DIR) + "/data";
    nivor::EngineRunCalls calls;
    calls.post = [&pump](std::function<void()> f) { pump.Post(std::move(f)); };
    nivor::EngineRunEvents events;
    events.directoryFinished = [&](int, bool c) { current = c; };
    events.failed = [&](std::vector<nivor::RunFailure> failures) {
        for (const nivor::RunFailure& f : failures)
            told += f.name + ": " + f.detail + "\n";
    };
    events.finished = [&] { finished = true; };
    const nivor::NotifySink before =
        nivor::SetNotifySink([&told](const nivor::Notification& n) { told += n.text + "\n"; });
    {
        nivor::EngineRun run(settings, calls, events, cancel);
        run.Start();
        if (!pump.RunUntil(finished, std::chrono::seconds(120))) {
            run.EndNow();
            told += "the run did not end within two minutes\n";
        }
    }
    nivor::SetNotifySink(before);
    return current && told.empty() ? std::string() : "the scenario run failed: " + told;
}

// `cp -a` of the prepared scenario and the engine started in the copy:
// "" when the engine ended normally.
std::string PlainRun(const std::string& prepared, const std::string& copy)
{
    nivor::ProcessSpec cp;
    cp.program = "/bin/cp";
    cp.args = {"-a", prepared, copy};
    cp.workDir = nivor::PathFolder(copy);
    const nivor::RunResult copied = nivor::RunAndWait(cp);
    if (!copied.ok() || copied.status.code != 0)
        return "cp -a failed: " + copied.message;
    nivor::ProcessSpec engine;
    engine.program = nivor::ProgramPath(NIVOR_BIN_DIR, "DIRIRirudazu.exe");
    engine.workDir = copy;
    engine.out = nivor::StreamTarget::File;
    engine.outFile = "NIVOR2.LOG";
    engine.err = nivor::StreamTarget::Stdout;
    const nivor::RunResult ran = nivor::RunAndWait(engine);
    std::string log;
    (void)nivor::ReadFileBytes(copy + "/NIVOR2.LOG", log);
    if (!ran.ok() || ran.status.code != 0 || log.find("normal end") == std::string::npos)
        return "the plain engine run failed: " + ran.message + "\n" + log;
    return {};
}

struct Spread {
    double median, p25, p75, min, max;
};

Spread SpreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const auto at = [&v](double q) { return v[std::size_t(q * double(v.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75), v.front(), v.back()};
}

void BM_ScenarioRunOfTheExample(benchmark::State& state)
{
    std::string root = (fs::temp_directory_path() / "nivor_bench_scenariorun.XXXXXX").string();
    if (!::mkdtemp(root.data())) {
        state.SkipWithError("no folder for the benchmark");
        return;
    }
    const std::string project = root + "/Example", scenario = project + "/Loam Maize";
    std::error_code ec;
    fs::copy(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", project, fs::copy_options::recursive, ec);
    if (ec || !Retarget(scenario + "/ipnames.dat", kShipped, project)) {
        state.SkipWithError("the example could not be copied");
        fs::remove_all(root);
        return;
    }
    // A first run writes the engine's inputs and control file; the plain
    // program starts from a copy of the scenario as it leaves it, less the
    // outputs a run replaces (a run's folder does not take them either),
    // whose run-file list names the copy the program runs in (and an
    // analysis folder of its own).
    if (const std::string failed = ScenarioRun(scenario); !failed.empty()) {
        state.SkipWithError(failed.c_str());
        fs::remove_all(root);
        return;
    }
    const std::string prepared = root + "/prepared", copy = root + "/plain";
    fs::copy(scenario, prepared, fs::copy_options::recursive, ec);
    fs::create_directory(root + "/PlainAnalysis", ec);
    for (const std::string& pattern : nivor::ReplacedOutputPatterns())
        nivor::DeleteFilesByPattern(prepared, pattern);
    if (ec || !Retarget(prepared + "/ipnames.dat", scenario, copy) ||
        !Retarget(prepared + "/ipnames.dat", project + "/Analysis", root + "/PlainAnalysis")) {
        state.SkipWithError("the plain program's scenario could not be made");
        fs::remove_all(root);
        return;
    }

    std::vector<double> wall[2], cpu[2];
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const double cpuStart = AllCpuSeconds();
            const auto start = benchclock::Clock::now();
            const std::string failed = side == 0 ? ScenarioRun(scenario) : PlainRun(prepared, copy);
            wall[side].push_back(benchclock::SecondsSince(start));
            cpu[side].push_back(AllCpuSeconds() - cpuStart);
            if (side == 1)
                fs::remove_all(copy, ec);
            if (!failed.empty()) {
                state.SkipWithError(failed.c_str());
                fs::remove_all(root);
                return;
            }
        }
        state.SetIterationTime(wall[0].back());
    }
    const char* names[2] = {"scenario", "plain"};
    for (int side = 0; side < 2; ++side) {
        const Spread w = SpreadOf(wall[side]), c = SpreadOf(cpu[side]);
        state.counters[std::string(names[side]) + "_ms"] = w.median * 1e3;
        state.counters[std::string(names[side]) + "_cpu_ms"] = c.median * 1e3;
        std::fprintf(stderr,
                     "%-8s wall ms: median %7.1f  p25..p75 %7.1f .. %7.1f  min..max %7.1f .. %7.1f\n"
                     "%-8s cpu ms:  median %7.1f  p25..p75 %7.1f .. %7.1f  min..max %7.1f .. %7.1f\n",
                     names[side], w.median * 1e3, w.p25 * 1e3, w.p75 * 1e3, w.min * 1e3, w.max * 1e3, names[side],
                     c.median * 1e3, c.p25 * 1e3, c.p75 * 1e3, c.min * 1e3, c.max * 1e3);
    }
    state.counters["ratio"] = SpreadOf(wall[0]).median / SpreadOf(wall[1]).median;
    state.counters["cpu_ratio"] = SpreadOf(cpu[0]).median / SpreadOf(cpu[1]).median;
    fs::remove_all(root);
}
BENCHMARK(BM_ScenarioRunOfTheExample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
