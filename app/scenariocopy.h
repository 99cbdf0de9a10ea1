#ifndef APP_SCENARIOCOPY_H
#define APP_SCENARIOCOPY_H

// Copies of scenario folders and the retargeting of a copy's file
// references. Making a scenario means copying one: the default scenario of
// the start-up folder, the open scenario, a scenario of another project, or
// a case of a calibration or distributed-input run. Folders are passed in;
// nothing here changes the current directory or shows a message.

#include "shared/fileio.h"
#include "shared/scenariofilecopy.h"

#include <functional>
#include <string>
#include <vector>

namespace nivor {

// Points the file references of the copy newDir (named newName, in the
// project folder P = the parent of newDir) into the copy:
// - "ipnames.dat" lines 1-7 become P/folder/file, the folder renamed to
//   newName when it was the old scenario's folder (from line 1); line 8
//   becomes P/Analysis/newName.ana; later lines are kept. Lines may use
//   either separator; they are written with "/". A copy without
//   "ipnames.dat" is left without one.
// - every "*.qvx": the scenario folder line of its database-location block
//   becomes P/newName/.
// sourceDir is not read (kept for callers that name it).
FileResult RetargetScenarioFiles(const std::string& sourceDir, const std::string& newDir, const std::string& newName);
// The same for a copy built elsewhere (MakeScenarioFolder) that will be
// projectDir/newName.
FileResult RetargetScenarioFilesFor(const std::string& copyDir, const std::string& projectDir, const std::string& newName);

// Makes the scenario folder projectDir/name whole before anyone can see it:
// `fill` builds it in projectDir/".scenariocopy.XXXXXX"/name, a folder the
// project window passes over, and only when fill succeeded is it renamed to
// projectDir/name. A copy that fails is removed, and the error says whether
// it could be; one that a crash cut stays hidden until
// RemoveCutScenarioCopies. Refused when projectDir/name exists, and for a
// name the workbench keeps for itself (IsReservedScenarioName).
using ScenarioFill = std::function<FileResult(const std::string& copyDir)>;
[[nodiscard]] FileResult MakeScenarioFolder(const std::string& projectDir, const std::string& name,
                                            const ScenarioFill& fill);
// Whether a project folder's entry is such a hidden copy, which no copy of
// the project takes along.
bool IsScenarioCopyName(const std::string& entry);
// Removes the hidden copies of the project that a crash cut (none that a
// copy still going holds); `notes` receives a sentence for each.
void RemoveCutScenarioCopies(const std::string& projectDir, std::vector<std::string>& notes);

// Why `folder` cannot be copied in as a scenario ("" when it can): it must
// be a folder with "Scenario.qvp" at its top and no "Project.qvp" (a
// project is refused with how to copy one of its scenarios). Reads only.
std::string NotAScenarioToCopy(const std::string& folder);

// The project window's copy of a scenario from another project: sourceDir
// must pass NotAScenarioToCopy; it is copied whole into projectDir under its own
// folder name and retargeted. Refused when projectDir already holds a folder
// of that name (whatever its case), or when the name begins with "~" or "."
// (IsReservedScenarioName). A copy that is not whole is removed and
// the message names the file and the reason. newDir receives the copy's folder.
// A step of the scenario that a crash cut (FinishCutStepsOf) is finished in
// its own project first, once the copy is not refused, and said in notes;
// one that cannot be finished refuses the copy, which would carry it. A
// scenario `asItIs` is copied as it is, nothing in it changed: one in a
// window of this workbench (which finished its steps at its open), or one
// the caller could not hold (another workbench may be in such a step now).
struct ScenarioImportResult {
    bool ok = false;
    std::string message; // why nothing was copied
    std::string newDir;
    std::vector<std::string> notes;
};
ScenarioImportResult CopyScenarioFromProject(const std::string& sourceDir, const std::string& projectDir,
                                             bool asItIs = false);

// A climate file chosen to go with a copied scenario, against what the
// project's weather folder holds under the same name (exact case: another
// case is another file). Other scenarios of the project may use that file,
// so a different one is replaced only when the user says so.
enum class ClimateFileCopy {
    Copy,         // nothing of that name yet
    AlreadyThere, // the same file, or the same bytes
    AskReplace,   // a different file of that name
};
ClimateFileCopy CompareClimateFile(const std::string& sourcePath, const std::string& metDir);

// A scenario copied in ran on its old project's weather (sourceMetDir): true
// when a weather file it chooses is missing from the project's folder metDir
// or holds other bytes than the file of that name there (the user kept the
// project's own), so that its results are not of its input here.
bool CopiedWeatherDiffers(const std::string& scenarioDir, const std::string& sourceMetDir, const std::string& metDir);

} // namespace nivor

#endif
