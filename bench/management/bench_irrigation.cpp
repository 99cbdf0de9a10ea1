// The Irrigation page converts the rule grids on every activation and every
// click of a use box: six grids of 200 full rows each (every set, amount
// and event filled) are the most it can meet. These benchmarks convert each
// kind's full grid alone, and the page's whole pass: read the six grid
// files, then convert.
//
//   build/bench/bench_irrigation

#include "management/irrigationconversion.h"
#include "management/irrigationgrids.h"
#include "platform/gridfile.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string DateText(int month, int day, int year)
{
    char b[9];
    std::snprintf(b, sizeof b, "%02d%02d%04d", month % 100, day % 100, year % 10000);
    return b;
}

// Every cell of every row holds a value its column accepts.
void FillFull(GridCore& g, int kind)
{
    for (int r = 1; r <= kMaxIrrigationGridRows; ++r) {
        const int year = 1900 + r;
        std::vector<std::string> row{"1", "0", "1.5"};
        if (kind == kIrrSpecificDates) {
            row.push_back("40");
            for (int e = 0; e < kMaxIrrigationEvents; ++e) {
                row.push_back(DateText(e + 1, 15, year));
                row.push_back("2.5");
            }
        } else {
            row.push_back(DateText(4, 1, year));
            row.push_back(DateText(10, 1, year));
            row.push_back("5");
            row.push_back("30");
            for (int c = int(row.size()) + 1; c <= g.maxCols(); ++c)
                row.push_back(IntToStr(c % 90 + 1));
        }
        g.setRowValues(r, row);
    }
}

const char* const kCrops = "0001  CORN (MAIZE)\t0002  SOYBEAN (SOYBEAN)\t";

struct Grids {
    std::array<std::unique_ptr<GridCore>, 7> owned;
    ConstIrrigationGrids view{};
    Grids()
    {
        for (int kind = 1; kind <= kIrrigationKinds; ++kind) {
            owned[std::size_t(kind)] = std::make_unique<GridCore>();
            ApplyGridDesign(*owned[std::size_t(kind)], IrrigationGridDesign(kind, kCrops, "01011900", ""));
            FillFull(*owned[std::size_t(kind)], kind);
            view[std::size_t(kind)] = owned[std::size_t(kind)].get();
        }
    }
};

Grids& FullGrids()
{
    static Grids g;
    return g;
}

void BM_ConvertOneFullGrid(benchmark::State& state)
{
    const int kind = int(state.range(0));
    Grids& g = FullGrids();
    auto m = std::make_unique<CMasterm>();
    std::memset(m.get(), 0, sizeof *m);
    IrrigationUse use{};
    use[std::size_t(kind)] = true;
    for (auto _ : state) {
        const IrrigationConversion c = ConvertIrrigationGrids(g.view, use, *m);
        benchmark::DoNotOptimize(c.overall.count);
    }
    state.counters["rules"] = m->nappi;
    state.SetLabel(IrrigationGridFile(kind));
}
BENCHMARK(BM_ConvertOneFullGrid)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

// Six files read from disk, then all six kinds converted (the first 200
// rules taken, the other 1000 counted as left out).
void BM_ReadSixFilesAndConvert(benchmark::State& state)
{
    Grids& g = FullGrids();
    char folder[] = "/tmp/bench_irrigation_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string error;
    for (int kind = 1; kind <= kIrrigationKinds; ++kind)
        SaveGridFile(*g.owned[std::size_t(kind)], std::string(folder) + "/" + IrrigationGridFile(kind), true, error);
    Grids hidden;
    auto m = std::make_unique<CMasterm>();
    std::memset(m.get(), 0, sizeof *m);
    IrrigationUse use{};
    use.fill(true);
    for (auto _ : state) {
        for (int kind = 1; kind <= kIrrigationKinds; ++kind)
            LoadGridFile(*hidden.owned[std::size_t(kind)], std::string(folder) + "/" + IrrigationGridFile(kind),
                         error);
        const IrrigationConversion c = ConvertIrrigationGrids(hidden.view, use, *m);
        benchmark::DoNotOptimize(c.leftOut);
    }
    for (int kind = 1; kind <= kIrrigationKinds; ++kind)
        std::remove((std::string(folder) + "/" + IrrigationGridFile(kind)).c_str());
    rmdir(folder);
}
BENCHMARK(BM_ReadSixFilesAndConvert)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
