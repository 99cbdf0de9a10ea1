// Replays the fuzzing corpus of "QVCustomDistribution.dat" through the same check.

#include "distinput/fuzz/custdistfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(CustomDistributionCorpus, EveryInputReadsAndRewritesConsistently)
{
    ReplayCorpus("distinput/fuzz-custdist", distinput::CheckCustomDistribution);
}
