/*
 * Feeds each regular file of a test data folder, byte for byte, to a check and fails on any answer
 * but an empty one.
 */
#include "corpusreplay.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void ReplayCorpus(const std::string& relative, const CorpusCheck& check)
{
    const fs::path corpus = TestDataPath(relative);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        EXPECT_EQ(check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "") << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}
