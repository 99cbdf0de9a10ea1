// Replays the fuzzing corpus of the calibration writers' readers through the same check.

#include "estimation/fuzz/estimationfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(EstimationCorpus, EveryInputIsWrittenConsistentlyOrRefusedWithItsFile)
{
    ReplayCorpus("estimation/corpus", estimation::CheckEstimationInput);
}
