// libFuzzer target for the stand-in engine's crop file readers; built by
// scripts/fuzz enginecrops with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "standins/engine/fuzz/enginecropsfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = nivor::standin::CheckEngineCropReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "engine crop readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
