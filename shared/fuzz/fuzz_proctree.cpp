// libFuzzer target of the process-tree walk's readers of /proc; built by
// scripts/fuzz.
#include "shared/fuzz/fuzztarget.h"
#include "shared/fuzz/proctreefuzzharness.h"

NIVOR_FUZZ_TARGET("proctree", nivor::fuzz::CheckProcessTreeReaders)
