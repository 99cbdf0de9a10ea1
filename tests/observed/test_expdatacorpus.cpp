// Replays the fuzzing corpus kept under tests/data/observed/corpus through
// the readers of "expdata.dat", so every input the fuzzer found interesting
// is checked by the ordinary test build too.

#include "observed/fuzz/expdatafuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(ExpDataCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("observed/corpus", observed::CheckExpDataReaders);
}
