// The strict "expdata.dat" reader (ReadExpData, the file read from disk) on
// a file of 100,000 and 400,000 measurement rows (a file as the workbench
// writes it, its soil-water section grown), against a plain program that
// reads the same file once and every word of every line with
// std::from_chars, and awk summing every field. Alternating rounds, medians
// of wall and all-thread processor time.
//
//   build/bench/bench_expdata

#include "bench/awkpeer.h"
#include "bench/benchclock.h"
#include "bench/plainread.h"
#include "observed/expdatafile.h"
#include "shared/fileio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string GrownFile(int count)
{
    std::string text;
    nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/tests/data/observed/golden/slowresidue.dat", text);
    const std::string row = "  5   6   2001   10.0        0.30      0 \r\n";
    const std::size_t at = text.find(row);
    if (at == std::string::npos)
        return {};
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += row;
    return text.replace(at, row.size(), rows);
}

void BM_ExpDataReaderVsFromChars(benchmark::State& state)
{
    const std::string text = GrownFile(100000 * int(state.range(0)));
    if (text.empty()) {
        state.SkipWithError("the golden file is missing");
        return;
    }
    const std::string dir = (std::filesystem::temp_directory_path() / "nivor_bench_expdata").string();
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/expdata.dat";
    nivor::WriteFileAtomic(path, text);
    benchclock::AlternateRounds(
        state,
        [&] {
            observed::ExpData data;
            if (!observed::ReadExpData(path, data).ok) {
                state.SkipWithError("the reader refused the file");
                return false;
            }
            benchmark::DoNotOptimize(data.sections.size());
            return true;
        },
        [&] {
            std::string bytes;
            nivor::ReadFileBytes(path, bytes);
            benchmark::DoNotOptimize(benchclock::PlainSumNumbers(bytes));
            return true;
        });
    state.counters["file_MB"] = double(text.size()) / 1e6;
    if (const double seconds = benchclock::AwkSumSeconds(dir, "expdata.dat", 5); seconds > 0) {
        state.counters["awk_ms"] = seconds * 1e3;
        state.counters["awk_over_workbench"] = seconds * 1e3 / state.counters["workbench_ms"];
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExpDataReaderVsFromChars)->Arg(1)->Arg(4)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
