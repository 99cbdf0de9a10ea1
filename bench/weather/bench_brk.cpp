// Fifty years of storms (6,000 storms, about 140,000 breakpoints): the
// breakpoint editor's writer saving them, and the normaliser smoothing them
// into a new file. Beside each, in the same run and in alternating rounds,
// a plain program formats the same storms with std::to_chars into the same
// bytes and writes them in one write. The medians of the rounds and their
// ratio are printed.
//
//   build/bench/bench_brk

#include "shared/fileio.h"
#include "weather/brkeditrows.h"
#include "weather/brkfile.h"
#include "weather/brknormalize.h"

#include "benchclock.h"
#include "pythonpeer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Rounds run inside one benchmark iteration, so each median is taken over five samples. The pandas
// script below repeats this number as range(5), and the two must be changed together.
constexpr int kRounds = 5;

// The seed is fixed, so each run gets the same storms. Days 3 to 360 in steps of 3 give 120 storms
// a year, or 6,000 over 50 years, and 4 to 43 pairs a storm average 23.5, about 141,000 in all.
std::vector<BrkPointStorms> FiftyYears()
{
    std::vector<BrkPointStorms> storms;
    unsigned seed = 12345;
    // Unsigned arithmetic wraps, so the overflow is well defined. The shift drops the low bits,
    // which repeat with short periods in this kind of generator. Adding or reordering a call
    // changes all later storms.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int year = 1951; year <= 2000; ++year) {
        for (int day = 3; day <= 360; day += 3) {
            const int pairs = 4 + static_cast<int>(next(40));
            std::vector<float> p;
            float depth = 0;
            int minute = 300 + static_cast<int>(next(600));
            // Each pair is stored before the steps are added, so a storm starts at depth 0 and
            // both depth and minute strictly rise: by 0.001 to 0.080 and by 2 to 31.
            for (int k = 0; k < pairs; ++k) {
                p.push_back(depth);
                p.push_back(static_cast<float>(minute));
                depth += static_cast<float>(1 + next(80)) / 1000.0f;
                minute += 2 + static_cast<int>(next(30));
            }
            // The last pair's depth, second from the end because the minute follows it. It is read
            // before the vector is moved from on the next line.
            const float total = p[p.size() - 2];
            storms.emplace_back(year, day, pairs, 0, total, std::move(p));
        }
    }
    return storms;
}

// The process number in the folder name keeps two simultaneous runs apart. The destructor removes
// the folder with everything the benchmarks wrote into it.
struct Fixture {
    std::string dir;
    std::vector<BrkPointStorms> storms = FiftyYears();
    Fixture()
    {
        dir = (std::filesystem::temp_directory_path() / ("bench_brk_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

// Built on the first call and shared by the benchmarks. They first call it outside their timed
// parts, so making the storms is not measured.
Fixture& Files()
{
    static Fixture f;
    return f;
}

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    nivor::ReadFileBytes(path, bytes);
    return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// ---- the plain program: right-aligned fields by std::to_chars -------------

void Put(std::string& out, int width, const char* begin, const char* end)
{
    const int n = static_cast<int>(end - begin);
    // Pads on the left only: "1951" in a field of 9 gets five spaces. Text wider than the field is
    // written whole, as printf does.
    if (n < width)
        out.append(static_cast<std::size_t>(width - n), ' ');
    out.append(begin, end);
}

void PutInt(std::string& out, int width, int v)
{
    // The longest 32-bit int, -2147483648, takes 11 characters. std::to_chars adds no terminating
    // null, so the returned pointer marks the end.
    char buf[16];
    Put(out, width, buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void PutFixed3(std::string& out, int width, float v)
{
    // The largest float has 39 digits before the point, so with sign, point and three decimals it
    // still fits.
    char buf[64];
    Put(out, width, buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3).ptr);
}

// The header block as given, then each storm: the editor's layout (fields
// of 9, five pairs a line) or the normaliser's ("%8d " fields, "%10.3f"
// depth, "%8.3f %8d" pairs).
std::string PlainText(const std::vector<std::string>& header, const std::vector<BrkPointStorms>& storms,
                      bool normalizer)
{
    std::string out;
    out.reserve(storms.size() * 48 + 4096);
    for (const std::string& line : header) {
        out += line;
        out += "\r\n";
    }
    for (const BrkPointStorms& s : storms) {
        const int count = static_cast<int>(s.pairs.size() / 2);
        for (int v : {s.year, s.day, count, s.midnightFlag}) {
            // Both layouts spend nine characters on each number here: a field of 9, or a field of
            // 8 and a space.
            PutInt(out, normalizer ? 8 : 9, v);
            if (normalizer)
                out += ' ';
        }
        PutFixed3(out, normalizer ? 10 : 9, s.totalDepth);
        out += "\r\n";
        for (int j = 0; j < count; ++j) {
            // The break comes before pairs 5, 10 and so on, not after each fifth, so a storm of
            // ten pairs ends with one line ending and no blank line.
            if (j > 0 && j % 5 == 0)
                out += "\r\n";
            PutFixed3(out, normalizer ? 8 : 9, s.pairs[2 * j]);
            out += ' ';
            PutInt(out, normalizer ? 8 : 9, static_cast<int>(s.pairs[2 * j + 1]));
        }
        out += "\r\n";
    }
    return out;
}

// Both callables overwrite their own file each round, and the times are kept in milliseconds. The
// first returns whether it succeeded, and a failure ends the benchmark.
template <class Workbench, class Plain>
void Beside(benchmark::State& state, const std::string& workbenchPath, const std::string& plainPath,
            Workbench workbench, Plain plain)
{
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            auto start = benchclock::Clock::now();
            if (!workbench()) {
                state.SkipWithError("the workbench did not write its file");
                return;
            }
            ours.push_back(benchclock::SecondsSince(start) * 1000.0);
            // The clock is restarted here so that storing the first time does not count against
            // the plain program.
            start = benchclock::Clock::now();
            plain();
            theirs.push_back(benchclock::SecondsSince(start) * 1000.0);
        }
    }
    // The ratio means something only if both sides produced the same output, so the last round's
    // files are compared, outside the timed rounds.
    if (ReadAll(workbenchPath) != ReadAll(plainPath))
        state.SkipWithError("the workbench and the plain program wrote different bytes");
    state.counters["storms"] = static_cast<double>(Files().storms.size());
    state.counters["workbench_ms"] = benchclock::Median(ours);
    state.counters["plain_ms"] = benchclock::Median(theirs);
    state.counters["ratio"] = benchclock::Median(ours) / benchclock::Median(theirs);
}

void BM_EditorWriter(benchmark::State& state)
{
    const std::string path = Files().dir + "/Fifty.brk", plainPath = path + ".plain";
    const std::vector<BrkPointStorms>& storms = Files().storms;
    // Both sides build their text inside the timed call, header included, so formatting and
    // writing are measured together.
    Beside(
        state, path, plainPath,
        [&] { return nivor::WriteFileAtomic(path, BuildEditedBrkText(nullptr, storms)).ok; },
        [&] { WriteAll(plainPath, PlainText(BrkHeaderLines(BrkLayout::Editor), storms, false)); });
}
// One iteration is enough, as the rounds are repeated inside it.
BENCHMARK(BM_EditorWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

// pandas writing the same numbers: the storms' pairs as one table of year,
// day, depth ("%.3f") and minute, handed over before the clock starts; the
// median of five writes against the median of five saves by the editor's
// writer.
void BM_EditorWriterVsPandas(benchmark::State& state)
{
    const std::string path = Files().dir + "/Pandas.brk", table = Files().dir + "/pairs.csv";
    const std::vector<BrkPointStorms>& storms = Files().storms;
    std::string csv;
    // std::to_string writes six decimals; the rounding to three is left to pandas, within its
    // timed write.
    for (const BrkPointStorms& s : storms)
        for (std::size_t j = 0; j + 1 < s.pairs.size(); j += 2)
            csv += std::to_string(s.year) + "," + std::to_string(s.day) + "," + std::to_string(s.pairs[j]) + "," +
                   std::to_string(static_cast<int>(s.pairs[j + 1])) + "\n";
    WriteAll(table, csv);
    // Reading the table happens before the timed loop, so only to_csv is measured. The script
    // prints its median in seconds.
    const std::string script = "import sys, time, statistics, pandas as pd\n"
                               "df = pd.read_csv(sys.argv[1], header=None)\n"
                               "t = []\n"
                               "for _ in range(5):\n"
                               "    s = time.perf_counter()\n"
                               "    df.to_csv(sys.argv[2], sep=' ', header=False, index=False, float_format='%.3f')\n"
                               "    t.append(time.perf_counter() - s)\n"
                               "print(statistics.median(t))\n";
    for (auto _ : state) {
        // Seconds here, unlike in Beside, to match what the script reports; the counters convert
        // to milliseconds.
        std::vector<double> ours;
        for (int round = 0; round < kRounds; ++round) {
            const auto start = benchclock::Clock::now();
            if (!nivor::WriteFileAtomic(path, BuildEditedBrkText(nullptr, storms)).ok) {
                state.SkipWithError("the workbench did not write its file");
                return;
            }
            ours.push_back(benchclock::SecondsSince(start));
        }
        const benchclock::PythonPeer pandas =
            benchclock::RunPythonPeer("pandas", script, {table, Files().dir + "/pandas.txt"}, Files().dir);
        // When pandas did not run, the benchmark is skipped with the reason given, and no counters
        // are set.
        if (!pandas.ran) {
            state.SkipWithError(pandas.why.c_str());
            return;
        }
        state.counters["workbench_ms"] = benchclock::Median(ours) * 1e3;
        state.counters["pandas_ms"] = pandas.seconds * 1e3;
        state.counters["ratio"] = benchclock::Median(ours) / pandas.seconds;
    }
}
BENCHMARK(BM_EditorWriterVsPandas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Normalisation(benchmark::State& state)
{
    const std::string path = Files().dir + "/Fifty_Norm.BRK", plainPath = path + ".plain";
    // The plain program writes the normaliser's storms, taken from one run
    // before the rounds.
    BrkPointNormalize once;
    once.NormalizeBrkFile(path, Files().storms);
    std::vector<BrkPointStorms> kept;
    // This threshold has to select the same storms as the normaliser writes, or the byte
    // comparison in Beside fails.
    for (const BrkPointStorms& s : once.Storms())
        if (s.totalDepth > 0.01f)
            kept.push_back(s);
    Beside(
        state, path, plainPath,
        [&] {
            // A new object each round, so nothing carries over from the previous one. The
            // smoothing is timed on this side only; the plain program gets storms already
            // smoothed.
            BrkPointNormalize n;
            return n.NormalizeBrkFile(path, Files().storms);
        },
        [&] { WriteAll(plainPath, PlainText(BrkHeaderLines(BrkLayout::Normalizer), kept, true)); });
}
BENCHMARK(BM_Normalisation)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Defines main, so it stands outside the unnamed namespace.
BENCHMARK_MAIN();
