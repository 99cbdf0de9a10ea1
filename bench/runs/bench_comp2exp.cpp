// The observed-versus-simulated graph dialogs on a comparison file of a long
// run (about 2 MB): what a dialog reads while the user walks it, every
// category listed and every graph's rows read, against a plain program that
// reads the same file once and splits it into lines. The dialog's tools read
// the file once (the rest is their own section rules), so the figure shows
// what those rules cost beyond the one reading.
//
//   build/bench/bench_runs --benchmark_filter=Comparison

#include "bench/benchclock.h"
#include "runs/comp2expgraphtools.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using nivor::StrFormat;

constexpr int kDates = 100;

void Rows(std::string& text, int fields)
{
    for (int d = 0; d < kDates; ++d) {
        text += StrFormat("%4d%4d%7d%5d", 1 + d % 28, 1 + d % 12, 1990 + d / 12, 1 + d * 3);
        for (int f = 4; f < fields; ++f)
            text += StrFormat("%13.4f", (d * 7 + f) % 97 / 10.0);
        text += "\n";
    }
}

// A comparison file of every section the graphs know, kDates dates each.
std::string ComparisonText()
{
    std::string text;
    for (const auto& [title, graph] : ScalarTitles()) {
        text += title + std::string("\n header\n header\n ------\n");
        Rows(text, title == std::string(kTileFlowTitle) ? 16 : 8);
        text += "\n         RMSE            R2\n    0.0500432      0.419547\n\n";
    }
    for (const auto& [title, graph] : ProfileTitles()) {
        text += title + std::string("\n header\n header\n ------\n");
        Rows(text, 8);
        text += "\n         RMSE            R2\n    0.0500432      0.419547\n\n";
    }
    for (const auto& [title, category] : LayerTitles()) {
        text += title + std::string(" BY LAYER\n header\n header\n ------\n");
        for (int d = 0; d < kDates; ++d) {
            for (int k = 0; k < 10; ++k)
                text += StrFormat("%4d%4d%7d%5d%9d%5d%13.4f%13.4f\n", 1 + d % 28, 1 + d % 12, 1990 + d / 12, d * 3,
                                  5 + 15 * k, k + 1, 0.3 + k * 0.01, 0.29 + d % 7 * 0.01);
            text += "\n";
        }
        text += "         RMSE            R2\n    0.0500432      0.419547\n\n";
    }
    text += " ROOT MEAN SQUARE ERRORS FOR THE RUN\n";
    return text;
}

// What a user's walk through one dialog reads: the categories, the graphs of
// each, and the rows of every graph.
std::size_t WalkDialog(const std::string& folder)
{
    CComp2ExpGraphTools tools(folder);
    std::size_t rows = 0;
    for (const std::string& category : tools.ListCategories()) {
        for (const std::string& graph : tools.FillGraphList(category)) {
            const auto r = IsLayerGraph(graph) ? tools.ReadLayerSection(graph, tools.m_mapGraphTitles)
                                               : tools.ReadScalarSection(graph, tools.m_mapGraphTitles);
            if (r)
                rows += r->rows.size();
        }
    }
    return rows;
}

std::size_t ReadOnce(const std::string& path)
{
    std::string text;
    if (!nivor::ReadFileBytes(path, text).ok)
        return 0;
    return nivor::SplitLines(text).size();
}

void BM_ComparisonGraphsWalkVsOneRead(benchmark::State& state)
{
    const std::string dir = (std::filesystem::temp_directory_path() / "nivor_bench_comp2exp").string();
    std::filesystem::create_directories(dir);
    const std::string text = ComparisonText();
    nivor::WriteFileAtomic(dir + "/COMP2EXP.OUT", text);
    std::size_t rows = 0;
    benchclock::AlternateRounds(
        state,
        [&] {
            rows = WalkDialog(dir);
            return true;
        },
        [&] {
            benchmark::DoNotOptimize(ReadOnce(dir + "/COMP2EXP.OUT"));
            return true;
        });
    state.counters["file_MB"] = double(text.size()) / 1e6;
    state.counters["rows"] = double(rows);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ComparisonGraphsWalkVsOneRead)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
