#include "app/splashwnd.h"

#include "platform/openboxes.h"
#include "resources/nivorresources.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

CSplashWnd* CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    QPixmap bitmap = LoadBitmapResource(QStringLiteral("237"));
    if (bitmap.isNull())
        return nullptr;
    auto* splash = new CSplashWnd(parent, bitmap);
    splash->show();
    return splash;
}

CSplashWnd::CSplashWnd(QWidget* parent, const QPixmap& bitmap)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bitmap(bitmap), m_timer(new QTimer(this)), m_pOwner(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_bitmap.deviceIndependentSize().toSize());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5% early
    m_timer->setInterval(kDisplayMs);
    connect(m_timer, &QTimer::timeout, this, &CSplashWnd::HideSplash);
    m_timer->start();
    qApp->installEventFilter(this);
    m_previousHook = SetBeforeBoxHook([this](MessageRequest& request) {
        for (QWidget* w = request.owner; w; w = w->parentWidget())
            if (w == this) {
                request.owner = m_pOwner;
                break;
            }
        HideSplash();
    });
}

CSplashWnd::~CSplashWnd()
{
    if (m_bShowing)
        SetBeforeBoxHook(std::move(m_previousHook));
}

int CSplashWnd::TimerInterval() const { return m_timer->interval(); }

void CSplashWnd::HideSplash()
{
    if (!m_bShowing)
        return;
    m_bShowing = false;
    qApp->removeEventFilter(this);
    SetBeforeBoxHook(std::move(m_previousHook));
    m_timer->stop();
    // A box shown over the splash at start-up answers first.
    CloseWindowWhenFree(this, [this] {
        hide();
        deleteLater();
    });
    if (m_pOwner)
        m_pOwner->update();
}

bool CSplashWnd::SplashPreTranslate(QEvent* event)
{
    // While a box of the splash's own is open, presses are the box's: hiding
    // the splash would close the box and turn its Yes into No. The timer
    // still ends the splash, closing the box first.
    if (!m_bShowing || HasOpenBox(this))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed so that no shortcut fires: the key press that follows hides the splash.
        event->accept();
        return true;
    case QEvent::KeyPress:
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
        if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton)
            return false;
        break;
    }
    default:
        return false;
    }
    HideSplash();
    return true;
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event) { return SplashPreTranslate(event); }

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_bitmap);
}
