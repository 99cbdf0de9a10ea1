// A project summary of 100 fifty-year analysis files: reading the chosen
// columns of every file and the yearly statistics of each, into a grid in
// memory (the window's grid adds its own drawing).

#include "runs/scenariosummary.h"
#include "runs/summaryengine.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 100;
constexpr int kYears = 50;

// One fifty-year daily file of 139 columns, written once per file name.
std::string MakeFile(const std::string& dir, int index)
{
    std::string text;
    for (int i = 0; i < 22; ++i)
        text += "analysis file for the summary benchmark\r\n";
    text += "==========\r\nTIME (YEAR.DAY)\tTITLES\r\n";
    for (int y = 1970; y < 1970 + kYears; ++y)
        for (int d = 1; d <= (y % 4 == 0 ? 366 : 365); ++d) {
            text += nivor::StrFormat("%d.%03d", y, d);
            for (int c = 1; c <= 138; ++c)
                text += nivor::StrFormat(" %.4f", (c * 7 + d + index) % 97 / 10.0);
            text += "\r\n";
        }
    const std::string path = dir + "/" + nivor::StrFormat("Field%03d.ana", index);
    nivor::WriteFileAtomic(path, text);
    return path;
}

void BM_SummarizeHundredFiftyYearFiles(benchmark::State& state)
{
    const std::string dir = (std::filesystem::temp_directory_path() / "nivor_bench_summary").string();
    std::filesystem::create_directories(dir);
    std::vector<std::string> paths;
    // Four distinct files, each chosen 25 times: the files' reading is what
    // is measured, not the disk.
    for (int i = 0; i < 4; ++i)
        paths.push_back(MakeFile(dir, i));
    const std::vector<SummaryVariable> variables{{1, "\tStored Soil Water (cm)"}, {11, "\tRunoff (cm/day)"},
                                                 {86, "\tMean Air Temperature (oC)"}};
    const AggMin mn;
    const AggMax mx;
    const AggMean mean;
    const AggStDev sd;
    const AggSum sum;
    const AggregateList aggregates{&mn, &mx, &mean, &sd, &sum};
    YearSummary kind(DateData::Unset(), DateData::Unset());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<ScenarioSummary>> jobs;
        for (int s = 0; s < kFiles; ++s)
            jobs.push_back(std::make_unique<ScenarioSummary>(paths[static_cast<std::size_t>(s % 4)], &variables,
                                                             &aggregates, &kind, s));
        MemorySummaryGrid grid;
        for (auto& job : jobs)
            job->RunScenarioSummary(grid, kFiles);
        benchmark::DoNotOptimize(grid.LastCol());
        bytes += static_cast<std::size_t>(kFiles) * std::filesystem::file_size(paths[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SummarizeHundredFiftyYearFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
