// Replays the fuzzing corpus kept under tests/data/crops/dssat-corpus
// through the DSSAT cultivar and control file readers.

#include "crops/fuzz/dssatfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(DssatCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("crops/dssat-corpus", crops::CheckDssatReaders);
}
