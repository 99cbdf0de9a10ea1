// libFuzzer target of the checked conversions and the calendar functions;
// built by scripts/fuzz.
#include "shared/fuzz/conversionsfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("conversions", nivor::fuzz::CheckConversions)
