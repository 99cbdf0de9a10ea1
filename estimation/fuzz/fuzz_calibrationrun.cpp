// libFuzzer target for what a calibration's folder reads of the scenario:
// the control file's model inputs and the run-file list it re-points;
// built by scripts/fuzz calibrationrun with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "estimation/fuzz/calibrationrunfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = estimation::CheckCalibrationRunReaders(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "calibration run: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
