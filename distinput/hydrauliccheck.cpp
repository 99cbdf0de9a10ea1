/*
 * Scans the lines forward with one index: to the title, to the rule after it, then horizon by
 * horizon until the next rule.
 */
#include "distinput/hydrauliccheck.h"

#include "shared/checkednumbers.h"
#include "shared/pestparameters.h"

bool HydraulicPropertiesInBounds(const std::vector<std::string>& lines)
{
    const std::string rule(72, '=');
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find("=        SOIL HORIZON HYDRAULIC PROPERTIES") == std::string::npos)
        ++i;
    while (i < lines.size() && lines[i].find(rule) == std::string::npos)
        ++i;
    // Without a block the index is already past the end, so the loop is skipped and the text
    // passes.
    for (i += 1; i < lines.size() && lines[i].find(rule) == std::string::npos; i += 3) {
        const std::vector<std::string> words = nivor::SplitBlankWords(lines[i]);
        double s2 = 0;
        // The negated comparison also refuses NaN, while exactly 200 passes.
        if (words.size() < 2 || ParseLeadingDouble(words[1], s2) != NumberStatus::Ok || !(s2 <= 200.0))
            return false;
    }
    return true;
}
