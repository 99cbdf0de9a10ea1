// Replays the fuzzing corpus kept under tests/data/crops/hermes-corpus
// through the "HERMES.dat" reader and writer.

#include "crops/fuzz/hermesfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(HermesCorpus, EveryInputReadsOrIsRefusedWithFileAndLineAndReadsBackTheSame)
{
    ReplayCorpus("crops/hermes-corpus", crops::CheckHermesFile);
}
