#ifndef SHARED_SLAVEFOLDERS_H
#define SHARED_SLAVEFOLDERS_H

// The working copies of a scenario that parallel calibration agents and parallel cases use:
// "<root>/~slave<k>/<scenario>", with the meteorology folder copied beside the scenario copy, so
// that "../" from a copy reaches its own. Every run has a root of its own, so two workbenches on
// one shared project never run in, or delete, each other's copies: inside the folder a run works
// in (runfolder.h), "<run folder>/.~agents-XXXXXX", which goes with that folder (its discard, its
// publish, or the next open after a crash, whatever stopped the run); otherwise
// "<project>/NIVOR2_slaves/run-XXXXXX". The paths inside a copy's run-file list and DSSAT control
// files are re-pointed into the copy here; removing the tree deletes only "~slave*" folders and
// never a folder that holds a scenario ("Scenario.qvp"), so a project folder that happens to sit
// there is safe.

#include "shared/fileio.h"

#include <string>
#include <vector>

namespace nivor {

// Rewrites the copy's "ipnames.dat", its lines read as the engine reads them (runfilelist.h): a
// file below the project folder (compared without regard to case) is named below `slaveDir`;
// the analysis line (line 8, and any line naming an ".ana" file) keeps only the file name, so
// that the daily output lands in the copy. A run
// that works in a folder of its own passes that folder as `projectDir` and its copy of the
// scenario as `slaveDir`: the list names the run's folder, never the scenario. False
// with `message` set ("Error: Ipnames.dat could not be opened!", or "Error: Incorrect paths in
// ipnames.dat!..." when the first line does not hold the project folder; the file then stays).
bool RetargetSlaveIpnames(const std::string& ipnamesPath, const std::string& projectDir,
                          const std::string& slaveDir, std::string* message = nullptr);
// The same on the lines of such a list, read already: false, with `lines`
// as they were, when the first line does not hold the project folder.
bool RetargetSlaveIpnamesLines(std::vector<std::string>& lines, const std::string& projectDir,
                               const std::string& slaveDir, std::string* message = nullptr);

// Every "*.qvx" of `scenarioDir` copied to `slaveScenarioDir`: a line holding the project
// folder (the database-location line) becomes the copy's folder followed by a separator. Stops at
// the first copy that cannot be read or written, and names it.
FileResult RetargetSlaveQvxFiles(const std::string& scenarioDir, const std::string& slaveScenarioDir,
                           const std::string& projectDir);

// Copies the meteorology folder `metDir` beside an agent's scenario copy, into
// "<slaveDir>/<its name>", a working copy nobody needs after a crash. An entry that is not a
// plain file (a FIFO, a socket) is left out, never opened, and its path added to `leftOut`
// unless it is there already, so that every agent's copy can add to one list.
FileResult CopyMetToSlave(const std::string& metDir, const std::string& slaveDir, std::vector<std::string>& leftOut);

// What a run tells once of those entries, in LeftOutNote's wording (entrykind.h):
// "Each agent's copy of <metDir> leaves out these entries, ...".
std::string MetLeftOutNote(const std::string& metDir, const std::vector<std::string>& leftOut);

// A name for one run's agents' folder, "<project>/NIVOR2_slaves/run-XXXXXX", that names nothing
// yet; the run makes it and removes it again with DeleteSlaveTree. One that a killed workbench
// left is removed by no open: nothing on it tells a dead run's copies from those of a run still
// going (another workbench's, perhaps on another machine that shares the project), as no lock
// is held on it and a live run's folder holds the same "~slave*" folders.
std::string NewRunSlavesRoot(const std::string& projectDir);

// The same for a run of the scenario named `scenarioName` whose programs work in `workDir`: when
// that is a run's own folder (IsRunFolderOf), "<workDir>/.~agents-XXXXXX", which the publish
// never reads (it takes only the regular files of the run's folders) and which goes with the
// run's folder; otherwise NewRunSlavesRoot(projectDir).
std::string NewAgentsRoot(const std::string& projectDir, const std::string& workDir, const std::string& scenarioName);

// Deletes "~slave*" below `root` (never a folder holding "Scenario.qvp"), then the root when
// nothing else is left in it, and then "NIVOR2_slaves" above it when no other run's folder is left.
void DeleteSlaveTree(const std::string& root);

// Whether a run-file list's line names a daily analysis file: the name it
// ends in ends in ".ana" (a folder of the path may hold those letters).
bool NamesAnalysisFile(const std::string& line);

// A folder path as the slave code compares it: trimmed, native separators, no trailing one.
std::string NormalFolder(std::string path);

} // namespace nivor

#endif
