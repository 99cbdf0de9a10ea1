#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/splashwnd.h"
#include "resources/nivorresources.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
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
        if (m_splash)
            m_splash->HideSplash();
        QCoreApplication::processEvents();
        SetMissingBitmapForTest({});
        AppTest::TearDown();
    }
    QPointer<CSplashWnd> m_splash;
};

} // namespace

TEST_F(Splash, ShowsOnlyWhenItsPictureExists)
{
    SetMissingBitmapForTest("237");
    EXPECT_EQ(CSplashWnd::ShowSplashScreen(nullptr), nullptr);

    SetMissingBitmapForTest({});
    m_splash = CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(m_splash, nullptr);
    EXPECT_TRUE(m_splash->isVisible());
    EXPECT_EQ(m_splash->TimerInterval(), 1750);
    EXPECT_EQ(m_splash->size(), LoadBitmapResource("237").size());
}

TEST_F(Splash, FirstKeyOrButtonHidesItAndIsSwallowed)
{
    Receiver target;
    m_splash = CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(m_splash, nullptr);
    EXPECT_TRUE(SendKey(&target));
    EXPECT_FALSE(m_splash->IsShowing());
    EXPECT_EQ(target.keys, 0);
    SendKey(&target);
    EXPECT_EQ(target.keys, 1);

    m_splash = CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(m_splash, nullptr);
    SendClick(&target, Qt::BackButton); // not one of the three buttons
    EXPECT_TRUE(m_splash->IsShowing());
    SendClick(&target, Qt::RightButton);
    EXPECT_FALSE(m_splash->IsShowing());
    EXPECT_EQ(target.clicks, 1); // only the back button got through
}

TEST_F(Splash, GoesAfter1750Milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    m_splash = CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(m_splash, nullptr);
    while (m_splash && m_splash->IsShowing() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(!m_splash || !m_splash->IsShowing());
    EXPECT_GE(clock.elapsed(), 1740);
}

// A box asked for while the splash shows is never hidden under it: the
// splash goes first, a box asked for over the splash goes over the
// splash's owner, and the box keeps the user's answer.
TEST_F(Splash, GoesBeforeABoxIsShown)
{
    QWidget owner;
    owner.show();
    m_splash = CSplashWnd::ShowSplashScreen(&owner);
    ASSERT_NE(m_splash, nullptr);
    bool splashShown = true;
    QWidget* over = nullptr;
    ScriptedPrompter script;
    script.expectMessageWhileOpen(IDYES, "Open it?", [&] {
        splashShown = m_splash && m_splash->isVisible();
        QWidget* box = QApplication::activeModalWidget();
        over = box ? box->parentWidget() : nullptr;
    });
    EXPECT_EQ(NivorMessageBox(m_splash, "Open it?", "NIVOR2", MB_YESNO), IDYES);
    EXPECT_FALSE(splashShown);
    EXPECT_EQ(over, &owner);
    EXPECT_FALSE(script.messages().at(0).closedByWindow);
    EXPECT_TRUE(PumpUntil([this] { return m_splash.isNull(); }, 5000));

    // Once it is gone, boxes are left as they are asked for.
    ScriptedPrompter later;
    later.expectMessage(IDOK, "Later");
    EXPECT_EQ(NivorMessageBox(nullptr, "Later", "NIVOR2", MB_OK), IDOK);
}

// A box of the start-up itself (a scenario named on the command line that
// cannot be opened) comes after the splash has gone.
TEST_F(Splash, AStartUpBoxComesAfterIt)
{
    bool splashShown = true;
    ScriptedPrompter script;
    script.expectMessageWhileOpen(IDOK, "cannot be opened", [&] {
        splashShown = theApp.m_pMainWnd && theApp.m_pMainWnd->GetSplash();
    });
    ASSERT_TRUE(StartApp({"nowhere/Scenario.qvp"}, /*splash=*/true));
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_FALSE(splashShown);
    EXPECT_EQ(theApp.m_pMainWnd->GetSplash(), nullptr);
}

// The main frame shows one at its creation unless the command line says
// the start has no user; the end of the application takes it away.
TEST_F(Splash, CommandLineDecides)
{
    ASSERT_TRUE(StartApp({}, /*splash=*/true));
    m_splash = theApp.m_pMainWnd->GetSplash();
    ASSERT_NE(m_splash, nullptr);
    theApp.ExitInstance();
    EXPECT_TRUE(!m_splash || !m_splash->IsShowing());
    ASSERT_TRUE(StartApp({"-Embedding"}, true));
    EXPECT_EQ(theApp.m_pMainWnd->GetSplash(), nullptr);
}
