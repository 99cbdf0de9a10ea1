// libFuzzer target for the analysis-file readers (summaries, analysis tools,
// case statistics); built by scripts/fuzz anafiles with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "runs/fuzz/anafilefuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = runs_fuzz::CheckAnaInput(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "analysis files: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
