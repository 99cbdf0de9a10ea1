// libFuzzer target for the pesticide database "pest.dat" and the slot
// operations of the pesticide page; built by scripts/fuzz pestdat with
// clang and -fsanitize=fuzzer,address,undefined, outside the main build.

#include "management/fuzz/pestdatfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = management::CheckPestDatReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "pest.dat readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
