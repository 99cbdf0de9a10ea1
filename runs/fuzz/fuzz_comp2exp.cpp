// libFuzzer target for the readers of the engine's comparison file and the
// plot files built from it; built by scripts/fuzz comp2exp with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "runs/fuzz/comp2expfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = runs_fuzz::CheckComp2ExpInput(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "comparison file: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
