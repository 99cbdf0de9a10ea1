#include "platform/queuedcall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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
