// Replays the fuzzing corpus of the pool readers, so every input the fuzzer
// found interesting is checked by the ordinary test build too.

#include "input/fuzz/poolfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(PoolCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("poolinit-readers/corpus", poolfuzz::CheckPoolReaders);
}
