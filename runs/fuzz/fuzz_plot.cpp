// libFuzzer target of plot-definition files and the plot request; built by
// scripts/fuzz.
#include "runs/fuzz/plotfuzzharness.h"
#include "shared/fuzz/fuzztarget.h"

NIVOR_FUZZ_TARGET("plot", runs_fuzz::CheckPlotInput)
