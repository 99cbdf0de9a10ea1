// libFuzzer target of the project and scenario files and the folder scan;
// built by scripts/fuzz.
#include "app/fuzz/scenariofilesfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("scenario files", nivor::fuzz::CheckScenarioFiles)
