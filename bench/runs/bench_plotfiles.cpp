// The plot output of a 50-year daily run (18,262 rows x 16 columns, about
// 2 MB) converted into column files "PlotData%d.pbn", against a plain read
// of the same bytes. Both report bytes/s of the plot-definition file over
// wall time: each column file is synced to disk before it replaces the old
// one, and that wait belongs to the cost the user sees.

#include "runs/plotbinfile.h"
#include "runs/plotfilecursor.h"
#include "shared/fileio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 18262; // 1 Jan 1970 to 31 Dec 2019
constexpr int kColumns = 16;

// A daily output as the engine writes it: day, then 15 state and rate
// columns with seasonal swings, three line-chart sub-plots over the days.
std::string DailyRunPlotFile()
{
    std::string text = "NIVOR2-2D\n"
                       "*****************************\n"
                       "* Plot Definitions     *\n"
                       " *  - Number of Columns *\n"
                       "*  - Number of Subplots *\n"
                       "*****************************\n"
                       "  16 3\n"
                       "*****************************\n"
                       "* Subplot Definitions     *\n"
                       "*****************************\n"
                       "1\n0  5\n1 2 3 4 5\n"
                       "Soil water content by layer\nDays since 1 Jan 1970\nWater (cm3/cm3)\n"
                       "1\n0  5\n6 7 8 9 10\n"
                       "Soil nitrate by layer\nDays since 1 Jan 1970\nNitrate (kg N/ha)\n"
                       "1\n0  5\n11 12 13 14 15\n"
                       "Crop and weather\nDays since 1 Jan 1970\nValue\n"
                       "*****************************\n"
                       "*   COLUMN LABELS     *\n"
                       "*****************************\n"
                       "Day\n";
    for (int layer = 1; layer <= 5; ++layer)
        text += "Water layer " + std::to_string(layer) + "\n";
    for (int layer = 1; layer <= 5; ++layer)
        text += "Nitrate layer " + std::to_string(layer) + "\n";
    text += "Biomass\nLeaf area index\nRain\nMax temperature\nMin temperature\n";
    text += "****************** DATA STARTS HERE *****************\n1970\n";
    char buf[32];
    for (int day = 1; day <= kRows; ++day) {
        const double season = std::sin(2.0 * std::numbers::pi * (day % 365) / 365.0);
        const double growing = std::max(0.0, season);
        const double values[kColumns - 1] = {
            0.31, 0.29, 0.27, 0.26, 0.25,              // water by layer
            42.0, 21.0, 14.0, 10.5, 8.4,               // nitrate by layer
            9000.0 * growing, 5.5 * growing,           // biomass, leaf area
            day % 7 == 0 ? 12.5 + day % 11 : 0.0,      // rain
            18.0 + 12.0 * season, 4.0 + 9.0 * season}; // temperatures
        text += std::to_string(day);
        for (int c = 0; c < kColumns - 1; ++c) {
            const double swing = c < 5 ? 0.06 * season : c < 10 ? 6.0 * season + (day % 17) * 0.1 : 0.0;
            std::snprintf(buf, sizeof buf, " %.4f", values[c] + swing);
            text += buf;
        }
        text += '\n';
    }
    return text;
}

// A fresh folder holding the plot file, removed when the program ends.
struct BenchFolder {
    BenchFolder()
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir = (std::filesystem::temp_directory_path() / ("nivor_bench_runs_" + std::to_string(stamp))).string();
        std::filesystem::create_directories(dir);
        plotFile = dir + "/Daily.plt";
        const std::string text = DailyRunPlotFile();
        bytes = static_cast<int64_t>(text.size());
        if (!nivor::WriteFileAtomic(plotFile, text).ok)
            std::fprintf(stderr, "cannot write %s\n", plotFile.c_str());
    }
    ~BenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::string plotFile;
    int64_t bytes = 0;
};

const BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

void BM_ConvertDailyRunToColumnFiles(benchmark::State& state)
{
    const BenchFolder& f = Folder();
    for (auto _ : state) {
        CPlotBinFile file;
        if (!file.Convert(f.plotFile, f.dir)) {
            state.SkipWithError(file.m_strError.c_str());
            break;
        }
        benchmark::DoNotOptimize(file.m_nRows);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["rows"] = kRows;
    state.counters["file_bytes"] = static_cast<double>(f.bytes);
}
BENCHMARK(BM_ConvertDailyRunToColumnFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same reading and splitting without the column files: what the disk adds.
void BM_ParseDailyRunWithoutWriting(benchmark::State& state)
{
    const BenchFolder& f = Folder();
    for (auto _ : state) {
        std::vector<std::string> lines;
        nivor::ReadTextLines(f.plotFile, lines);
        PlotFileCursor cursor(std::move(lines));
        CPlotBinFile file;
        if (!file.ReadHeader(cursor)) {
            state.SkipWithError(file.m_strError.c_str());
            break;
        }
        file.m_nRows = file.CountRows(cursor);
        file.ReadRows(cursor);
        benchmark::DoNotOptimize(file.m_cells.data());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_ParseDailyRunWithoutWriting)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainReadOfTheSameBytes(benchmark::State& state)
{
    const BenchFolder& f = Folder();
    std::string bytes;
    for (auto _ : state) {
        if (!nivor::ReadFileBytes(f.plotFile, bytes).ok) {
            state.SkipWithError("cannot read the plot file");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
