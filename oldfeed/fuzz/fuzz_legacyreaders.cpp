// libFuzzer target for the legacy readers; built by scripts/fuzz-oldfeed
// with clang and -fsanitize=fuzzer,address,undefined, outside the main build.

#include "oldfeed/fuzz/legacyfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = oldfeed::CheckLegacyReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "legacy readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
