// The plot target's fuzzing corpus, replayed.

#include "runs/fuzz/plotfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(PlotCorpus, EveryPlotFileAndRequestIsChartedOrRefused)
{
    ReplayCorpus("runs/fuzz-plot", runs_fuzz::CheckPlotInput);
}
