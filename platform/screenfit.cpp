#include "platform/screenfit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The frame a shown window has, none while the window manager has not framed it.
QMargins FramedBy(const QWidget* w)
{
    if (!w || !w->isWindow() || !w->isVisible() || !w->windowHandle())
        return {};
    if (w->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    return w->windowHandle()->frameMargins();
}

// The frame rectangle `frame` moved into `area`, its top left corner first.
QRect Clamped(QRect frame, const QRect& area)
{
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    return frame;
}

// Moves the window's frame to `frameTopLeft`. Qt takes a window's position
// as its frame's, but a window shown and not yet framed is placed by its
// inside: the frame it gets (`m`, as far as known) then comes around it.
void MoveFrameTo(QWidget* window, QPoint frameTopLeft, const QMargins& m)
{
    if (window->testAttribute(Qt::WA_WState_Created) && FramedBy(window).isNull())
        window->move(frameTopLeft + QPoint(m.left(), m.top()));
    else
        window->move(frameTopLeft);
}

class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("nivorScreenKeeper"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_shown.start();
            QTimer::singleShot(0, this, [this] { keep(); });
            break;
        case QEvent::Move:
            // The window manager frames the window just after it is shown:
            // its frame comes as a move. Later moves are the user's.
            if (m_shown.isValid() && m_shown.elapsed() < kFramingMs)
                QTimer::singleShot(0, this, [this] { keep(); });
            break;
        case QEvent::Resize:
            // A window that grows later (a page made, a view switched, a
            // layout that asks for more) keeps its frame on the screen too.
            QTimer::singleShot(0, this, [this] { keep(); });
            break;
        default: break;
        }
        return false;
    }

private:
    static constexpr qint64 kFramingMs = 1500;

    void keep()
    {
        if (m_window)
            PutOnScreen(m_window);
    }

    QPointer<QWidget> m_window;
    QElapsedTimer m_shown;
};

} // namespace

QMargins WindowDecorations(const QWidget* window)
{
    if (!window)
        return {};
    if (QMargins m = FramedBy(window); !m.isNull())
        return m;
    if (const QWidget* owner = window->parentWidget(); owner && !FramedBy(owner->window()).isNull())
        return FramedBy(owner->window());
    if (QMargins m = FramedBy(QApplication::activeWindow()); !m.isNull())
        return m;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (QMargins m = FramedBy(w); !m.isNull() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            return m;
    return {};
}

QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize ScreenRoom(const QWidget* window)
{
    return AvailableArea(window).size().shrunkBy(WindowDecorations(window)).expandedTo(QSize(0, 0));
}

void PlaceOnScreen(QWidget* window, QPoint centre)
{
    const QMargins m = WindowDecorations(window);
    QRect frame(QPoint(0, 0), window->size().grownBy(m));
    frame.moveCenter(centre);
    if (const QRect area = AvailableArea(window); !area.isEmpty())
        frame = Clamped(frame, area);
    MoveFrameTo(window, frame.topLeft(), m);
}

void PutOnScreen(QWidget* w)
{
    if (!w || !w->isWindow() || !w->isVisible() ||
        (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect area = AvailableArea(w);
    const QRect frame = w->frameGeometry();
    if (area.isEmpty() || area.contains(frame))
        return;
    const QMargins m = FramedBy(w);
    const QSize size =
        w->size().boundedTo(area.size().shrunkBy(m)).expandedTo(w->minimumSize()).expandedTo(QSize(1, 1));
    if (size != w->size())
        w->resize(size);
    MoveFrameTo(w, Clamped(QRect(frame.topLeft(), size.grownBy(m)), area).topLeft(), m);
}

void KeepOnScreen(QWidget* window)
{
    if (window && !window->findChild<QObject*>(QStringLiteral("nivorScreenKeeper"), Qt::FindDirectChildrenOnly))
        new ScreenKeeper(window);
}

FitScroller::FitScroller(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

void FitScroller::SetRoom(QSize room)
{
    m_room = room;
    updateGeometry();
}

QSize FitScroller::sizeHint() const
{
    const QWidget* w = widget();
    if (!w)
        return QScrollArea::sizeHint();
    QSize want = w->sizeHint().expandedTo(w->minimumSize()).expandedTo(m_contentWant);
    if (!m_room.isValid())
        return want;
    // A content larger than the room first narrows to it; what is left over
    // scrolls, with room kept for the scroll bar that then appears.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool wide = want.width() > m_room.width(), tall = want.height() > m_room.height();
    if (wide)
        want.rwidth() = m_room.width();
    if (tall)
        want.rheight() = m_room.height();
    if (wide && !tall)
        want.rheight() = std::min(want.height() + bar, m_room.height());
    if (tall && !wide)
        want.rwidth() = std::min(want.width() + bar, m_room.width());
    return want;
}
