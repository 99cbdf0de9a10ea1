// libFuzzer target for the crop selection's list loaders; built by
// scripts/fuzz croplists with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "crops/fuzz/croplistsfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = crops::CheckCropListLoaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "crop list loaders: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
