// Replays the fuzzing corpus kept under tests/data/runs/corpus through the
// plot-file converters, so every input the fuzzer found interesting is
// checked by the ordinary test build too.

#include "runs/fuzz/plotfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(PlotCorpus, EveryInputConvertsAsReadPlainlyOrIsRefusedWithAReason)
{
    ReplayCorpus("runs/corpus", plotfuzz::CheckPlotConversion);
}
