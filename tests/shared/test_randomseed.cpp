/*
 * Checks that seed draws cover exactly 1 to 32767, that equal seeds repeat their sequence while
 * another seed departs from it, and that RandomizeSeed stays in the same range.
 */
#include "shared/randomseed.h"

#include <gtest/gtest.h>

TEST(RandomSeed, DrawsStayIn1To32767AndNeverZero)
{
    // A million draws of a 15-bit generator would hit 0 about thirty times
    // if it were not skipped.
    int low = 32768, high = 0;
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        nivor::SeedGenerator g(seed);
        for (int i = 0; i < 250000; ++i) {
            const int v = g.Next();
            ASSERT_GE(v, 1);
            ASSERT_LE(v, 32767);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // Both trackers start outside the allowed range on the far side, so these equalities hold only
    // if the two end values were really drawn.
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 32767);
}

TEST(RandomSeed, SameSeedSameSequence)
{
    nivor::SeedGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        const int x = a.Next();
        EXPECT_EQ(x, b.Next());
        // Another seed may match on single draws, so one difference in ten is enough. Once it is
        // found, the short circuit stops advancing c.
        differs = differs || x != c.Next();
    }
    EXPECT_TRUE(differs);
    for (int i = 0; i < 100; ++i) {
        const int s = nivor::RandomizeSeed();
        EXPECT_GE(s, 1);
        EXPECT_LE(s, 32767);
    }
}
