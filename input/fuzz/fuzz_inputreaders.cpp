// libFuzzer target for the erosion and canopy file readers; built by
// scripts/fuzz input with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "input/fuzz/inputfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = inputfuzz::CheckInputReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "input readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
