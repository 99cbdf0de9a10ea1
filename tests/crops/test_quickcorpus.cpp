// Replays the fuzzing corpus kept under tests/data/crops/quick-corpus
// through the quick crop readers.

#include "crops/fuzz/quickfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(QuickCropCorpus, EveryInputReadsOrIsRefusedWithFileAndLineAndWritesBackTheSame)
{
    ReplayCorpus("crops/quick-corpus", crops::CheckQuickReaders);
}
