/*
 * Resolves the name through TestDataPath, then either overwrites that file or reads it whole and
 * expects an exact match.
 */
#include "goldenfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

void ExpectGoldenFile(const std::string& text, const std::string& relative)
{
    const std::string path = TestDataPath(relative);
    // Any value selects rewriting, even 0 or an empty one.
    if (std::getenv("NIVOR_UPDATE_GOLDEN")) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        EXPECT_TRUE(out.good()) << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str()) << path;
}
