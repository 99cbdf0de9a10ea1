#include "shared/workers.h"

#include <gtest/gtest.h>

TEST(Workers, ShareOfTheProcessors)
{
    struct Case {
        int share, processors, expected;
    };
    const Case cases[] = {
        {2, 8, 8}, {1, 8, 6}, {0, 8, 4}, {5, 8, 4}, {-1, 8, 4},
        {1, 2, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {1, 6, 4}, {0, 7, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nivor::WorkerCount(c.share, c.processors), c.expected) << c.share << " of " << c.processors;
    EXPECT_GE(nivor::LogicalProcessors(), 1);
    EXPECT_EQ(nivor::WorkerCount(2), nivor::LogicalProcessors());
}
