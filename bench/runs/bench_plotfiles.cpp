// What users wait for around an engine run, each figure against a plain
// program doing the same work in the same run, with the ratio printed
// (project / reference; medians of the repetitions):
//
// - The plot output of a 50-year daily run (18,262 rows x 16 columns, about
//   2 MB) converted into column files "PlotData%d.pbn", against a
//   straightforward converter that parses the same bytes once with
//   std::from_chars into float columns and writes the same files the same
//   way (temporary file and rename each, no sync). Goal: ratio <= 1.25.
//   Where python3 has numpy, its loader reads the same rows too.
// - One engine pass of a program that exits at once, against starting and
//   reaping the same program directly. Goal: overhead_ms < 10.
//
//   build/bench/bench_runs [--benchmark_filter=Convert]

#include "bench/benchclock.h"
#include "bench/pythonpeer.h"
#include "runs/engineworker.h"
#include "runs/plotbinfile.h"
#include "shared/cancelevent.h"
#include "shared/fileio.h"
#include "shared/process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <numbers>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kRows = 18262; // 1 Jan 1970 to 31 Dec 2019
constexpr int kColumns = 16;
constexpr int kRepetitions = 7;

using benchclock::Clock;
using benchclock::SecondsSince;
using benchclock::ThreadCpuSeconds;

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
        const auto stamp = Clock::now().time_since_epoch().count();
        dir = (std::filesystem::temp_directory_path() / ("nivor_bench_runs_" + std::to_string(stamp))).string();
        projectOut = dir + "/project";
        referenceOut = dir + "/reference";
        std::filesystem::create_directories(projectOut);
        std::filesystem::create_directories(referenceOut);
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
    std::string dir, projectOut, referenceOut;
    std::string plotFile;
    int64_t bytes = 0;
};

const BenchFolder& Folder()
{
    static BenchFolder folder;
    return folder;
}

// ---- the reference converter ------------------------------------------------

bool WriteViaRename(const std::string& path, const char* data, size_t size, bool sync)
{
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, data, size) == static_cast<ssize_t>(size);
    if (sync)
        ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Reads the whole file, skips to the row after the start value and parses
// every value once with std::from_chars into its column.
bool ReferenceConvert(const std::string& plotFile, const std::string& outDir, bool sync = false)
{
    std::string bytes;
    if (!nivor::ReadFileBytes(plotFile, bytes).ok)
        return false;
    size_t pos = bytes.find("DATA STARTS HERE");
    if (pos == std::string::npos)
        return false;
    pos = bytes.find('\n', pos);
    pos = bytes.find('\n', pos + 1) + 1; // the start value
    std::vector<std::vector<float>> columns(kColumns);
    for (auto& c : columns)
        c.reserve(kRows);
    const char* p = bytes.data() + pos;
    const char* end = bytes.data() + bytes.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!eol)
            eol = end;
        for (int k = 0; k < kColumns; ++k) {
            while (p < eol && (*p == ' ' || *p == '\t'))
                ++p;
            float v = 0;
            const auto r = std::from_chars(p, eol, v);
            p = r.ptr;
            while (p < eol && *p != ' ' && *p != '\t')
                ++p;
            columns[size_t(k)].push_back(v);
        }
        p = eol + 1;
    }
    for (int k = 0; k < kColumns; ++k) {
        const auto& c = columns[size_t(k)];
        const std::string path = outDir + "/PlotData" + std::to_string(k) + ".pbn";
        if (!WriteViaRename(path, reinterpret_cast<const char*>(c.data()), c.size() * sizeof(float), sync))
            return false;
    }
    return true;
}

bool ProjectConvert(const std::string& plotFile, const std::string& outDir, std::string& error)
{
    CPlotBinFile file;
    if (!file.Convert(plotFile, outDir)) {
        error = file.m_strError;
        return false;
    }
    return true;
}

// Both converters' files, byte for byte: the comparison is only fair when
// the reference does the same work.
bool SameColumnFiles(const BenchFolder& f)
{
    for (int k = 0; k < kColumns; ++k) {
        const std::string name = "/PlotData" + std::to_string(k) + ".pbn";
        std::string a, b;
        if (!nivor::ReadFileBytes(f.projectOut + name, a).ok || !nivor::ReadFileBytes(f.referenceOut + name, b).ok ||
            a != b)
            return false;
    }
    return true;
}

void BM_Convert50YearRunVsFromChars(benchmark::State& state)
{
    const BenchFolder& f = Folder();
    const bool sync = state.range(0) != 0;
    std::string error;
    if (!ProjectConvert(f.plotFile, f.projectOut, error) || !ReferenceConvert(f.plotFile, f.referenceOut) ||
        !SameColumnFiles(f)) {
        state.SkipWithError(("the converters disagree: " + error).c_str());
        return;
    }
    double project = 0, reference = 0, projectCpu = 0, referenceCpu = 0;
    bool flip = false;
    for (auto _ : state) {
        // Alternate which goes first, so neither always meets a warm cache.
        double t[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const bool doProject = (i == 0) == flip;
            const auto start = Clock::now();
            const double cpu = ThreadCpuSeconds();
            const bool ok = doProject ? ProjectConvert(f.plotFile, f.projectOut, error)
                                      : ReferenceConvert(f.plotFile, f.referenceOut, sync);
            t[doProject ? 0 : 1] = SecondsSince(start);
            (doProject ? projectCpu : referenceCpu) += ThreadCpuSeconds() - cpu;
            if (!ok) {
                state.SkipWithError(("conversion failed: " + error).c_str());
                return;
            }
        }
        flip = !flip;
        project += t[0];
        reference += t[1];
        state.SetIterationTime(t[0]);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["reference_MBps"] = double(f.bytes) * double(state.iterations()) / reference / 1e6;
    state.counters["ratio"] = project / reference;
    state.counters["cpu_ratio"] = projectCpu / referenceCpu;
}
// Argument: 0 = the reference writes without a sync (as the project does), 1 = it syncs each file.
BENCHMARK(BM_Convert50YearRunVsFromChars)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// numpy's loader on the same rows, where python3 has it: the median of
// seven loads, against the median of seven conversions.
void BM_Convert50YearRunVsNumpy(benchmark::State& state)
{
    const BenchFolder& f = Folder();
    std::string bytes;
    nivor::ReadFileBytes(f.plotFile, bytes);
    const size_t dataStart = bytes.find("DATA STARTS HERE");
    const long headerLines = std::count(bytes.begin(), bytes.begin() + long(dataStart), '\n') + 2;
    const std::string script = "import sys, time, statistics, numpy\n"
                               "t = []\n"
                               "for _ in range(7):\n"
                               "    s = time.perf_counter()\n"
                               "    a = numpy.loadtxt(sys.argv[1], skiprows=int(sys.argv[2]), dtype=numpy.float32)\n"
                               "    t.append(time.perf_counter() - s)\n"
                               "print(statistics.median(t))\n";
    for (auto _ : state) {
        std::vector<double> project;
        std::string error;
        for (int i = 0; i < 7; ++i) {
            const auto start = Clock::now();
            if (!ProjectConvert(f.plotFile, f.projectOut, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            project.push_back(SecondsSince(start));
        }
        const benchclock::PythonPeer numpy =
            benchclock::RunPythonPeer("numpy", script, {f.plotFile, std::to_string(headerLines)}, f.dir);
        if (!numpy.ran) {
            state.SkipWithError(numpy.why.c_str());
            return;
        }
        const double numpySeconds = numpy.seconds;
        std::nth_element(project.begin(), project.begin() + 3, project.end());
        state.SetIterationTime(project[3]);
        state.counters["numpy_MBps"] = double(f.bytes) / numpySeconds / 1e6;
        state.counters["ratio"] = project[3] / numpySeconds;
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_Convert50YearRunVsNumpy)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- an engine pass -------------------------------------------------------------

std::string QuickProgram()
{
    for (const char* p : {"/bin/true", "/usr/bin/true"})
        if (::access(p, X_OK) == 0)
            return p;
    return {};
}

bool SpawnAndReap(const std::string& program)
{
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_EnginePassOfAProgramThatExitsAtOnce(benchmark::State& state)
{
    const BenchFolder& f = Folder();
    const std::string program = QuickProgram();
    if (program.empty()) {
        state.SkipWithError("no program that exits at once");
        return;
    }
    CEvent cancel;
    double project = 0, reference = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const bool refOk = SpawnAndReap(program);
        const double ref = SecondsSince(start);
        start = Clock::now();
        const nivor::EngineWorkerResult r = nivor::RunEngineWorker(program, f.dir, f.dir + "/NIVOR2.LOG", cancel);
        const double proj = SecondsSince(start);
        if (!refOk || !r.completed()) {
            state.SkipWithError("the program did not run");
            return;
        }
        project += proj;
        reference += ref;
        state.SetIterationTime(proj);
    }
    const double n = double(state.iterations());
    state.counters["reference_ms"] = reference / n * 1e3;
    state.counters["overhead_ms"] = (project - reference) / n * 1e3;
    state.counters["ratio"] = project / reference;
}
BENCHMARK(BM_EnginePassOfAProgramThatExitsAtOnce)
    ->Iterations(20)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
