// libFuzzer target for the DSSAT cultivar and control file readers; built by
// scripts/fuzz dssat with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "crops/fuzz/dssatfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = crops::CheckDssatReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "DSSAT readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
