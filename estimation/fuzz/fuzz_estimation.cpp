// libFuzzer target for the readers of the calibration writers; built by scripts/fuzz with
// clang and -fsanitize=fuzzer,address,undefined, outside the main build.

#include "estimation/fuzz/estimationfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("estimation", estimation::CheckEstimationInput)
