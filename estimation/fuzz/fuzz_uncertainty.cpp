// libFuzzer target of the uncertainty readers; built by scripts/fuzz.
#include "estimation/fuzz/uncertaintyfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("uncertainty", nivor::fuzz::CheckUncertaintyInput)
