// libFuzzer target for "QVCustomDistribution.dat" as the layer-entry dialog
// reads and rewrites it; built by scripts/fuzz custdist with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "distinput/fuzz/custdistfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = distinput::CheckCustomDistribution(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "custom distribution: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
