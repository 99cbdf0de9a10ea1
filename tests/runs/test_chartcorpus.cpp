// The charts target's fuzzing corpus, replayed.

#include "runs/fuzz/chartfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(PlotCorpus, EveryPlotFileAndRequestIsChartedOrRefused)
{
    ReplayCorpus("runs/fuzz-charts", runs_fuzz::CheckPlotInput);
}
