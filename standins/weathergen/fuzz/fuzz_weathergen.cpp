// libFuzzer target for the stand-in weather generator's readers and its
// weather; built by scripts/fuzz (target "weathergen") with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "standins/weathergen/fuzz/genfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = weathergenfuzz::CheckGeneratorReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "weather generator readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
