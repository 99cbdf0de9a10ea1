// libFuzzer target for the readers of the equilibrated and previous-run
// pools; built by scripts/fuzz poolreaders with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "input/fuzz/poolfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = poolfuzz::CheckPoolReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "pool readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
