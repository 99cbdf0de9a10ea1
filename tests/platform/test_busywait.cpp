/*
 * Waits for a real child process and checks that windows go on painting, that the wait cursor is
 * removed, and that a time-out leaves the child running for the caller to terminate.
 */
#include "platform/busywait.h"
#include "shared/process.h"

#include "tempdir.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

nivor::ProcessSpec sleeper(const std::string& dir, int ms)
{
    nivor::ProcessSpec s;
    s.program = NIVOR_CHILDPROG;
    s.args = {"--sleep", std::to_string(ms), "--exit", "4"};
    s.workDir = dir;
    return s;
}

} // namespace

TEST(BusyWait, WindowsRepaintWhileWaitingForAProcess)
{
    TempDir dir;
    PaintCounter w;
    w.resize(100, 100);
    w.show();
    QCoreApplication::processEvents();
    // Showing the window has already painted it, so the count restarts here. The update() below
    // only queues a paint, which must be delivered during the wait.
    w.paints = 0;

    nivor::Process p;
    ASSERT_TRUE(p.Start(sleeper(dir.path(), 300))) << p.Error();
    w.update();
    EXPECT_TRUE(WaitProcessKeepingPainted(p));
    EXPECT_GT(w.paints, 0);
    EXPECT_EQ(p.Status().code, 4);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // put back
}

TEST(BusyWait, WaitWithATimeOut)
{
    TempDir dir;
    nivor::Process p;
    ASSERT_TRUE(p.Start(sleeper(dir.path(), 20000))) << p.Error();
    // The child sleeps 20 s, far beyond the 150 ms limit, so the wait must give up first.
    EXPECT_FALSE(WaitProcessKeepingPainted(p, 150));
    EXPECT_TRUE(p.IsRunning());
    p.Terminate();
    EXPECT_FALSE(p.IsRunning());
}
