#include "platform/openboxes.h"

#include "platform/dialog.h"
#include "platform/queuedcall.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct PendingClose {
    QPointer<QWidget> window;
    std::function<void()> close;
};

// The boxes open now (innermost last) and the windows waiting for theirs:
// the GUI thread's, as its event loops are.
struct Boxes {
    std::vector<OpenBox*> open;
    std::vector<PendingClose> pending;
};

Boxes& boxes()
{
    static Boxes b;
    return b;
}

bool within(const QWidget* w, const QWidget* window)
{
    for (; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

} // namespace

QWidget* BoxParent(QWidget* owner)
{
    QWidget* w = owner ? owner->window() : nullptr;
    if (w && w->isVisible())
        return w;
    // A window not yet shown has no place on the screen: a box over it would
    // open in the screen's corner, so it goes over the window the user sees.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* main = DefaultDialogOwner(); main && main->isVisible())
        return main;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            return top;
    return w ? w : DefaultDialogOwner();
}

OpenBox::OpenBox(QWidget* box, QWidget* owner, std::function<void()> close)
    : m_box(box), m_owner(owner), m_close(std::move(close))
{
    boxes().open.push_back(this);
}

bool OpenBox::BelongsTo(const QWidget* window) const
{
    return (m_box && within(m_box->parentWidget(), window)) || within(m_owner, window);
}

OpenBox::~OpenBox()
{
    Boxes& b = boxes();
    b.open.erase(std::remove(b.open.begin(), b.open.end(), this), b.open.end());
    // A window waiting for its boxes goes once the last is back, from the
    // event loop: the code that asked still runs in it until then.
    std::vector<PendingClose> ready;
    auto keep = b.pending.begin();
    for (auto it = b.pending.begin(); it != b.pending.end(); ++it) {
        if (!it->window)
            continue;
        if (HasOpenBox(it->window))
            *keep++ = std::move(*it);
        else
            ready.push_back(std::move(*it));
    }
    b.pending.erase(keep, b.pending.end());
    for (PendingClose& p : ready) {
        QWidget* window = p.window;
        QueueCall(window, [window = p.window, close = std::move(p.close)] {
            if (window)
                CloseWindowWhenFree(window, close);
        });
    }
}

bool HasOpenBox(const QWidget* window)
{
    if (!window)
        return false;
    const std::vector<OpenBox*>& open = boxes().open;
    return std::any_of(open.begin(), open.end(), [window](const OpenBox* b) { return b->BelongsTo(window); });
}

void CloseWindowWhenFree(QWidget* window, std::function<void()> close)
{
    if (!window)
        return;
    // A copy: a box's close may end nothing synchronously, but it must not
    // see the list change under it either.
    const std::vector<OpenBox*> open = boxes().open;
    bool waiting = false;
    for (OpenBox* b : open) {
        if (!b->BelongsTo(window))
            continue;
        waiting = true;
        if (!b->m_closed) {
            b->m_closed = true;
            b->m_close();
        }
    }
    if (!waiting) {
        close();
        return;
    }
    std::vector<PendingClose>& pending = boxes().pending;
    if (std::none_of(pending.begin(), pending.end(), [window](const PendingClose& p) { return p.window == window; }))
        pending.push_back({window, std::move(close)});
}
