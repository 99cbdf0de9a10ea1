/*
 * Checks CEvent as a one-shot signal between threads. Built with defaults it starts unset, and the
 * Wait that sees it set clears it; with true as second argument it stays set until Reset. IsSet
 * only looks and clears nothing.
 */
#include "shared/cancelevent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(CancelEvent, AutoResetIsClearedByTheWaitThatSeesIt)
{
    CEvent ev;
    EXPECT_FALSE(ev.Wait(0));
    ev.Set();
    EXPECT_TRUE(ev.IsSet());
    EXPECT_TRUE(ev.Wait(0));
    EXPECT_FALSE(ev.IsSet());
    EXPECT_FALSE(ev.Wait(20));

    ev.Set(); // remembered without a waiter, cleared by Reset
    ev.Reset();
    EXPECT_FALSE(ev.Wait(0));
}

TEST(CancelEvent, ManualResetStaysSet)
{
    CEvent ev(false, true);
    ev.Set();
    EXPECT_TRUE(ev.Wait(0));
    EXPECT_TRUE(ev.Wait(0));
    ev.Reset();
    EXPECT_FALSE(ev.Wait(0));
    CEvent initially(true);
    EXPECT_TRUE(initially.Wait(0));
    EXPECT_FALSE(initially.Wait(0));
}

TEST(CancelEvent, SetFromAnotherThreadWakesAWaiter)
{
    CEvent ev;
    std::atomic<bool> woke{false};
    std::thread worker([&] { woke = ev.Wait(10000); });
    // The pause lets the worker block in Wait first; if it is late, the remembered set still makes
    // its Wait return true.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ev.Set();
    worker.join();
    EXPECT_TRUE(woke);
    EXPECT_FALSE(ev.IsSet());

    // A worker polling every 100 ms, as the engine run does, sees one cancel once.
    ev.Set();
    int seen = 0;
    for (int i = 0; i < 3; ++i)
        seen += ev.Wait(10) ? 1 : 0;
    EXPECT_EQ(seen, 1);
}
