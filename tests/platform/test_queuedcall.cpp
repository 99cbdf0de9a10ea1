/*
 * Checks that a call queued from a worker thread runs later, on the thread of the window it was
 * queued for. The worker hands QueueCall a target object and a function; the test's own thread
 * owns that object and must pump its event loop before the function runs. A background read uses
 * the same path to announce that its result can be taken.
 */
#include "platform/queuedcall.h"

#include "shared/backgroundjob.h"

#include "pumpuntil.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(QueuedCall, WorkerCallRunsOnTheWindowsThread)
{
    QObject window;
    std::atomic<bool> queued{false};
    // Plain variables are enough here: the queued function writes them on the thread that also
    // reads them, and the worker only passes it on.
    QThread* ranOn = nullptr;
    bool ran = false;
    std::thread worker([&] {
        queued = QueueCall(&window, [&] {
            ranOn = QThread::currentThread();
            ran = true;
        });
    });
    worker.join();
    EXPECT_TRUE(queued);
    EXPECT_FALSE(ran); // not before the event loop runs
    PumpUntil([&] { return ran; }, 5000);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, window.thread());
}

TEST(QueuedCall, CallToAClosedWindowIsDropped)
{
    auto* window = new QObject;
    bool ran = false;
    std::thread worker([&] { QueueCall(window, [&] { ran = true; }); });
    worker.join();
    // The call is already queued but has not run, so deleting the window must discard it with no
    // event processed in between.
    delete window;
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(QueueCall(nullptr, [] {}));
}

// One read in the background whose plain result the window takes on its own
// thread (as the project window's early read of its scenarios would): the
// value, or the read's exception, arrives where the window takes it.
TEST(QueuedCall, ABackgroundReadIsTakenOnTheWindowsThread)
{
    QObject window;
    nivor::BackgroundJob<std::vector<std::string>> read;
    std::vector<std::string> taken;
    QThread* takenOn = nullptr;
    read.Start([] { return std::vector<std::string>{"Loam Maize", "Sand Soy"}; },
               [&] {
                   QueueCall(&window, [&] {
                       takenOn = QThread::currentThread();
                       taken = read.Take();
                   });
               });
    // An empty result would look like one that never came, so the read returns two names.
    PumpUntil([&] { return !taken.empty(); }, 5000);
    EXPECT_EQ(taken, (std::vector<std::string>{"Loam Maize", "Sand Soy"}));
    EXPECT_EQ(takenOn, window.thread());

    bool failed = false;
    read.Start([]() -> std::vector<std::string> { throw std::runtime_error("unreadable"); },
               [&] {
                   QueueCall(&window, [&] {
                       try {
                           read.Take();
                       } catch (const std::runtime_error&) {
                           failed = true;
                       }
                   });
               });
    PumpUntil([&] { return failed; }, 5000);
    EXPECT_TRUE(failed);
}
