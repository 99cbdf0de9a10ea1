// Replays the fuzzing corpus kept under tests/data/oldfeed/corpus through
// the legacy readers, so every input the fuzzer found interesting is checked
// by the ordinary test build too.

#include "oldfeed/fuzz/legacyfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(LegacyCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("oldfeed/corpus", oldfeed::CheckLegacyReaders);
}
