#include "app/mdiclient.h"

#include "resources/nivorresources.h"

#include <QBrush>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

CMdiClient::CMdiClient(QWidget* parent) : QMdiArea(parent)
{
    // Closing a window gives the focus back to the one active before it (a
    // chart or a viewer opened from the scenario window returns to that
    // window and its menus), not to the first window made.
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
}

bool CMdiClient::SetBitmap(const QString& resourceName)
{
    QPixmap bitmap = LoadBitmapResource(resourceName);
    if (bitmap.isNull())
        return false;
    // A pixmap brush tiles from the area's top-left corner, as the background wants.
    setBackground(QBrush(bitmap));
    m_bHasBitmap = true;
    return true;
}

namespace {
// The space child windows may take (the area's client part); empty until
// the main window shows and its layout has sized the area.
QSize AreaSize(QMdiArea* area)
{
    if (!area->isVisible())
        return {};
    return area->viewport()->size();
}
} // namespace

void CMdiClient::FitInside(QMdiSubWindow* window)
{
    if (!window || window->isMaximized() || window->isMinimized())
        return;
    const QSize area = AreaSize(this);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QRect r = window->geometry();
    r.setSize(r.size().boundedTo(area).expandedTo(window->minimumSize().boundedTo(area)));
    r.moveLeft(std::clamp(r.left(), 0, std::max(0, area.width() - r.width())));
    r.moveTop(std::clamp(r.top(), 0, std::max(0, area.height() - r.height())));
    window->setGeometry(r);
}

void CMdiClient::PlaceBesideOthers(QMdiSubWindow* window)
{
    if (!window || window->isMaximized() || window->isMinimized())
        return;
    const QSize area = AreaSize(this);
    if (area.isEmpty())
        return;
    QRect others;
    for (QMdiSubWindow* w : subWindowList())
        if (w != window && w->isVisible() && !w->isMinimized() && !w->isMaximized())
            others |= w->geometry();
    if (others.isNull())
        return;
    const QSize size = window->size();
    const QRect inside(QPoint(0, 0), area);
    for (const QPoint at : {QPoint(others.right() + 1, 0), QPoint(0, others.bottom() + 1)}) {
        const QRect place(at, size);
        if (inside.contains(place)) {
            window->move(at);
            return;
        }
    }
}

void CMdiClient::Cascade()
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : subWindowList(QMdiArea::StackingOrder))
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    if (windows.isEmpty())
        return;
    const QSize area = AreaSize(this);
    if (area.isEmpty())
        return;
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 6;
    // Windows keep their preferred size while it fits; the steps shrink when
    // there are too many windows for the room left.
    int maxW = 0, maxH = 0;
    for (QMdiSubWindow* w : windows) {
        if (w->isMaximized())
            w->showNormal();
        const QSize want = w->sizeHint().expandedTo(w->size());
        maxW = std::max(maxW, want.width());
        maxH = std::max(maxH, want.height());
    }
    const int n = int(windows.size());
    const int room = std::min(area.width() - std::min(maxW, area.width() * 2 / 3),
                              area.height() - std::min(maxH, area.height() * 2 / 3));
    const int d = n > 1 ? std::clamp(room / (n - 1), 4, step) : step;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        const QPoint at(i * d, i * d);
        QSize size = w->sizeHint().expandedTo(w->size());
        size = size.boundedTo(QSize(area.width() - at.x(), area.height() - at.y()));
        w->setGeometry(QRect(at, size));
        FitInside(w);
        w->raise();
    }
    setActiveSubWindow(windows.last());
}

void CMdiClient::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    // A main window made smaller keeps every window inside it (a form
    // scrolls within a smaller frame), as the windows opened later are.
    for (QMdiSubWindow* w : subWindowList())
        FitInside(w);
}

void CMdiClient::showEvent(QShowEvent* event)
{
    QMdiArea::showEvent(event);
    // Windows opened before the main window showed are fitted now.
    for (QMdiSubWindow* w : subWindowList())
        FitInside(w);
}

void CMdiClient::Tile()
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    const QSize area = AreaSize(this);
    if (windows.isEmpty() || area.isEmpty())
        return;
    for (QMdiSubWindow* w : windows)
        if (w->isMaximized())
            w->showNormal();
    std::stable_sort(windows.begin(), windows.end(), [](QMdiSubWindow* a, QMdiSubWindow* b) {
        return a->sizeHint().height() > b->sizeHint().height();
    });
    const int n = int(windows.size());
    int cols = 1;
    while (cols * cols < n)
        ++cols;
    const int base = n / cols, extra = n % cols;
    int next = 0;
    for (int c = 0; c < cols; ++c) {
        const int count = base + (c >= cols - extra ? 1 : 0);
        const int x0 = area.width() * c / cols, x1 = area.width() * (c + 1) / cols;
        for (int r = 0; r < count && next < n; ++r, ++next) {
            const int y0 = area.height() * r / count, y1 = area.height() * (r + 1) / count;
            windows[next]->setGeometry(QRect(x0, y0, x1 - x0, y1 - y0));
        }
    }
}
