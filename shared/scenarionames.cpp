#include "shared/scenarionames.h"

namespace nivor {

const std::vector<std::string>& IllegalNameChars()
{
    static const std::vector<std::string> chars = {"<", ">", ":", "\"", "/", "\\", "|", "?", "*"};
    return chars;
}

bool IsUsableScenarioName(const std::string& name)
{
    if (name.find_first_not_of(" \t") == std::string::npos || IsReservedScenarioName(name))
        return false;
    for (const std::string& c : IllegalNameChars())
        if (name.find(c) != std::string::npos)
            return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool IsReservedScenarioName(const std::string& name)
{
    return !name.empty() && (name[0] == '~' || name[0] == '.');
}

std::string ReservedScenarioNameMessage(const std::string& name)
{
    return "The scenario name \"" + name + "\" begins with \"" + name.substr(0, 1) +
           "\".\nNames that begin with \"~\" or \".\" are kept for the workbench's own folders beside the "
           "scenarios (working backups, copies in progress), which the project never lists: a scenario of such a "
           "name would not be listed either, and could be taken for one of them.\nPlease choose a name that begins "
           "with another character.";
}

} // namespace nivor
