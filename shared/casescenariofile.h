#ifndef SHARED_CASESCENARIOFILE_H
#define SHARED_CASESCENARIOFILE_H

// What a scenario made from one case of an uncertainty or distributed-input
// run has in common, whichever run made it: its name and description, its
// "Scenario.qvp" stamped with the time of its own engine run, and the engine
// control file its copy needs back. Also the run status that every run
// checks before it starts.

#include "shared/fileio.h"

#include <cstdint>
#include <string>

namespace nivor {

// "<scenarioName>-Case<n>".
std::string CaseScenarioName(const std::string& scenarioName, int caseNumber);
// "Automatically generated scenario for uncertainty case <n>".
std::string CaseScenarioDescription(int caseNumber);

// The leading integer of the fifth line of folder/"Scenario.qvp" (0 = the
// results are not current); 0 when the file or the line cannot be read.
int IsScenarioUpToDate(const std::string& folder);
// "Scenario data is not up to date.\nRun scenario before <step>.": the
// step (a calibration, the parameter sets, a distributed-input run, ...)
// works on the inputs and outputs of the scenario's last run, and is
// refused unless IsScenarioUpToDate gives 1.
std::string NotCurrentMessage(const std::string& step);

// The case scenario's "Scenario.qvp": folder name, description, the time
// of its "COMP2EXP.OUT" twice, and "2   0" (results current) after a
// normal engine run, "0   0" otherwise. CR LF line ends.
std::string CaseScenarioFileText(const std::string& folderName, int caseNumber, int64_t comp2expTime, bool runOk);
FileResult WriteCaseScenarioFile(const std::string& scenarioDir, int caseNumber, bool runOk);

// Save As leaves a copy without the engine control file "CNTRL.DAT"; a case
// scenario is imported and run at once and needs it: copied back from
// sourceDir when it has one (none is ok); the error names the file and why.
[[nodiscard]] FileResult CopyEngineControlFile(const std::string& sourceDir, const std::string& newDir);

} // namespace nivor

#endif
