#ifndef APP_RUNDIALOG_H
#define APP_RUNDIALOG_H

// Opens the run dialog on the run's queue; the dialog marks the run going
// from its start to its end. It deletes itself when the run is over;
// `finished` runs just before it goes.
//
//   run.SetQueue({scenarioDir});
//   OpenRunDialog(activeWindow, run, [] { ... refresh ... });
//
// And the one way a command is refused while a run goes:
//
//   if (RefuseWhileRunning(this, theApp.Run().engine, scenarioDir)) return;

#include <functional>
#include <string>

class CComputeDlg;
class QWidget;
struct ComputeDlgContext;

namespace nivor {
class RunState;
}

CComputeDlg* OpenRunDialog(QWidget* parent, nivor::RunState& run, std::function<void()> finished);
// The same with the dialog's other calls (a folder done, the dialog gone);
// the queue, the installation's folders and the run are filled in here.
CComputeDlg* OpenRunDialog(QWidget* parent, nivor::RunState& run, ComputeDlgContext ctx);

// What a command refused while a run goes says, everywhere.
inline constexpr const char* kModelRunningText = "Simulation model is executing try later";

// While `run` goes (with a scenario folder: while it works in that folder)
// says kModelRunningText and returns true; the command then does nothing.
bool RefuseWhileRunning(QWidget* parent, const nivor::RunState& run, const std::string& scenarioDir = {});

#endif
