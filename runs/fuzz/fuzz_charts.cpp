// libFuzzer target of plot-definition files and the plot request; built by
// scripts/fuzz.
#include "runs/fuzz/chartfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("charts", runs_fuzz::CheckPlotInput)
