// libFuzzer target of the project calibration's readers; built by scripts/fuzz.
#include "estimation/fuzz/projectpestfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("projectpest", nivor::fuzz::CheckProjectPestInput)
