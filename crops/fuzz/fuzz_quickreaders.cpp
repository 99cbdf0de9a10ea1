// libFuzzer target for the quick crop readers; built by
// scripts/fuzz quickcrops with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "crops/fuzz/quickfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = crops::CheckQuickReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "quick crop readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
