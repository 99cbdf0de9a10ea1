// The strict "expdata.dat" reader on a file of 100,000 measurement rows (a
// file as the workbench writes it, its soil-water section grown), against a
// plain program that splits the same text into lines and reads every word
// of every line with std::from_chars. Alternating rounds, medians printed.
//
//   build/bench/bench_expdata

#include "bench/benchclock.h"
#include "observed/expdatafile.h"
#include "shared/fileio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;

std::string GrownFile()
{
    std::string text;
    nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/tests/data/observed/golden/slowresidue.dat", text);
    const std::string row = "  5   6   2001   10.0        0.30      0 \r\n";
    const std::size_t at = text.find(row);
    if (at == std::string::npos)
        return {};
    std::string rows;
    for (int i = 0; i < kRows; ++i)
        rows += row;
    return text.replace(at, row.size(), rows);
}

std::size_t Reference(const std::string& text)
{
    std::size_t numbers = 0;
    for (const std::string& line : nivor::SplitLines(text)) {
        const char* p = line.data();
        const char* end = p + line.size();
        while (p < end) {
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            if (p >= end)
                break;
            double v = 0;
            const auto r = std::from_chars(p, end, v);
            if (r.ec != std::errc()) {
                while (p < end && *p != ' ' && *p != '\t')
                    ++p;
                continue;
            }
            ++numbers;
            p = r.ptr;
        }
    }
    return numbers;
}

void BM_ExpDataReaderVsFromChars(benchmark::State& state)
{
    const std::string text = GrownFile();
    if (text.empty()) {
        state.SkipWithError("the golden file is missing");
        return;
    }
    benchclock::AlternateRounds(
        state,
        [&] {
            observed::ExpData data;
            if (!observed::ParseExpData(text, "expdata.dat", data).ok) {
                state.SkipWithError("the reader refused the file");
                return false;
            }
            benchmark::DoNotOptimize(data.sections.size());
            return true;
        },
        [&] {
            benchmark::DoNotOptimize(Reference(text));
            return true;
        });
}
BENCHMARK(BM_ExpDataReaderVsFromChars)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
