// libFuzzer target of the readers of the journals a crash leaves; built by
// scripts/fuzz.
#include "shared/fuzz/fuzztarget.h"
#include "shared/fuzz/stepjournalfuzzharness.h"

NIVOR_FUZZ_TARGET("stepjournals", nivor::fuzz::CheckStepJournals)
