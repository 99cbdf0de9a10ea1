// libFuzzer target for the Cultivar page's cultivar-file reader; built by
// scripts/fuzz cultivar with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "estimation/fuzz/cultivarfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = estimation::CheckCultivarReader(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "cultivar reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
