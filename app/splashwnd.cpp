#include "app/splashwnd.h"

#include "resources/nivorresources.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {
bool g_bShowSplash = true;
CSplashWnd* g_pSplashWnd = nullptr;
} // namespace

void CSplashWnd::EnableSplash(bool enable) { g_bShowSplash = enable; }

bool CSplashWnd::IsSplashEnabled() { return g_bShowSplash; }

CSplashWnd* CSplashWnd::Current() { return g_pSplashWnd; }

void CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    if (!g_bShowSplash || g_pSplashWnd)
        return;
    QPixmap bitmap = LoadBitmapResource(QStringLiteral("237"));
    if (bitmap.isNull())
        return;
    g_pSplashWnd = new CSplashWnd(parent, bitmap);
    g_pSplashWnd->show();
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
}

CSplashWnd::~CSplashWnd()
{
    if (g_pSplashWnd == this)
        g_pSplashWnd = nullptr;
}

int CSplashWnd::TimerInterval() const { return m_timer->interval(); }

void CSplashWnd::HideSplash()
{
    if (g_pSplashWnd == this)
        g_pSplashWnd = nullptr;
    qApp->removeEventFilter(this);
    m_timer->stop();
    hide();
    deleteLater();
    if (m_pOwner)
        m_pOwner->update();
}

bool CSplashWnd::SplashPreTranslate(QEvent* event)
{
    if (!g_pSplashWnd)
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
    g_pSplashWnd->HideSplash();
    return true;
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event) { return SplashPreTranslate(event); }

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_bitmap);
}
