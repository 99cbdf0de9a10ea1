// libFuzzer target for the readers of the project export and the parameter
// sets; built by scripts/fuzz export with clang and sanitizers, outside the
// main build.

#include "export/fuzz/exportfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = nivor::CheckExportReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "export readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
