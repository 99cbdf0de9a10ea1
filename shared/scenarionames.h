#ifndef SHARED_SCENARIONAMES_H
#define SHARED_SCENARIONAMES_H

// Names of projects and scenarios become folder names and file text: the
// characters they must not hold, and the test a name read back from a file
// ("Project.qvp", an argument file) passes before it is used as a path.

#include <string>
#include <vector>

namespace nivor {

// The nine characters a project or scenario name must not contain, in the
// order they are tested: < > : " / \ | ? *
const std::vector<std::string>& IllegalNameChars();

// True for a name that can stand as one folder below the project: not
// empty or only blanks, not reserved (IsReservedScenarioName), none of the
// nine characters, no control character.
bool IsUsableScenarioName(const std::string& name);

// True for a name that begins with "~" or ".": the workbench keeps such
// names for its own folders and files beside the scenarios (working
// backups "~<name>", lock files, copies in progress), which are never
// listed. A scenario of such a name would not be listed either, and could
// be taken for one of them.
bool IsReservedScenarioName(const std::string& name);

// What the user is told of a scenario name IsReservedScenarioName refuses:
// why, then a line that asks for another name. The reason alone serves
// where there is no name to choose (a folder found as it is): the caller
// adds what to do.
std::string ReservedScenarioNameMessage(const std::string& name);
std::string ReservedScenarioNameReason(const std::string& name);

// A new name that ends with a blank or tab: the lists show it as the name
// without, so "Trail " would stand beside "Trail" as a row of the same look.
bool EndsWithBlank(const std::string& name);
// What the user is told of it; `prefix` as the other name checks' ("New
// Scenario Name: ").
std::string EndsWithBlankMessage(const std::string& name, const std::string& prefix);

} // namespace nivor

#endif
