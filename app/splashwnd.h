#ifndef APP_SPLASHWND_H
#define APP_SPLASHWND_H

// The start-up picture (bitmap 237). It shows from the main frame's
// creation when enabled, and goes after 1750 ms or at the first key or
// mouse-button press anywhere in the program; that press is swallowed.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QTimer;

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDisplayMs = 1750;

    static void EnableSplash(bool enable);
    static bool IsSplashEnabled();
    // Nothing when disabled, when one is showing, or without the bitmap.
    static void ShowSplashScreen(QWidget* parent);
    // The splash now showing, or null.
    static CSplashWnd* Current();
    // True when `event` hid the splash: the caller drops the event.
    static bool SplashPreTranslate(QEvent* event);

    void HideSplash();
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
};

#endif
