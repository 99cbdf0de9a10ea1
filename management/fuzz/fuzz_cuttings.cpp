// libFuzzer target for the readers of "FORGMOW.DAT" and "yearco2.dat", the
// cutting and CO2 dialogs' and the engine stand-in's; built by
// scripts/fuzz cuttings with clang and -fsanitize=fuzzer,address,undefined,
// outside the main build.

#include "management/fuzz/managementfuzzharness.h"
#include "standins/engine/fuzz/sidefilesfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem = managementfuzz::CheckManagementReaders(data, size);
    if (problem.empty())
        problem = sidefilesfuzz::CheckSideFileReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "cutting and CO2 readers: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
