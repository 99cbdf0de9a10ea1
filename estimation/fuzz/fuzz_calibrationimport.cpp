// libFuzzer target for a calibration's Import (its control, derivation,
// template and model input files); built by scripts/fuzz calibrationimport
// with clang and -fsanitize=fuzzer,address,undefined, outside the main build.

#include "estimation/fuzz/calibrationimportfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = estimation::CheckCalibrationImport(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "calibration import: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
