// The legacy readers' fuzzing corpus, replayed.

#include "oldfeed/fuzz/legacyfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(LegacyCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("oldfeed/corpus", oldfeed::CheckLegacyReaders);
}
