// A calibration's start on the example scenario after a run of it: the
// folder the calibration works in made, marked and filled with copies of
// the scenario's inputs and its calibration folder, and its run-file list
// re-pointed; beside the start the workbench made before (the calibration
// folder and the scenario's files set aside as copies, the project's
// analysis file moved aside) and a plain `cp -a` of the same inputs.
// Wall and all-thread processor time of each, medians of alternating rounds.

#include "bench/benchclock.h"
#include "estimation/calibrationrunfolder.h"
#include "shared/fileio.h"
#include "shared/process.h"
#include "shared/runaside.h"
#include "shared/runfolder.h"
#include "shared/runwrites.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One year of daily rows of 139 columns, as the engine's outputs hold them.
std::string YearOfRows()
{
    std::string row;
    for (int c = 0; c < 139; ++c)
        row += " 12.3456";
    row += "\r\n";
    std::string text;
    for (int d = 0; d < 365; ++d)
        text += row;
    return text;
}

void BM_CalibrationStart(benchmark::State& state)
{
    std::string root = (fs::temp_directory_path() / "nivor_bench_calstart.XXXXXX").string();
    if (!::mkdtemp(root.data())) {
        state.SkipWithError("no folder for the benchmark");
        return;
    }
    const std::string project = root + "/Example", scenario = project + "/Loam Maize", pest = scenario + "/pest";
    fs::copy(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", project, fs::copy_options::recursive);
    // The run-file list names this copy of the project.
    std::string ipnames;
    (void)nivor::ReadFileBytes(scenario + "/ipnames.dat", ipnames);
    for (std::size_t at; (at = ipnames.find("/NIVOR2/examples/Example")) != std::string::npos;)
        ipnames.replace(at, 24, project);
    (void)nivor::WriteFileAtomic(scenario + "/ipnames.dat", ipnames);
    // What a run of the scenario left, and a calibration's files.
    const std::string year = YearOfRows();
    for (const char* name : nivor::kEngineOutputs) {
        (void)nivor::WriteFileAtomic(scenario + "/" + name + ".OUT", year);
        (void)nivor::WriteFileAtomic(scenario + "/" + name + ".plt", year);
    }
    for (const char* name : {"NIVOR.OUT", "OVERVIEW.OUT", "COMP2EXP.OUT", "LAYER.PLT"})
        (void)nivor::WriteFileAtomic(scenario + "/" + name, year);
    (void)nivor::WriteFileAtomic(project + "/Analysis/Loam Maize.ana", year);
    fs::create_directory(pest);
    for (const char* name : {"main.pst", "main.ins", "par2par.tpl", "par2par.in", "qvdat.tpl", "p2pcul1.tpl",
                             "p2pcul1.in", "cul1.tpl", "runmodel.sh", "pstchk.txt", "main.rec", "main.par",
                             "main.jco", "main.rmr", "main.sen", "main.seo", "main.res", "main.rsd"})
        (void)nivor::WriteFileAtomic(pest + "/" + name, std::string(8000, 'p'));
    // The inputs a plain copy takes: every entry but the outputs.
    std::vector<std::string> inputs;
    for (const auto& e : fs::directory_iterator(scenario)) {
        const std::string name = e.path().filename().string();
        const std::string ext = e.path().extension().string();
        if (ext != ".OUT" && ext != ".plt" && ext != ".PLT")
            inputs.push_back(e.path().string());
    }

    std::vector<double> newWall, oldWall, cpWall, newCpu, oldCpu, cpCpu;
    std::string why; // the first failure, for the report
    int round = 0;
    for (auto _ : state) {
        const auto timed = [](std::vector<double>& wall, std::vector<double>& cpu, const auto& step) {
            const double cpuStart = benchclock::AllCpuSeconds();
            const auto start = benchclock::Clock::now();
            const bool ok = step();
            wall.push_back(benchclock::SecondsSince(start));
            cpu.push_back(benchclock::AllCpuSeconds() - cpuStart);
            return ok;
        };
        const auto newStart = [&] {
            nivor::RunFolder run;
            nivor::FileResult made;
            timed(newWall, newCpu, [&] { return (made = nivor::MakeCalibrationRunFolder(run, scenario, project)).ok; });
            const nivor::FileResult gone = run.Discard();
            why = !made.ok ? made.error : gone.error;
            return made.ok && gone.ok;
        };
        const auto oldStart = [&] {
            nivor::RunAside calibration, aside;
            nivor::FileResult first, second;
            timed(oldWall, oldCpu, [&] {
                return (first = calibration
                           .SetAside(pest, {{"*"}, nivor::AsideHow::Copy, scenario, "", nivor::SuiteWrittenNames(),
                                            nivor::SuiteWrittenNames()}))
                           .ok &&
                       (second = aside
                           .SetAside(scenario,
                                     {{"*"}, nivor::AsideHow::Copy, "", project + "/Analysis/Loam Maize.ana",
                                      nivor::EngineWrittenNames(), nivor::ModelInputPatterns()},
                                     &calibration))
                           .ok;
            });
            const nivor::FileResult gone = nivor::RunAside::DiscardTogether({&aside, &calibration});
            why = !first.ok ? first.error : !second.ok ? second.error : gone.error;
            return first.ok && second.ok && gone.ok;
        };
        const auto plainCopy = [&] {
            const std::string to = root + "/copy";
            fs::create_directory(to);
            nivor::ProcessSpec spec;
            spec.program = "/bin/cp";
            spec.workDir = root;
            spec.args = {"-a"};
            spec.args.insert(spec.args.end(), inputs.begin(), inputs.end());
            spec.args.push_back(to);
            nivor::RunResult copied;
            const bool ok = timed(cpWall, cpCpu, [&] { return (copied = nivor::RunAndWait(spec)).ok() && copied.status.code == 0; });
            fs::remove_all(to);
            why = ok ? "" : "cp -a failed: " + copied.message + " " + std::to_string(copied.status.code);
            return ok;
        };
        const bool ok = round % 2 == 0 ? newStart() && oldStart() && plainCopy() : plainCopy() && oldStart() && newStart();
        if (!ok) {
            state.SkipWithError(("a start failed: " + why).c_str());
            break;
        }
        ++round;
        state.SetIterationTime(newWall.back());
    }
    using benchclock::Median;
    state.counters["new_ms"] = Median(newWall) * 1e3;
    state.counters["old_ms"] = Median(oldWall) * 1e3;
    state.counters["cp_a_ms"] = Median(cpWall) * 1e3;
    state.counters["new_cpu_ms"] = Median(newCpu) * 1e3;
    state.counters["old_cpu_ms"] = Median(oldCpu) * 1e3;
    state.counters["cp_a_cpu_ms"] = Median(cpCpu) * 1e3;
    state.counters["new_over_old"] = Median(newWall) / Median(oldWall);
    state.counters["new_over_old_cpu"] = Median(newCpu) / Median(oldCpu);
    state.counters["new_over_cp_a"] = Median(newWall) / Median(cpWall);
    fs::remove_all(root);
}
BENCHMARK(BM_CalibrationStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
