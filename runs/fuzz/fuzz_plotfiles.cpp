// libFuzzer target for the plot-file converters; built by
// scripts/fuzz plotfiles with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "runs/fuzz/plotfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = plotfuzz::CheckPlotConversion(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "plot converters: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
