// libFuzzer target for the "HERMES.dat" reader and writer; built by
// scripts/fuzz hermes with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "crops/fuzz/hermesfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = crops::CheckHermesFile(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "HERMES.dat reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
