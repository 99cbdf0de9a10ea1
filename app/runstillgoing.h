#ifndef APP_RUNSTILLGOING_H
#define APP_RUNSTILLGOING_H

// A workbench that was killed during a run may leave the run's programs
// running for a moment: their guards end them, but until the last one is
// gone it may still write into the scenario. What that run set aside is put
// back only once its run lock (shared/runlock.h) is free; until then the
// scenario's results stay as the run left them, not current.

#include <string>
#include <vector>

class QWidget;

// The folders a run writes into: the scenario's and its calibration folder.
std::vector<std::string> RunFoldersOf(const std::string& scenarioDir);

// Why a step that puts files back is not taken, "" when no run's program
// lives in the scenario's folders (looked at without waiting).
std::string RunStillGoingIn(const std::string& scenarioDir);

// At the open: waits a few seconds for the programs of a run that are
// ending; if some still live, asks whether to stop them and stops them.
// "" when none is left (the open goes on), else what the user is told of
// the open that did not take place.
std::string SettleRunOfEndedWorkbench(QWidget* owner, const std::string& scenarioDir);

#endif
