// libFuzzer target of the fit-table reader; built by scripts/fuzz.
#include "distinput/fuzz/fittablefuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("fittable", nivor::fuzz::CheckFitTableInput)
