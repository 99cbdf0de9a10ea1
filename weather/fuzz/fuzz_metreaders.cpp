// libFuzzer target for the weather file readers; built by
// scripts/fuzz weather with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "weather/fuzz/metfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = weatherfuzz::CheckMetReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "weather readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
