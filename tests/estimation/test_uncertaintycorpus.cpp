/*
 * Replays the kept uncertainty corpus through CheckUncertaintyInput as one GoogleTest case.
 */
#include "estimation/fuzz/uncertaintyfuzzharness.h"
#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(UncertaintyCorpus, KeptFuzzInputsPassTheirCheck)
{
    ReplayCorpus("estimation/uncertainty-corpus", nivor::fuzz::CheckUncertaintyInput);
}
