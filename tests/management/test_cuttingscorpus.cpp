// Replays the fuzzing corpus of the cutting and CO2 file readers, so every
// input the fuzzer kept is checked again by the normal tests.

#include "management/fuzz/managementfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(CuttingsCorpus, EveryInputIsReadOrRefusedWithFileAndLineAndWrittenBackAlike)
{
    ReplayCorpus("management/fuzz-cuttings", managementfuzz::CheckManagementReaders);
}
