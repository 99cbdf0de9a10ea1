#ifndef APP_SCENARIOSAVE_H
#define APP_SCENARIOSAVE_H

// The scenario window's Save as one step: the settings image
// "qvzzzz.004", "Scenario.qvp" and "ipnames.dat" change together or not at
// all, so that a crash or a full disk never leaves the new settings beside
// the old run-file list. The texts are made before anything is written.

#include "shared/store.h"

#include <string>

struct CMasters;

namespace nivor {

struct ScenarioSaveResult {
    // Which file the failure names first.
    enum class Failed { None, Settings, ScenarioFile, Ipnames };
    Failed failed = Failed::None;
    // The failure as the store reports one: message (for the settings
    // image) and detail ("path: reason", with a line for each file that
    // could not be put back).
    StoreResult store;
};

// Writes the three files of scenarioDir as one group; a file that holds its
// text already is left alone (its time too). On failure none has changed
// unless the result says otherwise on its further lines.
ScenarioSaveResult SaveScenarioFiles(const std::string& scenarioDir, const CMasters& settings,
                                     const std::string& scenarioFileText, const std::string& ipnamesText);

} // namespace nivor

#endif
