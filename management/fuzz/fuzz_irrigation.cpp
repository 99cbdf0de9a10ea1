// libFuzzer target for the irrigation grid files as the Irrigation page and
// the limits page read them; built by scripts/fuzz irrigation with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "management/fuzz/irrigationfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = management::CheckIrrigationGrids(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "irrigation grids: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
