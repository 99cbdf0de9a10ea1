// libFuzzer target for the breakpoint file reader and the storm normaliser;
// built by scripts/fuzz breakpoint with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "weather/fuzz/brkfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = weatherfuzz::CheckBrkReader(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "breakpoint reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
