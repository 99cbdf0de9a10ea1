// libFuzzer target for the crop file readers; built by scripts/fuzz crops
// with clang and -fsanitize=fuzzer,address,undefined, outside the main build.

#include "crops/fuzz/cropfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = crops::CheckCropReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "crop readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
