#ifndef SHARED_SCENARIOSERVICES_H
#define SHARED_SCENARIOSERVICES_H

// What the application does with whole scenarios, for the subsystems below it
// (calibration, uncertainty and distributed-input pages make scenarios of
// their cases and re-import files the suite rewrote). The application fills
// these in at start-up; a subsystem calls them here and never reaches into
// app/ (app/workbenchservices.cpp, with every other hook the workbench
// installs). An empty function means the application has not installed it:
// the caller reports that rather than doing nothing silently.

#include "shared/fileio.h"
#include "shared/store.h"

#include <functional>
#include <string>

struct ScenarioRecords;

namespace nivor {

// A scenario copied under a new name: `exists` when a folder of that name
// was there already (nothing was done); otherwise, on failure, `error` says
// which file could not be copied and why, and the cut copy was removed.
struct ScenarioCopyResult {
    bool ok = false;
    bool exists = false;
    std::string error;
};

struct ScenarioServices {
    // The legacy files of folder into its store images and into records, the
    // scenario's; empty on success, else the text to show.
    std::function<std::string(const std::string& folder, ScenarioRecords& records)> importFromLegacyFolder;

    // Every "*.culnew" of folder replaces the ".cul" of its name.
    std::function<FileResult(const std::string& folder)> promoteNewCultivarFiles;

    // Save As of the scenario scenarioDir as projectDir/newName (records, the
    // copy's, are read from it once it is whole).
    std::function<ScenarioCopyResult(const std::string& projectDir, const std::string& scenarioDir,
                                     const std::string& newName, const std::string& description, std::string& newDir,
                                     ScenarioRecords& records)>
        saveScenarioAs;

    // Points the file references of the copy newDir (named newName) into it.
    std::function<FileResult(const std::string& sourceDir, const std::string& newDir, const std::string& newName)>
        retargetScenarioFiles;
};

// Installs the services and returns the previous ones (so a test can put
// them back).
ScenarioServices SetScenarioServices(ScenarioServices services);
const ScenarioServices& CurrentScenarioServices();

} // namespace nivor

#endif
