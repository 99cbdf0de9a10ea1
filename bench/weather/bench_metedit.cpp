// A user opens a 50-year daily weather file (18,262 days) in the daily
// editor, changes one value, verifies and saves; and the same with a
// 10-year hourly file (87,672 hours) in the hourly editor. Beside each, in
// the same run and in alternating rounds, a plain program does the same
// work: one read, std::from_chars for every number, the same change,
// std::to_chars and one durable write of the same bytes (temporary, sync,
// rename, as the editor saves; the figure without the sync is printed too). The medians of the rounds
// and their ratio are printed, with the peak memory of each per megabyte of
// file. Where python3 has pandas, pandas reads the same file, makes the same
// change and writes it (its own separators: one blank between values), and
// its median is printed beside the editor's.
//
//   build/bench/bench_metedit

#include "metfixture.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "shared/casepool.h"
#include "shared/fileio.h"
#include "weather/metedit.h"
#include "weather/metfile.h"

#include "benchclock.h"
#include "plainnumbers.h"
#include "plainwrite.h"
#include "pythonpeer.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <new>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <type_traits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// Live and peak bytes of every C++ allocation, Qt's included: the
// editor's memory is the peak of a round less what was live before it.
namespace {
std::size_t g_live = 0, g_peak = 0;
void Count(void* p)
{
    g_live += malloc_usable_size(p);
    g_peak = std::max(g_peak, g_live);
}
void Uncount(void* p) { g_live -= malloc_usable_size(p); }
void* Allocate(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    Count(p);
    return p;
}
void Release(void* p) noexcept
{
    if (p) {
        Uncount(p);
        std::free(p);
    }
}
} // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

constexpr int kRounds = 11;

// Peak bytes above those live at the start, in MB.
struct PeakMeter {
    std::size_t base = g_live;
    PeakMeter() { g_peak = g_live; }
    double Mb() const { return static_cast<double>(g_peak - base) / (1024.0 * 1024.0); }
};

// Answers every box with Yes/OK: the benchmark files have no errors, so none is asked.
class YesPrompter : public Prompter {
public:
    int messageBox(const MessageRequest& r) override { return r.buttons() == MB_YESNO ? IDYES : IDOK; }
    std::vector<std::string> chooseFiles(const FileRequest&) override { return {}; }
    std::string chooseFolder(const FolderRequest&) override { return {}; }
    int popupMenu(const PopupRequest&) override { return 0; }
    bool openInViewer(const ViewerRequest&) override { return false; }
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }
};

struct Fixture {
    std::string dir, daily, hourly, dailyText, hourlyText;
    Fixture()
    {
        dir = (std::filesystem::temp_directory_path() / ("bench_metedit_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        daily = dir + "/Fifty.met";
        hourly = dir + "/Ten.hmt";
        dailyText = MakeDailyMetText(1951, 50);
        hourlyText = MakeHourlyMetText(1991, 10);
    }
    ~Fixture()
    {
        std::filesystem::remove_all(dir);
    }
};

Fixture& Files()
{
    static Fixture f;
    return f;
}

// ---- the plain program ---------------------------------------------------

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

using benchclock::WriteAll;

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r'))
        ++p;
    return p;
}

using benchclock::PutInt;
using benchclock::PutReal;

// Reads the file once, parses every data line with from_chars, sets the
// first line's first real to `edit`, writes the same layout with to_chars
// (daily: four blanks before the rain, hourly three) in one write.
void PlainRoundTrip(const std::string& in, const std::string& outPath, bool hourly, float edit, bool durable)
{
    const std::string text = ReadAll(in);
    const char* p = text.data();
    const char* end = p + text.size();
    // Header: line 1, "=" lines, record 1, "=" lines; copied as they are.
    auto lineEnd = [&](const char* q) { return static_cast<const char*>(std::memchr(q, '\n', end - q)); };
    const char* q = lineEnd(p) + 1;
    auto comment = [&](const char* from) {
        const char* e = lineEnd(from);
        return e && e - from > 1 && std::memchr(from, '=', e - from) != nullptr;
    };
    while (comment(q))
        q = lineEnd(q) + 1;
    const char* record1 = q;
    q = lineEnd(q) + 1;
    while (q < end && comment(q))
        q = lineEnd(q) + 1;
    const std::string afterRecord1(lineEnd(record1) + 1, q);
    const std::string beforeRecord1(p, record1);

    const int ints = hourly ? 3 : 2;
    std::vector<int> day, year, hour;
    std::vector<float> reals;
    const std::size_t estimate = static_cast<std::size_t>(end - q) / 40;
    day.reserve(estimate);
    year.reserve(estimate);
    reals.reserve(estimate * 8);
    while (q < end) {
        int v[3] = {};
        for (int k = 0; k < ints; ++k) {
            q = SkipBlanks(q, end);
            q = std::from_chars(q, end, v[k]).ptr;
        }
        day.push_back(v[0]);
        year.push_back(v[1]);
        if (hourly)
            hour.push_back(v[2]);
        for (int k = 0; k < 10 - ints; ++k) {
            float f = 0;
            q = SkipBlanks(q, end);
            q = std::from_chars(q, end, f).ptr;
            reals.push_back(f);
        }
        while (q < end && *q != '\n')
            ++q;
        ++q;
    }
    reals[0] = edit;

    std::string out;
    out.reserve(text.size() + 64);
    out += beforeRecord1;
    // Record 1 from the first and last line's dates (as the data gives them:
    // the fixture's files run from 1 January to 31 December).
    out += "    ";
    PutInt(out, year.front());
    out += " 1 1    ";
    PutInt(out, year.back());
    out += " 12 31   ";
    PutInt(out, hourly ? 1 : 0);
    out += "\r\n";
    out += afterRecord1;
    const std::size_t perLine = static_cast<std::size_t>(10 - ints);
    for (std::size_t i = 0; i < day.size(); ++i) {
        out += "   ";
        PutInt(out, day[i]);
        out += "   ";
        PutInt(out, year[i]);
        if (hourly) {
            out += "   ";
            PutInt(out, hour[i]);
        }
        for (std::size_t k = 0; k < perLine; ++k) {
            out += k + 1 == perLine && !hourly ? "    " : "   ";
            PutReal(out, reals[i * perLine + k]);
        }
        out += "\r\n";
    }
    WriteAll(outPath, out, durable);
}

// ---- the editors ---------------------------------------------------------

// The stages of a round: open (read and fill the grid), the user's change,
// verify, save; wall and processor ms of each.
constexpr int kStages = 4;
const char* const kStageNames[kStages] = {"open", "edit", "verify", "save"};

struct StageClock {
    double wall[kStages] = {}, cpu[kStages] = {};
    benchclock::Clock::time_point at = benchclock::Clock::now();
    double cpuAt = benchclock::ProcessCpuSeconds();
    void lap(int stage)
    {
        const auto now = benchclock::Clock::now();
        const double cpuNow = benchclock::ProcessCpuSeconds();
        wall[stage] = std::chrono::duration<double>(now - at).count() * 1000.0;
        cpu[stage] = (cpuNow - cpuAt) * 1000.0;
        at = now;
        cpuAt = cpuNow;
    }
};

template <class Editor>
double EditorRound(const std::string& path, double& heapMb, double& cpuMs, StageClock& stages)
{
    const double cpuStart = benchclock::ProcessCpuSeconds();
    const auto start = benchclock::Clock::now();
    stages = StageClock{};
    const PeakMeter meter;
    Editor dlg(path);
    if (!dlg.InitForTest())
        return -1;
    stages.lap(0);
    // The user's change: the first row's first value.
    const int col = std::is_same_v<Editor, CHrlyMetEdit> ? 3 : 2;
    if (!dlg.Grid()->Core().commitEdit(col, 1, "5"))
        return -1;
    stages.lap(1);
    dlg.OnVerifyData();
    stages.lap(2);
    dlg.OnOK();
    if (dlg.GetResult() != IDOK)
        return -1;
    stages.lap(3);
    heapMb = meter.Mb();
    cpuMs = (benchclock::ProcessCpuSeconds() - cpuStart) * 1000.0;
    return benchclock::SecondsSince(start) * 1000.0;
}

// pandas on the same file: the median of five rounds of read, change and
// write, in ms; a negative figure when python3 or pandas is missing.
double PandasMedianMs(const std::string& in, const std::string& out, bool hourly)
{
    const std::string script =
        "import sys, time, statistics, pandas, numpy\n"
        "src, dst, ints = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
        "t = []\n"
        "for _ in range(5):\n"
        "    s = time.perf_counter()\n"
        "    with open(src, 'rb') as f:\n"
        "        lines = f.read().split(b'\\n')\n"
        "    k = 1\n"
        "    while b'=' in lines[k]: k += 1\n"
        "    k += 1\n"
        "    while b'=' in lines[k]: k += 1\n"
        "    types = {c: numpy.int32 if c < ints else numpy.float32 for c in range(10)}\n"
        "    df = pandas.read_csv(src, sep=r'\\s+', header=None, skiprows=k, dtype=types, engine='c')\n"
        "    df.iat[0, ints] = 5.0\n"
        "    head = b'\\n'.join(lines[:k]).decode('latin-1') + '\\n'\n"
        "    with open(dst, 'w', newline='') as f:\n"
        "        f.write(head)\n"
        "        df.to_csv(f, sep=' ', header=False, index=False, float_format='%g', lineterminator='\\r\\n')\n"
        "    t.append(time.perf_counter() - s)\n"
        "print(statistics.median(t))\n";
    const benchclock::PythonPeer pandas =
        benchclock::RunPythonPeer("pandas", script, {in, out, hourly ? "3" : "2"}, Files().dir);
    return pandas.ran ? pandas.seconds * 1000.0 : -1;
}

template <class Editor>
void EditorBeside(benchmark::State& state, const std::string& path, const std::string& text, bool hourly)
{
    YesPrompter prompter;
    Prompter* previous = SetPrompter(&prompter);
    const std::string plainOut = path + ".plain";
    std::vector<double> editor, plain, heap, plainHeap, editorCpu, plainCpu, threads, unsynced, unsyncedCpu;
    std::vector<double> stageWall[kStages], stageCpu[kStages];
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            nivor::WriteFileAtomic(path, text);
            double heapMb = 0, cpuMs = 0;
            StageClock stages;
            const int threadsBefore = nivor::PoolThreadsMade();
            const double ms = EditorRound<Editor>(path, heapMb, cpuMs, stages);
            if (ms < 0) {
                state.SkipWithError("the editor did not open, verify and save the file");
                break;
            }
            threads.push_back(nivor::PoolThreadsMade() - threadsBefore);
            for (int k = 0; k < kStages; ++k) {
                stageWall[k].push_back(stages.wall[k]);
                stageCpu[k].push_back(stages.cpu[k]);
            }
            editor.push_back(ms);
            editorCpu.push_back(cpuMs);
            heap.push_back(heapMb);
            const PeakMeter meter;
            const double cpuStart = benchclock::ProcessCpuSeconds();
            const auto start = benchclock::Clock::now();
            PlainRoundTrip(path + ".orig", plainOut, hourly, 5.0f, true);
            plain.push_back(benchclock::SecondsSince(start) * 1000.0);
            plainCpu.push_back((benchclock::ProcessCpuSeconds() - cpuStart) * 1000.0);
            plainHeap.push_back(meter.Mb());
            const double unsyncedCpuStart = benchclock::ProcessCpuSeconds();
            const auto unsyncedStart = benchclock::Clock::now();
            PlainRoundTrip(path + ".orig", plainOut + ".unsynced", hourly, 5.0f, false);
            unsynced.push_back(benchclock::SecondsSince(unsyncedStart) * 1000.0);
            unsyncedCpu.push_back((benchclock::ProcessCpuSeconds() - unsyncedCpuStart) * 1000.0);
        }
    }
    SetPrompter(previous);
    const std::string saved = ReadAll(path), reference = ReadAll(plainOut);
    if (saved != reference)
        state.SkipWithError("the editor and the plain program wrote different bytes");
    const double fileMb = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["file_mb"] = fileMb;
    state.counters["editor_ms"] = benchclock::Median(editor);
    state.counters["plain_ms"] = benchclock::Median(plain);
    state.counters["ratio"] = benchclock::Median(editor) / benchclock::Median(plain);
    // The same plain program writing without a sync: the ratio against it
    // follows the disk's wait as much as the code.
    state.counters["plain_unsynced_ms"] = benchclock::Median(unsynced);
    state.counters["ratio_vs_unsynced"] = benchclock::Median(editor) / benchclock::Median(unsynced);
    state.counters["cpu_ratio_vs_unsynced"] = benchclock::Median(editorCpu) / benchclock::Median(unsyncedCpu);
    // Processor time of all the process's threads (the editor reads, fills,
    // checks and writes long files on several): steadier than wall time on
    // a busy machine, though it leaves out the editor's wait for the disk
    // (the save is made durable).
    state.counters["cpu_ratio"] = benchclock::Median(editorCpu) / benchclock::Median(plainCpu);
    state.counters["editor_cpu_ms"] = benchclock::Median(editorCpu);
    state.counters["plain_cpu_ms"] = benchclock::Median(plainCpu);
    for (int k = 0; k < kStages; ++k) {
        state.counters[std::string(kStageNames[k]) + "_ms"] = benchclock::Median(stageWall[k]);
        state.counters[std::string(kStageNames[k]) + "_cpu_ms"] = benchclock::Median(stageCpu[k]);
    }
    // Threads the editor's rounds made: the pool's are made once per
    // process, so after the first round none.
    state.counters["threads_made_per_round"] = benchclock::Median(threads);
    state.counters["editor_mb_per_file_mb"] = benchclock::Median(heap) / fileMb;
    state.counters["plain_mb_per_file_mb"] = benchclock::Median(plainHeap) / fileMb;
    const double pandasMs = PandasMedianMs(path + ".orig", path + ".pandas", hourly);
    if (pandasMs < 0) {
        std::fprintf(stderr, "pandas peer skipped: python3 with pandas is not installed\n");
    } else {
        state.counters["pandas_ms"] = pandasMs;
        state.counters["pandas_over_editor"] = pandasMs / benchclock::Median(editor);
    }
}

void BM_DailyFiftyYears(benchmark::State& state)
{
    nivor::WriteFileAtomic(Files().daily + ".orig", Files().dailyText);
    EditorBeside<CMetEdit>(state, Files().daily, Files().dailyText, false);
}
BENCHMARK(BM_DailyFiftyYears)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HourlyTenYears(benchmark::State& state)
{
    nivor::WriteFileAtomic(Files().hourly + ".orig", Files().hourlyText);
    EditorBeside<CHrlyMetEdit>(state, Files().hourly, Files().hourlyText, true);
}
BENCHMARK(BM_HourlyTenYears)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
