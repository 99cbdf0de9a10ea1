// A project summary of 100 fifty-year analysis files: reading the chosen
// columns of every file and the yearly statistics of each, into a grid in
// memory (the window's grid adds its own drawing).

#include "bench/benchclock.h"
#include "bench/pythonpeer.h"
#include "runs/scenariosummary.h"
#include "runs/summaryengine.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 100;
constexpr int kYears = 50;

// A daily file of 139 columns over `years` years from 1970, written once
// per file name.
std::string MakeFile(const std::string& dir, int index, int years = kYears)
{
    // A day's values repeat with the day of the year modulo 97.
    std::vector<std::string> tails(97);
    for (int k = 0; k < 97; ++k)
        for (int c = 1; c <= 138; ++c)
            tails[std::size_t(k)] += nivor::StrFormat(" %.4f", (c * 7 + k + index) % 97 / 10.0);
    std::string text;
    for (int i = 0; i < 22; ++i)
        text += "analysis file for the summary benchmark\r\n";
    text += "==========\r\nTIME (YEAR.DAY)\tTITLES\r\n";
    for (int y = 1970; y < 1970 + years; ++y)
        for (int d = 1; d <= (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0) ? 366 : 365); ++d)
            text += nivor::StrFormat("%d.%03d", y, d) + tails[std::size_t(d % 97)] + "\r\n";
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

// ---- summaries by month and by year against a plain program ----------------
//
// One daily analysis file of 50 and of 200 years (1x and 4x), every one of
// its 138 columns chosen, summarised month by month or year by year with all
// five statistics: the summary job into a grid held in memory, against a
// plain program that reads the same file once, takes every number with
// std::from_chars, computes the same statistics of each period and writes the
// same cell texts (std::to_chars) into one text written once. Alternating
// rounds; medians of wall and all-thread processor time.

namespace {

struct MonthStats {
    double sum = 0;
    double min = 0, max = 0;
    int count = 0, nonZero = 0;
};

// The reference: a straight reading of the file and the statistics of each
// month (or year) of each column, with the cell texts written as the grid
// shows them.
bool ReferenceSummary(const std::string& path, const std::string& outPath, bool byYear)
{
    std::string text;
    if (!nivor::ReadFileBytes(path, text).ok)
        return false;
    const char* p = text.data();
    const char* end = p + text.size();
    // The data start two lines after the first line holding "=".
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos)
        return false;
    p = text.data() + eq;
    for (int n = 0; n < 2 && p < end; ++n) {
        p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        p = p ? p + 1 : end;
    }
    constexpr int kCols = 138;
    std::vector<double> values; // row-major, 138 per day
    std::vector<int> monthOf;   // year * 12 + month - 1 of each day (the year by year)
    // Every line is about as long as the first: room for the file's lines
    // at once, so the plain program's time does not follow the allocator's
    // history with each doubling.
    const char* firstEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    const std::size_t lineBytes = firstEnd ? std::size_t(firstEnd - p) + 1 : std::size_t(end - p) + 1;
    const std::size_t rows = std::size_t(end - p) / lineBytes + 1;
    values.reserve(rows * kCols);
    monthOf.reserve(rows);
    double row[kCols + 1];
    while (p < end) {
        int n = 0;
        while (p < end && *p != '\n') {
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\r'))
                ++p;
            if (p >= end || *p == '\n')
                break;
            double v = 0;
            const auto r = std::from_chars(p, end, v);
            if (r.ec != std::errc() || n > kCols)
                return false;
            row[n++] = v;
            p = r.ptr;
        }
        if (p < end)
            ++p;
        if (n == 0)
            continue;
        const int year = int(row[0]);
        const int doy = int(std::lround((row[0] - year) * 1000.0));
        int d = 0, m = 0, y = 0;
        NormalizeDayOfYear(doy, &d, &m, &y, year);
        monthOf.push_back(byYear ? y : y * 12 + m - 1);
        values.insert(values.end(), row + 1, row + 1 + kCols);
    }
    std::string out;
    out.reserve(values.size() / 30 * 5 * 8 + 1024);
    char buf[64];
    auto cell = [&](double v) {
        if (std::isnan(v)) {
            out += "nan\t";
            return;
        }
        v = std::floor(v * 10000.0 + 0.5) / 10000.0;
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
        out.append(buf, r.ptr);
        out += '\t';
    };
    const std::size_t days = monthOf.size();
    for (int c = 0; c < kCols; ++c) {
        std::size_t i = 0;
        while (i < days) {
            std::size_t j = i;
            MonthStats s;
            s.min = s.max = values[i * kCols + std::size_t(c)];
            while (j < days && monthOf[j] == monthOf[i]) {
                const double x = values[j * kCols + std::size_t(c)];
                s.sum += x;
                s.min = x < s.min ? x : s.min;
                s.max = x > s.max ? x : s.max;
                s.nonZero += (x < 0 || x > 0) ? 1 : 0;
                ++j;
            }
            s.count = int(j - i);
            const double mean = s.nonZero ? s.sum / s.nonZero : std::nan("");
            double squares = 0;
            for (std::size_t k = i; k < j; ++k) {
                const double x = values[k * kCols + std::size_t(c)];
                if (x < 0 || x > 0)
                    squares += (x - mean) * (x - mean);
            }
            const int ym = monthOf[i];
            out += (byYear ? std::to_string(ym) : std::to_string(ym % 12 + 1) + "-" + std::to_string(ym / 12)) + "(" +
                   std::to_string(s.count) + ")\t";
            cell(s.min);
            cell(s.max);
            cell(mean);
            cell(s.nonZero ? std::sqrt(squares / s.nonZero) : std::nan(""));
            cell(s.sum);
            out += '\n';
            i = j;
        }
    }
    return nivor::WriteFileAtomic(outPath, out, nivor::FileSync::NoSync).ok;
}

// One file in its own folder, and the summary job over all of its columns
// by month or by year with the five statistics.
struct EveryColumn {
    EveryColumn(const char* folder, int years_, bool byYear_)
        : dir((std::filesystem::temp_directory_path() / folder).string()), years(years_), byYear(byYear_)
    {
        std::filesystem::create_directories(dir);
        path = MakeFile(dir, 0, years);
        for (int c = 1; c <= 138; ++c)
            variables.push_back({c, "\tcolumn " + std::to_string(c)});
        if (byYear)
            kind = std::make_unique<YearSummary>(DateData::Unset(), DateData::Unset());
        else
            kind = std::make_unique<MonthByMonthSummary>(DateData::Unset(), DateData::Unset());
    }
    ~EveryColumn() { std::filesystem::remove_all(dir); }
    // Whether the grid has a row for every period.
    bool Summarize()
    {
        ScenarioSummary job(path, &variables, &aggregates, kind.get(), 0);
        MemorySummaryGrid grid;
        job.RunScenarioSummary(grid, 1);
        benchmark::DoNotOptimize(grid.LastRow());
        return grid.LastRow() == 2 + (byYear ? years : years * 12) - 1;
    }
    std::string dir, path;
    int years;
    bool byYear;
    std::vector<SummaryVariable> variables;
    AggMin mn;
    AggMax mx;
    AggMean mean;
    AggStDev sd;
    AggSum sum;
    AggregateList aggregates{&mn, &mx, &mean, &sd, &sum};
    std::unique_ptr<SummaryType> kind;
};

// Arguments: years, then 1 for the summary by year, 0 by month.
void BM_SummaryEveryColumn(benchmark::State& state)
{
    EveryColumn job("nivor_bench_summary_columns", int(state.range(0)), state.range(1) != 0);
    benchclock::AlternateRounds(
        state,
        [&] {
            if (job.Summarize())
                return true;
            state.SkipWithError("the summary has the wrong number of rows");
            return false;
        },
        [&] {
            if (ReferenceSummary(job.path, job.dir + "/reference.txt", job.byYear))
                return true;
            state.SkipWithError("the reference could not read the file");
            return false;
        });
    state.counters["file_MB"] = double(std::filesystem::file_size(job.path)) / 1e6;
}
BENCHMARK(BM_SummaryEveryColumn)
    ->ArgNames({"years", "by_year"})
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({50, 1})
    ->Args({200, 1})
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// pandas on the same file, where python3 has it: read, the same monthly (or
// yearly) statistics of every column (mean and deviation over non-zero
// days), and the table written as text; the median of seven rounds against
// the median of seven summaries. Argument: 1 by year, 0 by month.
void BM_SummaryVsPandas(benchmark::State& state)
{
    EveryColumn job("nivor_bench_summary_pandas", kYears, state.range(0) != 0);
    const std::string script =
        "import sys, time, statistics, pandas as pd\n"
        "path, out, by_year = sys.argv[1], sys.argv[2], sys.argv[3] == '1'\n"
        "with open(path) as f:\n"
        "    skip = next(i for i, line in enumerate(f) if '=' in line) + 2\n"
        "t = []\n"
        "for _ in range(7):\n"
        "    s = time.perf_counter()\n"
        "    df = pd.read_csv(path, sep=r'\\s+', header=None, skiprows=skip)\n"
        "    year = df[0].astype(int)\n"
        "    doy = ((df[0] - year) * 1000).round().astype(int)\n"
        "    date = pd.to_datetime(year * 1000 + doy, format='%Y%j')\n"
        "    key = [date.dt.year] if by_year else [date.dt.year, date.dt.month]\n"
        "    v = df.iloc[:, 1:]\n"
        "    g = v.groupby(key)\n"
        "    nz = v.where(v != 0).groupby(key)\n"
        "    table = pd.concat([g.min(), g.max(), nz.mean(), nz.std(ddof=0), g.sum()], axis=1)\n"
        "    table.to_csv(out, sep='\\t', float_format='%.4f')\n"
        "    t.append(time.perf_counter() - s)\n"
        "print(statistics.median(t))\n";
    for (auto _ : state) {
        std::vector<double> project;
        for (int i = 0; i < 7; ++i) {
            const auto start = benchclock::Clock::now();
            job.Summarize();
            project.push_back(benchclock::SecondsSince(start));
        }
        const benchclock::PythonPeer pandas =
            benchclock::RunPythonPeer("pandas", script, {job.path, job.dir + "/pandas.txt", job.byYear ? "1" : "0"}, job.dir);
        if (!pandas.ran) {
            state.SkipWithError(pandas.why.c_str());
            return;
        }
        state.SetIterationTime(benchclock::Median(project));
        state.counters["workbench_ms"] = benchclock::Median(project) * 1e3;
        state.counters["pandas_ms"] = pandas.seconds * 1e3;
        state.counters["ratio"] = benchclock::Median(project) / pandas.seconds;
    }
}
BENCHMARK(BM_SummaryVsPandas)->ArgName("by_year")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
