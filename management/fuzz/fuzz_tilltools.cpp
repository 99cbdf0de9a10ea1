// libFuzzer target for the tillage implement file and the typed dates of
// the management grids; built by scripts/fuzz tilltools with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "management/fuzz/tilltoolsfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = management::CheckTillToolsReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "tillage readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
