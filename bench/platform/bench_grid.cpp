// The weather grids hold up to 2,000,000 rows of nine columns: a date and
// eight numbers with two decimals. These benchmarks fill such a grid
// (through the view's cursor calls as the editors do, against the core's
// row path),
// scroll the filled view page by page and across its whole length, and
// insert and sort on it. Memory is the growth of the resident set while
// filling, reported as counters (MB and bytes per row).
//
//   build/bench/bench_grid [--benchmark_filter=Fill]

#include "bench/benchclock.h"
#include "platform/griddesign.h"
#include "platform/gridmodel.h"
#include "platform/spreadsheet3.h"
#include "shared/checkednumbers.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// NIVOR_BENCH_GRID_ROWS gives fewer rows, for a run under callgrind.
const int kRows = [] {
    const char* env = std::getenv("NIVOR_BENCH_GRID_ROWS");
    int n = 0;
    return env && ParseIntInRange(env, n, 1, 2000000) == NumberStatus::Ok ? n : 2000000;
}();

double ResidentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

GridDesign WeatherDesign()
{
    GridDesign d(kRows, {{"Date\nDD/MM/YYYY", CellFormat::Date("01011900", "12312200", DateForm::DayMonthYear), 11}});
    for (const char* h : {"Tmin", "Tmax", "Wind", "Solar", "Pan", "RH", "PAR", "Rain"})
        d.columns.push_back({h, CellFormat::FloatNoLimits(2), 8});
    d.columns[0].color = 0xFFFF80;
    return d;
}

// Row r of a synthetic daily record starting 1 January 1900 (texts made
// without printf, so the benchmark measures the grid, not the generator).
std::vector<std::string> WeatherRow(int r)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int d = r % 365, m = 0;
    while (d >= days[m])
        d -= days[m++];
    const int y = 1900 + (r / 365) % 300;
    std::vector<std::string> v;
    v.reserve(9);
    const char date[8] = {char('0' + (m + 1) / 10), char('0' + (m + 1) % 10), char('0' + (d + 1) / 10),
                          char('0' + (d + 1) % 10), char('0' + y / 1000),      char('0' + y / 100 % 10),
                          char('0' + y / 10 % 10),  char('0' + y % 10)};
    v.emplace_back(date, 8);
    for (int c = 0; c < 8; ++c) {
        int tenths = (r * 7 + c * 13) % 4000 - 500; // -50.0 .. 349.9
        std::string s = tenths < 0 ? "-" : "";
        int a = tenths < 0 ? -tenths : tenths;
        s += std::to_string(a / 10);
        s += '.';
        s += char('0' + a % 10);
        s += '0';
        if (s == "-0.00")
            s = "0.00";
        v.push_back(std::move(s));
    }
    return v;
}

using benchclock::Clock;
using benchclock::SecondsSince;
using benchclock::ThreadCpuSeconds;

// The editors' way (cursor and SetValue per cell, drawing suspended, then
// the view brought up to date) against the core's row path on the same
// rows, in the same run. Goals: ratio <= 1.5 and the cursor fill under
// 1.5 s; bytes_per_row is what the filled grid keeps resident,
// heap_bytes_per_row what it holds allocated (without the allocator's
// free space).
void BM_FillCursorVsCoreRows(benchmark::State& state)
{
    double cursorSeconds = 0, rowSeconds = 0, cursorCpu = 0, rowCpu = 0;
    for (auto _ : state) {
        {
            const double before = ResidentMB();
            const double heapBefore = double(mallinfo2().uordblks);
            auto grid = std::make_unique<CSpreadSheet3>();
            grid->ApplyDesign(WeatherDesign());
            grid->resize(1000, 700);
            grid->show();
            const auto start = Clock::now();
            const double cpu = ThreadCpuSeconds();
            grid->SetReDraw(false);
            for (int r = 1; r <= kRows; ++r) {
                const auto row = WeatherRow(r);
                grid->SetRow(r);
                for (int c = 1; c <= 9; ++c) {
                    grid->SetCol(c);
                    grid->SetValue(row[size_t(c - 1)]);
                }
            }
            grid->SetReDraw(true);
            QApplication::processEvents();
            cursorSeconds = SecondsSince(start);
            cursorCpu = ThreadCpuSeconds() - cpu;
            state.SetIterationTime(cursorSeconds);
            state.counters["bytes_per_row"] = (ResidentMB() - before) * 1024 * 1024 / kRows;
            state.counters["heap_bytes_per_row"] = (double(mallinfo2().uordblks) - heapBefore) / kRows;
        }
        malloc_trim(0); // what the next fill grows is its own
        {
            const double before = ResidentMB();
            const double heapBefore = double(mallinfo2().uordblks);
            auto core = std::make_unique<GridCore>(9, kRows);
            ApplyGridDesign(*core, WeatherDesign());
            const auto start = Clock::now();
            const double cpu = ThreadCpuSeconds();
            for (int r = 1; r <= kRows; ++r)
                core->setRowValues(r, WeatherRow(r));
            rowSeconds = SecondsSince(start);
            rowCpu = ThreadCpuSeconds() - cpu;
            state.counters["core_bytes_per_row"] = (ResidentMB() - before) * 1024 * 1024 / kRows;
            state.counters["core_heap_bytes_per_row"] = (double(mallinfo2().uordblks) - heapBefore) / kRows;
            benchmark::DoNotOptimize(core->dataRowCount());
        }
        malloc_trim(0);
    }
    state.counters["core_rows_ms"] = rowSeconds * 1e3;
    state.counters["ratio"] = cursorSeconds / rowSeconds;
    state.counters["cpu_ratio"] = cursorCpu / rowCpu;
    state.counters["cursor_cpu_ms"] = cursorCpu * 1e3;
}
BENCHMARK(BM_FillCursorVsCoreRows)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Made once, destroyed before the application object.
std::unique_ptr<CSpreadSheet3> g_filled;

CSpreadSheet3& FilledView()
{
    std::unique_ptr<CSpreadSheet3>& grid = g_filled;
    if (!grid) {
        grid = std::make_unique<CSpreadSheet3>();
        // A row maximum above the data, so that inserting keeps every row.
        GridDesign d = WeatherDesign();
        d.maxRows = kRows + 1000;
        grid->ApplyDesign(d);
        grid->SetReDraw(false);
        for (int r = 1; r <= kRows; ++r)
            grid->Core().setRowValues(r, WeatherRow(r));
        grid->SetReDraw(true);
        grid->resize(1000, 700);
        grid->show();
        QApplication::processEvents();
    }
    return *grid;
}

// One page down and a full repaint of the visible rows.
void BM_ScrollPageDown(benchmark::State& state)
{
    CSpreadSheet3& grid = FilledView();
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(0);
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        grid.viewport()->repaint();
    }
    state.counters["rows"] = grid.Model()->rowCount();
}
BENCHMARK(BM_ScrollPageDown)->Unit(benchmark::kMicrosecond);

// Jumps spread over the whole 2,000,000 rows (dragging the thumb).
void BM_ScrollJump(benchmark::State& state)
{
    CSpreadSheet3& grid = FilledView();
    QScrollBar* bar = grid.verticalScrollBar();
    int i = 0;
    for (auto _ : state) {
        bar->setValue(int((long long)(i++ * 7919) * 97 % (bar->maximum() + 1)));
        grid.viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollJump)->Unit(benchmark::kMicrosecond);

// The same page on a 1,000-row grid: what painting costs whatever the length.
void BM_RepaintShortGrid(benchmark::State& state)
{
    CSpreadSheet3 grid;
    GridDesign d = WeatherDesign();
    d.maxRows = 1000;
    grid.ApplyDesign(d);
    for (int r = 1; r <= 1000; ++r)
        grid.Core().setRowValues(r, WeatherRow(r));
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();
    QScrollBar* bar = grid.verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        grid.viewport()->repaint();
    }
}
BENCHMARK(BM_RepaintShortGrid)->Unit(benchmark::kMicrosecond);

// Inserting and deleting a row at the top moves every stored row.
void BM_InsertDeleteTopRow(benchmark::State& state)
{
    CSpreadSheet3& grid = FilledView();
    for (auto _ : state) {
        grid.Core().insertRows(1);
        grid.Core().deleteRows(1, 1);
    }
}
BENCHMARK(BM_InsertDeleteTopRow)->Unit(benchmark::kMillisecond);

void BM_CountsAndSortByDateThenRain(benchmark::State& state)
{
    CSpreadSheet3& grid = FilledView();
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.GetDataRowCnt());
        benchmark::DoNotOptimize(grid.GetDataColCnt());
        grid.Sort(1, 1, 9, kRows, 1, true, 9, false);
    }
}
BENCHMARK(BM_CountsAndSortByDateThenRain)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_filled.reset();
    return 0;
}
