#include "platform/queuedcall.h"

#include "shared/backgroundjob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

void processUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(QueuedCall, WorkerCallRunsOnTheWindowsThread)
{
    QObject window;
    std::atomic<bool> queued{false};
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
    processUntil([&] { return ran; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, window.thread());
}

TEST(QueuedCall, CallToAClosedWindowIsDropped)
{
    auto* window = new QObject;
    bool ran = false;
    std::thread worker([&] { QueueCall(window, [&] { ran = true; }); });
    worker.join();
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
    processUntil([&] { return !taken.empty(); });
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
    processUntil([&] { return failed; });
    EXPECT_TRUE(failed);
}
