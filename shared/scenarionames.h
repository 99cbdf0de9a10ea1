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

// What the user is told of a scenario name IsReservedScenarioName refuses.
std::string ReservedScenarioNameMessage(const std::string& name);

} // namespace nivor

#endif
