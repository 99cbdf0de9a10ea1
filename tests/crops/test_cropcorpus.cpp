// Replays the fuzzing corpus kept under tests/data/crops/corpus through the
// crop file readers, so every input the fuzzer found interesting is checked
// by the ordinary test build too.

#include "crops/fuzz/cropfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(CropCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("crops/corpus", crops::CheckCropReaders);
}
