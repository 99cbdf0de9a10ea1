#include "shared/casepool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace nivor;

// Cases that end out of order (the later ones first) come back in case
// order, the same for any number of workers; worker numbers stay in range.
TEST(CasePool, OutcomesStandInCaseOrderForAnyNumberOfWorkers)
{
    for (const int workers : {1, 2, 4, 6}) {
        std::mutex m;
        std::set<int> seen;
        const auto outcomes = RunCases<std::string>(9, workers, [&](std::size_t i, int worker) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * (9 - static_cast<int>(i))));
            std::lock_guard<std::mutex> lock(m);
            seen.insert(worker);
            return "case " + std::to_string(i);
        });
        ASSERT_EQ(outcomes.size(), 9u);
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            EXPECT_TRUE(outcomes[i].ok()) << workers;
            EXPECT_EQ(*outcomes[i].value, "case " + std::to_string(i)) << workers;
        }
        EXPECT_GE(*seen.begin(), 0);
        EXPECT_LT(*seen.rbegin(), workers);
    }
    EXPECT_TRUE(RunCases<int>(0, 4, [](std::size_t, int) { return 1; }).empty());
}

// A case's exception stays with the case; the others run; TakeValues
// rethrows the first in case order.
TEST(CasePool, ExceptionsAreCarriedToTheCaller)
{
    auto outcomes = RunCases<int>(6, 3, [](std::size_t i, int) {
        if (i == 4)
            throw std::runtime_error("case 4");
        if (i == 2)
            throw std::logic_error("case 2");
        return static_cast<int>(i) * 10;
    });
    EXPECT_TRUE(outcomes[0].ok());
    EXPECT_EQ(*outcomes[5].value, 50);
    EXPECT_TRUE(outcomes[2].error && outcomes[4].error);
    EXPECT_THROW(TakeValues(std::move(outcomes)), std::logic_error);
    EXPECT_EQ(TakeValues(RunCases<int>(3, 2, [](std::size_t i, int) { return static_cast<int>(i); })),
              (std::vector<int>{0, 1, 2}));
}

// The calling thread runs no case while it has something to do meanwhile:
// it is called back with the counts, and a cancel starts no further case.
TEST(CasePool, TheCallerWaitsAndACancelStartsNoFurtherCase)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> cancel{false};
    std::atomic<int> onCaller{0};
    std::vector<CaseCounts> seen;
    CaseWatch watch;
    watch.cancel = &cancel;
    watch.stepMs = 5;
    watch.waiting = [&](const CaseCounts& c) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        seen.push_back(c);
    };
    const auto outcomes = RunCases<void>(
        20, 2,
        [&](std::size_t i, int) {
            if (std::this_thread::get_id() == caller)
                ++onCaller;
            if (i == 3)
                cancel = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        },
        watch);
    EXPECT_EQ(onCaller.load(), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().total, 20u);
    EXPECT_EQ(seen.back().started, seen.back().finished);
    const auto ran = std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.ran; });
    EXPECT_GE(ran, 4);
    EXPECT_LE(ran, 6);  // the case that cancelled and at most one beside it on each worker
    EXPECT_FALSE(outcomes.back().ran);
}

// Chunks cover every item once, in item order, each of at least the grain
// (a count below it makes one chunk); their values come back in that order.
TEST(CasePool, ChunksCoverEveryItemOnceInOrder)
{
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(999), std::size_t(5000),
                                    std::size_t(100003)}) {
        const auto bounds = MapChunks<std::pair<std::size_t, std::size_t>>(
            count, 1000, [](std::size_t b, std::size_t e) { return std::make_pair(b, e); });
        if (count == 0) {
            EXPECT_TRUE(bounds.empty());
            continue;
        }
        EXPECT_EQ(bounds.front().first, 0u);
        EXPECT_EQ(bounds.back().second, count);
        for (std::size_t k = 0; k < bounds.size(); ++k) {
            if (k > 0) {
                EXPECT_EQ(bounds[k].first, bounds[k - 1].second);
            }
            EXPECT_GE(bounds[k].second - bounds[k].first, std::min<std::size_t>(count, 1000)) << count;
        }
    }
    EXPECT_EQ(ChunkCount(0, 1000, 8), 0u);
    EXPECT_EQ(ChunkCount(999, 1000, 8), 1u);
    EXPECT_EQ(ChunkCount(100000, 1000, 8), 8u);

    // A failing chunk's exception reaches the caller once the others are done.
    std::vector<int> done(50000, 0);
    EXPECT_THROW(ForEachChunk(done.size(), 10,
                              [&](std::size_t b, std::size_t e) {
                                  for (std::size_t i = b; i < e; ++i)
                                      done[i] = 1;
                                  if (e == done.size())
                                      throw std::runtime_error("last chunk");
                              }),
                 std::runtime_error);
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 50000);
}

// The threads are made once: later runs and maps reuse them, and a map
// inside a case (every kept thread busy with cases) still finishes, its
// caller doing the chunks no thread is free for.
TEST(CasePool, ThreadsAreKeptAndAMapInsideACaseFinishes)
{
    auto sumOfChunks = [](std::size_t count) {
        const auto sums = MapChunks<std::size_t>(count, 100, [](std::size_t b, std::size_t e) {
            std::size_t s = 0;
            for (std::size_t i = b; i < e; ++i)
                s += i;
            return s;
        });
        std::size_t total = 0;
        for (std::size_t s : sums)
            total += s;
        return total;
    };
    auto casesOfMaps = [&] {
        return TakeValues(RunCases<std::size_t>(12, 4, [&](std::size_t i, int) { return sumOfChunks(5000 + i); }));
    };
    casesOfMaps();
    const int made = PoolThreadsMade();
    EXPECT_GE(made, 1);
    for (int round = 0; round < 20; ++round) {
        const std::vector<std::size_t> sums = casesOfMaps();
        for (std::size_t i = 0; i < sums.size(); ++i)
            ASSERT_EQ(sums[i], (5000 + i) * (4999 + i) / 2);
        EXPECT_EQ(sumOfChunks(100000), std::size_t(100000) * 99999 / 2);
    }
    EXPECT_EQ(PoolThreadsMade(), made);
}

TEST(BackgroundJob, HandsBackItsValueOrItsException)
{
    BackgroundJob<std::string> job;
    std::atomic<bool> release{false}, ended{false};
    job.Start(
        [&] {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::string("entries");
        },
        [&] { ended = true; });
    EXPECT_FALSE(job.WaitFor(5));
    release = true;
    EXPECT_TRUE(job.WaitFor(-1));
    EXPECT_EQ(job.Take(), "entries");
    EXPECT_TRUE(ended);

    // Started again: the exception of the work is rethrown where it is taken.
    job.Start([]() -> std::string { throw std::runtime_error("unreadable"); });
    EXPECT_THROW(job.Take(), std::runtime_error);
    BackgroundJob<void> nothing;
    EXPECT_TRUE(nothing.WaitFor(0));
    nothing.Take();
}

} // namespace
