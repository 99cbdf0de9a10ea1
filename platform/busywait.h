#ifndef PLATFORM_BUSYWAIT_H
#define PLATFORM_BUSYWAIT_H

// The GUI thread waits for outside programs (the pool initialiser, the
// weather generator, the calibration suite) and for the case pools'
// workers (shared/casepool.h). Meanwhile the windows must still repaint, but the
// user must not start anything: these helpers let paint and other
// non-input events through every `stepMs` and hold back keyboard and mouse
// input (it is delivered after the wait). Timers and queued calls do run.
// Off the GUI thread they only wait.

#include "shared/process.h"

#include <functional>

// The wait cursor for as long as it lives, while the GUI thread is busy with
// work of its own (a scenario's open): the user sees that the program has
// not stopped. Nothing off the GUI thread or without a GUI.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_on;
};

// The arrow for as long as it lives, over a wait cursor shown meanwhile: a
// question asked during busy work is answered with the usual pointer.
class ArrowWhileAsking {
public:
    ArrowWhileAsking();
    ~ArrowWhileAsking();
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool m_on;
};

// One pass over pending non-input events; nothing off the GUI thread.
void KeepWindowsPainted();

// The same for work done under a modal progress dialog with a Cancel
// button: while `dialog` is the active modal window, its own input (the
// button, Escape, the window manager's close) is let through as well; no
// other window takes input then, since the dialog is modal. Otherwise (a
// message box over it, or no modal loop) as KeepWindowsPainted.
class QWidget;
void KeepDialogResponsive(QWidget* dialog);

// Calls waitStep(stepMs) until it returns true, keeping windows painted in
// between; shows the wait cursor meanwhile.
void WaitKeepingPainted(const std::function<bool(int stepMs)>& waitStep, int stepMs = 50);

// Waits for the process to end (timeoutMs < 0: without limit), keeping
// windows painted. True when it has ended.
bool WaitProcessKeepingPainted(nivor::Process& process, int timeoutMs = -1, int stepMs = 50);

// nivor::RunAndWait (start, collect a piped output, wait, report) keeping
// windows painted and showing the wait cursor meanwhile.
nivor::RunResult RunAndWaitKeepingPainted(const nivor::ProcessSpec& spec, int timeoutMs = -1);

#endif
