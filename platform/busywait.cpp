/*
 * Lets the GUI thread wait in short steps and handles pending Qt events between them. The waiting
 * functions build on KeepWindowsPainted, which does nothing off the GUI thread, so there the same
 * calls just wait. The two cursor classes push onto Qt's stack of override cursors and pop it in
 * their destructors, so their lifetimes must nest.
 */
#include "platform/busywait.h"

#include "shared/process.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <chrono>

namespace {

bool onGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool hasGui() { return onGuiThread() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

} // namespace

// The answer is kept in m_on so that the destructor pops only what this object pushed.
BusyCursor::BusyCursor() : m_on(hasGui())
{
    if (m_on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    if (m_on)
        QGuiApplication::restoreOverrideCursor();
}

ArrowWhileAsking::ArrowWhileAsking() : m_on(hasGui() && QGuiApplication::overrideCursor())
{
    if (m_on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

ArrowWhileAsking::~ArrowWhileAsking()
{
    if (m_on)
        QGuiApplication::restoreOverrideCursor();
}

namespace {
} // namespace

void KeepWindowsPainted()
{
    if (onGuiThread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void KeepDialogResponsive(QWidget* dialog)
{
    if (onGuiThread() && dialog && QApplication::activeModalWidget() == dialog)
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    else
        KeepWindowsPainted();
}

void WaitKeepingPainted(const std::function<bool(int)>& waitStep, int stepMs)
{
    BusyCursor cursor;
    KeepWindowsPainted();
    while (!waitStep(stepMs))
        KeepWindowsPainted();
}

bool WaitProcessKeepingPainted(nivor::Process& process, int timeoutMs, int stepMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    bool ended = false;
    WaitKeepingPainted(
        [&](int step) {
            int slice = step;
            if (timeoutMs >= 0) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                // Returning true here only stops the loop; ended stays false, which tells a
                // timeout from an exit.
                if (left <= 0)
                    return true;
                // The last slice is cut to the time left: with a step of 50 and 20 ms to go, it
                // waits 20.
                slice = left < step ? static_cast<int>(left) : step;
            }
            ended = process.Wait(slice);
            return ended;
        },
        stepMs);
    // One more check with no waiting time catches a process that ended as the deadline passed;
    // with timeoutMs 0 it is the only check made.
    return ended || process.Wait(0);
}

nivor::RunResult RunAndWaitKeepingPainted(const nivor::ProcessSpec& spec, int timeoutMs)
{
    BusyCursor cursor;
    KeepWindowsPainted();
    return nivor::RunAndWait(spec, timeoutMs, [] { KeepWindowsPainted(); });
}
