#ifndef PLATFORM_OPENBOXES_H
#define PLATFORM_OPENBOXES_H

// A box (message box, chooser, popup menu, print dialog, modal dialog) runs
// a loop of its own on the stack of the code that asked, as a child of the
// window it is over. A window that goes by itself (at a run's end, from a
// timer, a posted call or a finished signal) while a box of its own is open
// would free the box under its loop and return into code of a window that
// is gone. So every box is known here while it is open, and such a window
// closes through CloseWindowWhenFree: its boxes are closed first (answered
// as their Escape answers: No, Cancel or OK), and the window goes from the
// event loop once their loops, and the code that asked, have returned.
//
//   QMessageBox box(BoxParent(request.owner));        // in a prompter
//   OpenBox open(&box, request.owner, [&box] { box.reject(); });
//   box.exec();
//   if (open.ClosedByWindow()) return ClosingAnswer(request);
//
//   CloseWindowWhenFree(this, [this] { DestroyWindow(); });  // a window's own end
//
// GUI thread only.

#include <QPointer>

#include <functional>

class QWidget;

// The window a box goes over: the owner's window while it shows, else the
// active window, else the owner's (hidden) window or the default owner.
QWidget* BoxParent(QWidget* owner);

// Registers a box for as long as its loop runs.
class OpenBox {
public:
    // `box`: the box's widget (its parents say whose it is); `owner`: the
    // widget that asked (whose window the answer returns to; may be null);
    // `close`: ends the box's loop.
    OpenBox(QWidget* box, QWidget* owner, std::function<void()> close);
    ~OpenBox();
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;

    // The box was closed because the window it belongs to goes.
    bool ClosedByWindow() const { return m_closed; }

private:
    friend bool HasOpenBox(const QWidget* window);
    friend void CloseWindowWhenFree(QWidget* window, std::function<void()> close);
    bool BelongsTo(const QWidget* window) const;

    QWidget* m_box;
    // The asking widget may be deleted while its box is open.
    QPointer<QWidget> m_owner;
    std::function<void()> m_close;
    bool m_closed = false;
};

// Whether a box belonging to `window` (over it or asked by it or by a widget
// inside it) is open.
bool HasOpenBox(const QWidget* window);

// Runs `close` now when no box of `window` is open. Otherwise closes those
// boxes and runs `close` from the event loop after the last of them has
// returned (checking again then); dropped when the window is gone first.
// A window already waiting keeps its first `close`: it goes once.
void CloseWindowWhenFree(QWidget* window, std::function<void()> close);

#endif
