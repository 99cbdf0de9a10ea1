// libFuzzer target for the readers of "expdata.dat"; built by
// scripts/fuzz observed with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "observed/fuzz/expdatafuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = observed::CheckExpDataReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "expdata readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
