#ifndef APP_SPLASHWND_H
#define APP_SPLASHWND_H

// The start-up picture (bitmap 237). The main frame shows it at its
// creation when the command line asks for it; it goes after 1750 ms or at
// the first key or mouse-button press anywhere in the program, and that
// press is swallowed; while a box of its own is open, presses go to the box.
// It also goes before any message box is shown while it shows: a box asked
// for then is never hidden under it, and one asked for over the splash goes
// over the splash's owner instead.

#include "platform/beforebox.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QTimer;

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDisplayMs = 1750;

    // Shows the picture over `parent`; null without the bitmap. It deletes
    // itself once hidden.
    static CSplashWnd* ShowSplashScreen(QWidget* parent);
    // True when `event` hid the splash: the caller drops the event.
    bool SplashPreTranslate(QEvent* event);

    void HideSplash();
    bool IsShowing() const { return m_bShowing; }
    int TimerInterval() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSplashWnd(QWidget* parent, const QPixmap& bitmap);
    ~CSplashWnd() override;

    QPixmap m_bitmap;
    QTimer* m_timer;
    QPointer<QWidget> m_pOwner;
    bool m_bShowing = true;
    BeforeBoxHook m_previousHook; // put back once the splash is gone
};

#endif
