// Replays the fuzzing corpus kept under tests/data/runs/corpus through the
// plot-file converters, so every input the fuzzer found interesting is
// checked by the ordinary test build too.

#include "runs/fuzz/plotfuzzharness.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(PlotCorpus, EveryInputConvertsAsReadPlainlyOrIsRefusedWithAReason)
{
    const fs::path corpus = TestDataPath("runs/corpus");
    ASSERT_TRUE(fs::is_directory(corpus));
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        EXPECT_EQ(plotfuzz::CheckPlotConversion(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
            << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}
