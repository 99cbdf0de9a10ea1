#ifndef APP_SCENARIONEW_H
#define APP_SCENARIONEW_H

// New scenario and Save Scenario As: a scenario is made by copying one
// folder into a new folder of the project, then the open scenario's records
// are loaded from the copy. The dialogs check names (IllegalNameMessages)
// and show the messages; the folder work is here. After either, the caller
// updates the database block of every "*.qvx" of the new folder.

#include "shared/fileio.h"
#include "shared/scenarioservices.h"

#include <string>

struct ScenarioRecords;

namespace nivor {

// "New Project Directory : " + name + " already exists.  Please choose another..."
std::string ScenarioExistsMessage(const std::string& name);

// New scenario name of the project: copies sourceDir (the start-up folder's
// default scenario, or the open scenario with fromOpenScenario) into
// projectDir/name with its store and calibration files, retargets the copy,
// removes a copied open scenario's temporary files, stamps it as not run
// yet (StampNewScenario) and reads its seven records into records. False with
// the message when the name is the workbench's own (ReservedScenarioNameMessage),
// when the folder exists already (ScenarioExistsMessage) or cannot be made, or when a file cannot be copied or stamped: a copy that is
// not whole is removed, the message names the file and the reason, and the
// records are not touched; also when the copy's records cannot be read.
bool CreateScenario(const std::string& projectDir, const std::string& name, const std::string& sourceDir,
                    bool fromOpenScenario, std::string& newDir, std::string& message, ScenarioRecords& records);

// Save As of the scenario scenarioDir as projectDir/newName: the copy, the
// not-run stamp (StampNewScenario), the copy's records read into records and
// the description (its first 90 characters) set in their settings record.
// Fails as CreateScenario does, `exists` telling a folder that is there already.
ScenarioCopyResult SaveScenarioAs(const std::string& projectDir, const std::string& scenarioDir,
                                  const std::string& newName, const std::string& description, std::string& newDir,
                                  ScenarioRecords& records);

// Reads the seven records of scenarioDir into records (LoadScenarioRecords,
// shared/scenariorecords.h), all or none; empty, or the text to show.
std::string LoadRecordsOfCopy(const std::string& scenarioDir, ScenarioRecords& records);

// The project window's Delete Scenario: with deleteAnalysis the scenario's
// "Analysis/<name>.ana", then what belongs to the scenario beside its
// folder (a leftover working backup, the folders its opens kept aside with
// its saved files), then the folder projectDir/name with everything in it,
// permanently. A name that is empty or not a plain folder name (a
// separator, "." or "..") is refused: it would reach the project itself.
FileResult DeleteScenario(const std::string& projectDir, const std::string& name, bool deleteAnalysis);

// The scenario window's cleanup of "*.OUT", "*.PLT" and "*.LOG" (the
// temporary files go with DeleteTempFiles, shared/fileops.h).
void DeleteOutputFiles(const std::string& folder);

} // namespace nivor

#endif
