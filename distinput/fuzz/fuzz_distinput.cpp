// libFuzzer target of the distributed-input readers; built by scripts/fuzz.
#include "distinput/fuzz/distinputfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("distinput", nivor::fuzz::CheckDistInputInput)
