// libFuzzer target for the readers of measured weather; built by
// scripts/fuzz measured with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "weather/fuzz/measuredfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = weatherfuzz::CheckMeasuredReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "measured weather readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
