// libFuzzer target of "POOLINIT.DAT" through the reader and the model;
// built by scripts/fuzz.
#include "poolinit/fuzz/poolinitfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("poolinit", poolinit::CheckPoolInitInput)
