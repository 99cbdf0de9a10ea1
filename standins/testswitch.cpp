/*
 * Matches a program start against a comma-separated list of switch entries and returns true at the
 * first entry that fits.
 */
#include "standins/testswitch.h"

#include "shared/paths.h"
#include "shared/words.h"

namespace nivor::standin {

bool EndsWithoutOutput(const std::string& program, const std::vector<std::string>& args, const char* setting)
{
    if (!setting)
        return false;
    for (const std::string& entry : SplitWords(setting, ",")) {
        const std::size_t colon = entry.find(':');
        // With no colon substr(0, npos) is the whole entry, so a plain "PARREP" compares whole.
        if (entry.substr(0, colon) != program)
            continue;
        if (colon == std::string::npos)
            return true;
        const std::string argument = entry.substr(colon + 1);
        for (const std::string& a : args)
            if (PathName(a) == argument)
                return true;
    }
    return false;
}

} // namespace nivor::standin
