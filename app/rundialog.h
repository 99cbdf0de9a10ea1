#ifndef APP_RUNDIALOG_H
#define APP_RUNDIALOG_H

// Opens the run dialog on the queue g_astrBatchDirs, its context filled
// from the application's globals (the run subsystem cannot see them).
// The dialog deletes itself when the run is over; `finished` runs just
// before it goes.
//
//   g_astrBatchDirs = {g_strScenarioDir};
//   OpenRunDialog(activeWindow, [] { ... refresh ... });

#include <functional>

class CComputeDlg;
class CEvent;
class QWidget;

// The run's cancel signal, set by the dialog's Cancel.
extern CEvent g_evCancelRun;

CComputeDlg* OpenRunDialog(QWidget* parent, std::function<void()> finished);

// While a run goes, a window it belongs to (the project window, the main
// window) stays open: closing it would end the engine with the run's end
// unrun. Tells the user and returns true then.
bool RefuseCloseWhileRunning(QWidget* parent);

#endif
