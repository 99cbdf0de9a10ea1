#ifndef INPUT_INPUTPAGEDIALOGS_H
#define INPUT_INPUTPAGEDIALOGS_H

// The dialogs that pages of the input sheets open but do not make: the
// yearly CO2 dialog belongs to the management editors, and the head gate
// dialog and the node browser are plugged in so that the pages can be
// shown without them. The workbench installs them at start-up
// (app/workbenchservices.cpp); a button whose dialog is missing stays
// disabled or does nothing, as its page says.

#include <functional>
#include <string>

class QWidget;
struct CMasterm;
struct CMasterp;
struct ScenarioState;

struct InputPageDialogs {
    // Button 2421 of "General Information": the yearly CO2 dialog of the
    // scenario in scenarioDir, editing `management` (the sheet's copy).
    std::function<void(const std::string& scenarioDir, CMasterm& management)> co2Input;
    // Button 1512 of "Hydraulic Control": the tile head gate dialog, editing
    // `management` (the sheet's copy).
    std::function<void(CMasterm& management, const ScenarioState& state)> headGate;
    // "Browse Nodes" of "Misc. Output Items": the node chosen over `site`, or
    // 0 when the browser was cancelled.
    std::function<int(QWidget* owner, CMasterp& site)> nodeBrowser;
};

// Installs the dialogs and returns the previous ones (so a test can put them
// back).
InputPageDialogs SetInputPageDialogs(InputPageDialogs dialogs);
const InputPageDialogs& CurrentInputPageDialogs();

#endif
