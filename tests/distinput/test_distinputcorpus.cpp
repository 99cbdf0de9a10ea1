/*
 * Replays the kept fuzz inputs through the check of the fuzz harness.
 */
#include "corpusreplay.h"
#include "distinput/fuzz/distinputfuzzharness.h"

#include <gtest/gtest.h>

TEST(DistInputCorpus, KeptFuzzInputsPassTheirCheck)
{
    ReplayCorpus("distinput/fuzz-corpus", nivor::fuzz::CheckDistInputInput);
}
