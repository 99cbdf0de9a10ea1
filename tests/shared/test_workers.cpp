/*
 * Checks how many workers a share setting yields, and how a range of items is cut into chunks and
 * run. The chunk tests let each chunk write only to its own items or its own slot and read the
 * results once the call is over. They therefore rely on the call not returning before its chunks
 * are finished.
 */
#include "shared/workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

TEST(Workers, ShareOfTheProcessors)
{
    struct Case {
        int share, processors, expected;
    };
    // Share 2 takes all processors, 1 three quarters and 0 half, rounded down but never below 1: 6
    // * 3 / 4 gives 4 and 7 / 2 gives 3. Shares outside the range, such as 5 and -1, count as 0.
    const Case cases[] = {
        {2, 8, 8}, {1, 8, 6}, {0, 8, 4}, {5, 8, 4}, {-1, 8, 4},
        {1, 2, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {1, 6, 4}, {0, 7, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nivor::WorkerCount(c.share, c.processors), c.expected) << c.share << " of " << c.processors;
    EXPECT_GE(nivor::LogicalProcessors(), 1);
    EXPECT_EQ(nivor::WorkerCount(2), nivor::LogicalProcessors());
}

TEST(Workers, ChunksCoverEveryItemOnceAndPassFailuresOn)
{
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(4096),
                                    std::size_t(100003)}) {
        std::vector<int> visits(count, 0);
        nivor::ForEachChunk(count, 1000, [&](std::size_t b, std::size_t e) {
            ASSERT_LE(b, e);
            for (std::size_t i = b; i < e; ++i)
                ++visits[i];
        });
        EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), static_cast<long>(count)) << count;
    }
    // Numbered chunks lie in item order, each of at least the grain (a
    // count below it makes one chunk).
    for (const std::size_t count : {std::size_t(1), std::size_t(999), std::size_t(5000), std::size_t(100003)}) {
        // The numbers handed out must be exactly those below ChunkCount: a slot never written
        // would stay {0, 0} and fail the size check below.
        std::vector<std::pair<std::size_t, std::size_t>> bounds(nivor::ChunkCount(count, 1000));
        nivor::ForEachNumberedChunk(count, 1000, [&](std::size_t k, std::size_t b, std::size_t e) {
            bounds[k] = {b, e};
        });
        ASSERT_FALSE(bounds.empty());
        EXPECT_EQ(bounds.front().first, 0u);
        EXPECT_EQ(bounds.back().second, count);
        for (std::size_t k = 0; k < bounds.size(); ++k) {
            if (k > 0) {
                EXPECT_EQ(bounds[k].first, bounds[k - 1].second);
            }
            EXPECT_GE(bounds[k].second - bounds[k].first, std::min<std::size_t>(count, 1000)) << count;
        }
    }
    EXPECT_EQ(nivor::ChunkCount(0, 1000), 0u);

    // A failing chunk's exception reaches the caller once the others are done.
    std::vector<int> done(50000, 0);
    EXPECT_THROW(nivor::ForEachChunk(done.size(), 10,
                                     [&](std::size_t b, std::size_t e) {
                                         for (std::size_t i = b; i < e; ++i)
                                             done[i] = 1;
                                         // Only the chunk ending at 50000 throws, and it marks its
                                         // items first, so 50000 marks are expected although the
                                         // call throws.
                                         if (e == done.size())
                                             throw std::runtime_error("last chunk");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 50000);
}
