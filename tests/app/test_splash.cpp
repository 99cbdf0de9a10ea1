#include "app/nivor98app.h"
#include "app/splashwnd.h"
#include "resources/nivorresources.h"

#include "appfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Receiver : public QWidget {
public:
    int keys = 0;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

bool SendKey(QWidget* w)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    return QApplication::sendEvent(w, &e);
}

bool SendClick(QWidget* w, Qt::MouseButton button)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    return QApplication::sendEvent(w, &e);
}

class Splash : public AppTest {
protected:
    void TearDown() override
    {
        if (CSplashWnd* s = CSplashWnd::Current())
            s->HideSplash();
        QCoreApplication::processEvents();
        SetMissingBitmapForTest({});
        AppTest::TearDown();
    }
};

} // namespace

TEST_F(Splash, ShowsOnlyWhenEnabledAndItsPictureExists)
{
    CSplashWnd::EnableSplash(false);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    CSplashWnd::EnableSplash(true);
    SetMissingBitmapForTest("237");
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    SetMissingBitmapForTest({});
    CSplashWnd::ShowSplashScreen(nullptr);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->TimerInterval(), 1750);
    EXPECT_EQ(splash->size(), LoadBitmapResource("237").size());
    CSplashWnd::ShowSplashScreen(nullptr); // one at a time
    EXPECT_EQ(CSplashWnd::Current(), splash);
}

TEST_F(Splash, FirstKeyOrButtonHidesItAndIsSwallowed)
{
    Receiver target;
    CSplashWnd::EnableSplash(true);
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(SendKey(&target));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(target.keys, 0);
    SendKey(&target);
    EXPECT_EQ(target.keys, 1);

    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    SendClick(&target, Qt::BackButton); // not one of the three buttons
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    SendClick(&target, Qt::RightButton);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(target.clicks, 1); // only the back button got through
}

TEST_F(Splash, GoesAfter1750Milliseconds)
{
    CSplashWnd::EnableSplash(true);
    QElapsedTimer clock;
    clock.start();
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    while (CSplashWnd::Current() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_GE(clock.elapsed(), 1740);
}

TEST_F(Splash, CommandLineDecides)
{
    ASSERT_TRUE(StartApp({}, /*splash=*/true));
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    theApp.ExitInstance();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    ASSERT_TRUE(StartApp({"-Embedding"}, true));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}
