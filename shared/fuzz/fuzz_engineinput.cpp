// libFuzzer target of the engine-input writer over changed store images;
// built by scripts/fuzz.
#include "shared/fuzz/engineinputfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("engine input", nivor::fuzz::CheckEngineInputWriter)
