#include "shared/scenarionames.h"

namespace nivor {

const std::vector<std::string>& IllegalNameChars()
{
    static const std::vector<std::string> chars = {"<", ">", ":", "\"", "/", "\\", "|", "?", "*"};
    return chars;
}

bool IsUsableScenarioName(const std::string& name)
{
    if (name.find_first_not_of(" \t") == std::string::npos || name == "." || name == "..")
        return false;
    for (const std::string& c : IllegalNameChars())
        if (name.find(c) != std::string::npos)
            return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace nivor
