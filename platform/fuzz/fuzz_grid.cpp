// libFuzzer target of the grid file reader, pasted text and typed dates;
// built by scripts/fuzz.
#include "platform/fuzz/gridfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("grid", platform::CheckGridInput)
