/*
 * Tests names that are to become folder names and words the messages for those refused.
 * IsUsableScenarioName joins the blank, reserved and character tests; a trailing blank is tested
 * apart, so "Trail " passes there and is caught by EndsWithBlank. The message functions test
 * nothing themselves.
 */
#include "shared/scenarionames.h"

namespace nivor {

const std::vector<std::string>& IllegalNameChars()
{
    static const std::vector<std::string> chars = {"<", ">", ":", "\"", "/", "\\", "|", "?", "*"};
    return chars;
}

bool IsUsableScenarioName(const std::string& name)
{
    // An empty name also gives npos, so it is refused here like one of blanks.
    if (name.find_first_not_of(" \t") == std::string::npos || IsReservedScenarioName(name))
        return false;
    for (const std::string& c : IllegalNameChars())
        if (name.find(c) != std::string::npos)
            return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
    // characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool IsReservedScenarioName(const std::string& name)
{
    return !name.empty() && (name[0] == '~' || name[0] == '.');
}

std::string ReservedScenarioNameReason(const std::string& name)
{
    return "The scenario name \"" + name + "\" begins with \"" + name.substr(0, 1) +
           "\".\nNames that begin with \"~\" or \".\" are kept for the workbench's own folders beside the "
           "scenarios (working backups, copies in progress), which the project never lists: a scenario of such a "
           "name would not be listed either, and could be taken for one of them.";
}

std::string ReservedScenarioNameMessage(const std::string& name)
{
    return ReservedScenarioNameReason(name) + "\nPlease choose a name that begins with another character.";
}

bool EndsWithBlank(const std::string& name)
{
    // back() is undefined on an empty string, so the empty test comes first.
    return !name.empty() && (name.back() == ' ' || name.back() == '\t');
}

std::string EndsWithBlankMessage(const std::string& name, const std::string& prefix)
{
    return prefix + "\"" + name + "\" ends with a blank, which no list shows: it would look the same as the name "
           "without it.\n  Please remove the blank from the end of the name";
}

} // namespace nivor
