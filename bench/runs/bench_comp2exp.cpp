// The comparison file's readers on the file of a long run, at 1x and 4x its
// dates: the graph commands (the check, every category listed and every
// graph's rows read, as a user's walk through one dialog reads them) on the
// graphs' layout (about 2 MB), and the calibration's reading
// (LoadComparisonFile) on the calibration's layout, and the layer list of a
// section of 40,000 depths, alone and with every depth's graph read (10,000
// to 40,000 depths). Beside each, in the same
// run and alternating rounds, a plain program reads the same file once,
// splits it into lines and fields and reads every number with
// std::from_chars; and awk sums every field of the calibration's file (its
// process timed whole). Medians of wall and all-thread processor time.
//
//   build/bench/bench_runs --benchmark_filter=Comparison

#include "bench/awkpeer.h"
#include "bench/benchclock.h"
#include "bench/plainread.h"
#include "estimation/comparisonfile.h"
#include "runs/comp2expgraphtools.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using nivor::StrFormat;

int g_dates = 100;

void Rows(std::string& text, int fields)
{
    for (int d = 0; d < g_dates; ++d) {
        text += StrFormat("%4d%4d%7d%5d", 1 + d % 28, 1 + d % 12, 1990 + d / 12, 1 + d * 3);
        for (int f = 4; f < fields; ++f)
            text += StrFormat("%13.4f", (d * 7 + f) % 97 / 10.0);
        text += "\n";
    }
}

// A comparison file of every section the graphs know, g_dates dates each.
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
        for (int d = 0; d < g_dates; ++d) {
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

// What a user's walk through one dialog reads: the check, the categories,
// the graphs of each, and the rows of every graph.
std::size_t WalkDialog(const std::string& folder)
{
    CComp2ExpGraphTools tools(folder);
    if (tools.State() != Comp2ExpState::Ready)
        return 0;
    std::size_t rows = 0;
    for (const std::string& category : tools.ListCategories()) {
        for (const std::string& graph : tools.FillGraphList(category)) {
            const auto r = IsLayerGraph(graph) ? tools.ReadLayerSection(graph, tools.m_mapGraphTitles)
                                               : tools.ReadScalarSection(graph, tools.m_mapGraphTitles);
            if (r)
                rows += r->count;
        }
    }
    return rows;
}

// A file of every section the calibration reads, g_dates rows each, with
// as many numbers as its last simulated column.
std::string CalibrationText()
{
    std::string text;
    for (const SectionLayout& s : ComparisonSections()) {
        text += StrFormat("        %s\n", s.title);
        for (int h = 1; h < s.headerLines; ++h)
            text += "   DAY  MON  YEAR   OBS   SIM\n";
        int last = std::max(s.emergenceColumn, 0);
        for (const SectionColumn& c : s.columns)
            last = std::max(last, c.column + 1);
        for (int d = 0; d < g_dates * 3; ++d) {
            text += StrFormat("   %2d/%02d/%4d", 1 + d % 28, 1 + d % 12, 1990 + d / 12);
            for (int f = 2; f <= last; ++f)
                text += StrFormat("%11.3f", (d * 7 + f) % 97 / 10.0);
            text += "\n";
        }
        text += s.endsAtEquals ? " ======\n" : "         RMSE            R2\n    0.0500432      0.419547\n\n";
    }
    text += " ROOT MEAN SQUARE ERRORS FOR THE RUN\n";
    return text;
}

// The plain program: the file read once, every number read with from_chars.
double PlainRead(const std::string& path)
{
    std::string text;
    return nivor::ReadFileBytes(path, text).ok ? benchclock::PlainSumNumbers(text) : 0;
}

// Times the reader and the plain program in alternating rounds, then awk.
template <class Reader>
void Beside(benchmark::State& state, const std::string& dir, const std::string& text, Reader reader, bool awk)
{
    const std::string path = dir + "/COMP2EXP.OUT";
    nivor::WriteFileAtomic(path, text);
    benchclock::AlternateRounds(state, reader, [&] {
        benchmark::DoNotOptimize(PlainRead(path));
        return true;
    });
    state.counters["file_MB"] = double(text.size()) / 1e6;
    if (const double seconds = awk ? benchclock::AwkSumSeconds(dir, "COMP2EXP.OUT", 5) : 0; seconds > 0) {
        state.counters["awk_ms"] = seconds * 1e3;
        state.counters["awk_over_workbench"] = seconds * 1e3 / state.counters["workbench_ms"];
    }
}

// A folder of this run's own: benchmark runs side by side neither fail on
// nor time each other's files.
std::string BenchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nivor_bench_comp2exp.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror(pattern.c_str());
        std::exit(1);
    }
    return pattern;
}

void BM_ComparisonGraphs(benchmark::State& state)
{
    g_dates = 100 * int(state.range(0));
    const std::string dir = BenchDir();
    std::size_t rows = 0;
    Beside(
        state, dir, ComparisonText(),
        [&] {
            rows = WalkDialog(dir);
            if (rows == 0)
                state.SkipWithError("the graphs read no rows");
            return rows > 0;
        },
        false);
    state.counters["rows"] = double(rows);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ComparisonGraphs)->Arg(1)->Arg(4)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// One layer section of `depths` rows, each at a depth of its own.
std::string LayerSectionText(int depths)
{
    const auto& [title, category] = LayerTitles().front();
    std::string text = title + std::string(" BY LAYER\n header\n header\n ------\n");
    for (int k = 0; k < depths; ++k)
        text += StrFormat("%4d%4d%7d%5d%9d%5d%13.4f%13.4f\n", 1, 1, 1990, 0, 5 + k, k + 1, 0.3, 0.29);
    text += "\n         RMSE            R2\n    0.0500432      0.419547\n\n ROOT MEAN SQUARE ERRORS FOR THE RUN\n";
    return text;
}

// The layer list (FillGraphList of the section's category) of a section of
// 40,000 depths beside the plain program's read; with `readAll` (the
// argument's second value) every depth's graph is read as well.
void BM_ComparisonLayerList(benchmark::State& state)
{
    const std::string dir = BenchDir();
    const std::size_t depths = std::size_t(state.range(0));
    const bool readAll = state.range(1) != 0;
    const std::string& category = LayerTitles().front().second;
    std::size_t listed = 0, rows = 0;
    Beside(
        state, dir, LayerSectionText(int(depths)),
        [&] {
            CComp2ExpGraphTools tools(dir);
            const std::vector<std::string> graphs = tools.FillGraphList(category);
            listed = graphs.size();
            rows = 0;
            if (readAll)
                for (const std::string& graph : graphs)
                    if (const auto r = tools.ReadLayerSection(graph, tools.m_mapGraphTitles))
                        rows += r->count;
            const bool whole = listed == depths && (!readAll || rows == depths);
            if (!whole)
                state.SkipWithError("the layer list is not one entry per depth, each of one row");
            return whole;
        },
        false);
    state.counters["layers"] = double(listed);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ComparisonLayerList)
    ->Args({40000, 0})
    ->Args({10000, 1})
    ->Args({20000, 1})
    ->Args({40000, 1})
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ComparisonCalibration(benchmark::State& state)
{
    g_dates = 100 * int(state.range(0));
    const std::string dir = BenchDir();
    std::size_t sections = 0;
    Beside(
        state, dir, CalibrationText(),
        [&] {
            std::vector<FoundSection> found;
            std::string error;
            const bool read = LoadComparisonFile(dir, found, error) == ComparisonLoad::Read;
            sections = found.size();
            if (!read || found.empty())
                state.SkipWithError("the calibration read no sections");
            return read && !found.empty();
        },
        true);
    state.counters["sections"] = double(sections);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ComparisonCalibration)->Arg(1)->Arg(4)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
