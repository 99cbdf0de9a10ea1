// Replays the fuzzing corpus kept under tests/data/weather/corpus through
// the weather file readers, so every input the fuzzer found interesting is
// checked by the ordinary test build too.

#include "weather/fuzz/brkfuzzharness.h"
#include "weather/fuzz/measuredfuzzharness.h"
#include "weather/fuzz/metfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(MetCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("weather/corpus", weatherfuzz::CheckMetReaders);
}

TEST(BrkCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("weather/brkcorpus", weatherfuzz::CheckBrkReader);
}

TEST(MeasuredCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("weather/measuredcorpus", weatherfuzz::CheckMeasuredReaders);
}
