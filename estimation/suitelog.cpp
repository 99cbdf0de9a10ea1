#include "estimation/suitelog.h"

#include "shared/strformat.h"

#include <algorithm>
#include <cctype>

namespace nivor {

std::string LogReason(const std::vector<std::string>& log, std::size_t most)
{
    std::vector<std::string> reasons;
    for (auto line = log.rbegin(); line != log.rend() && reasons.size() < most; ++line) {
        const bool says = std::any_of(line->begin(), line->end(),
                                      [](unsigned char c) { return std::isalnum(c) != 0; });
        if (says)
            reasons.push_back(Trim(*line));
    }
    std::string text;
    for (auto line = reasons.rbegin(); line != reasons.rend(); ++line)
        text += (text.empty() ? "" : "\n") + *line;
    return text;
}

} // namespace nivor
