#ifndef APP_PROJECTOPS_H
#define APP_PROJECTOPS_H

// New, open and save-as of whole projects, and the name checks of projects
// and scenarios. The dialogs gather names and folders, ask their questions
// and show the messages these return; the work and the refusals are here.
// Folders are passed in; nothing here changes the current directory.

#include "shared/fileio.h"
#include "shared/scenariolock.h"
#include "shared/scenarionames.h"

#include <string>
#include <vector>

namespace nivor {

// One message for each illegal character found, in the order above:
// prefix + name + " contains illegal character \"?\"\n  Please remove any of
// these characters <,>,:,\",?,\\,/,|,* from the name". Prefixes:
// "New Project Directory: ", "Project Directory: ", "New Scenario Name: ",
// "Scenario name: ". Empty when the name is clean.
std::vector<std::string> IllegalNameMessages(const std::string& name, const std::string& prefix);

// True for a name that is empty or only blanks: as a folder name it would
// be the project (or projects) folder itself.
bool IsBlankName(const std::string& name);
// The refusal of a blank name typed into the field labelled `field`.
std::string BlankNameMessage(const std::string& field);

// The location both project dialogs start with: the parent of the current
// project folder ("/" for a project directly under the root; a Windows
// spelling "C:\\Proj" gives "C:\\").
std::string DefaultProjectLocation(const std::string& projectDir);

// True when folder holds a file matching "*.qvp" (a project or scenario folder).
bool IsWorkspaceFolder(const std::string& folder);

inline constexpr const char* kWorkspaceInWorkspace =
    "This would create a new project workspace within an \nexisting workspace. Please choose again";
inline constexpr const char* kFolderInUse = "This folder is already in use \nby an existing project. \nPlease choose again.";

// The folder the project window is opened on: a folder holding
// "Project.qvp" is the project; any other folder is taken as a scenario
// folder (a "Scenario.qvp" passed at start), its parent as the project.
struct ProjectFolder {
    std::string projectDir;
    std::string scenarioName; // "" when folder is the project
};
ProjectFolder ResolveProjectFolder(const std::string& folder);

// New project: refusals in the order the dialog tests them. location must
// exist (the dialog offers to create it). "" when the project may be made
// in location/name (missing or an existing folder without a "*.qvp").
std::string CheckNewProjectTarget(const std::string& location, const std::string& name);

struct ProjectPaths {
    std::string projectDir;   // the new project folder
    std::string metDir;       // projectDir/Meteorology
    std::string analysisDir;  // projectDir/Analysis
    std::string scenarioDir;  // the example scenario, "" for a blank project
};

// Creates location/name with "Project.qvp" (four lines), "Meteorology" and
// "Analysis", and with exampleScenario the scenario "New Scenario" copied
// from startupDir (scenario and store files), the example weather and the
// example analysis file. False with a message when the folder cannot be
// made. True with a message when a part of it cannot: an example scenario
// that cannot be copied whole is removed (scenarioDir is then "").
inline constexpr const char* kExampleScenarioName = "New Scenario";
bool CreateNewProject(const std::string& location, const std::string& name, const std::string& description,
                      bool exampleScenario, const std::string& startupDir, ProjectPaths& out, std::string& message);

// Copies sourceDir's "*.BRK", "*.MET", "*.SNO" and "*.HRT" into targetDir;
// stops at the first file that cannot be copied.
[[nodiscard]] FileResult CopyExampleWeather(const std::string& sourceDir, const std::string& targetDir);
// Copies sourceDir/"New Scenario.ana" into targetDir (none is ok).
[[nodiscard]] FileResult CopyExampleAnalysis(const std::string& sourceDir, const std::string& targetDir);

// Save-As Project: "" when the whole project may be copied to
// location/name; otherwise the message. Refused: a location that is missing
// or is itself a project or scenario folder, a target folder that exists and
// is not empty (its files would be mixed with the copy), and a target inside
// the current project (the copy would copy itself).
std::string CheckSaveAsTarget(const std::string& projectDir, const std::string& location, const std::string& name);

// The scenario folders of a project (full paths): its folders holding a
// scenario file, the working backups ("~") and hidden folders left out.
std::vector<std::string> ProjectScenarioDirs(const std::string& projectDir);

// Copies projectDir into location/name (checked first), leaving out the
// working backups ("~" folders), their removals and scenario copies cut
// short, and ".gitkeep" files, and writes the new "Project.qvp" (four
// lines). The copy is built whole in a hidden folder beside the target
// (".projectcopy." and six letters and digits) and renamed into place, so
// that a crash never leaves part of a project under the name; one such
// folder a crash left in location is removed first, and said in message. The steps a crash cut in each of its scenarios `scenarioDirs`
// (ProjectScenarioDirs, as the caller holds them) are finished first
// (FinishCutStepsOf); a scenario where one cannot be finished is left out.
// A scenario `openHere` (in a window of this workbench, which finished its
// steps at its open, or one the caller could not hold) is copied as it is:
// what a window has going is not a crash's. A blank name is refused. False with a message on refusal or
// failure; true with a message that says what was finished or left out, if
// anything.
bool SaveProjectAs(const std::string& projectDir, const std::vector<std::string>& scenarioDirs,
                   const std::string& location, const std::string& name, const std::string& description,
                   ProjectPaths& out, std::string& message, const OpenHere& openHere = {});

// The open-project dialog's checks on the chosen file: 1 with projectDir set
// when it is a "Project.qvp" (exact spelling) in a folder holding
// "Meteorology"; else 2 with the message.
int CheckOpenProject(const std::string& chosenFile, std::string& projectDir, std::string& message);

} // namespace nivor

#endif
