// Replays the fuzzing corpus kept under tests/data/weather/corpus through
// the weather file readers, so every input the fuzzer found interesting is
// checked by the ordinary test build too.

#include "weather/fuzz/metfuzzharness.h"

#include "shared/fileio.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(MetCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    const fs::path corpus = TestDataPath("weather/corpus");
    ASSERT_TRUE(fs::is_directory(corpus));
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        std::string bytes;
        ASSERT_TRUE(nivor::ReadFileBytes(entry.path().string(), bytes).ok);
        EXPECT_EQ(weatherfuzz::CheckMetReaders(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
            << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}
