#include "estimation/suitelog.h"

#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cctype>

namespace nivor {

namespace {

bool says(const std::string& line)
{
    return std::any_of(line.begin(), line.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool startsNoCase(const std::string& text, const char* lead)
{
    return ToLowerAscii(Trim(text)).rfind(lead, 0) == 0;
}

} // namespace

std::string LogReason(const std::vector<std::string>& log, std::size_t most)
{
    // A program that stops on an error may print its usage text after it: the
    // error lines (from the last line that names an error) are the reason.
    std::size_t from = log.size();
    for (std::size_t k = log.size(); k-- > 0;)
        if (ToLowerAscii(log[k]).find("error") != std::string::npos) {
            from = k;
            break;
        }
    std::vector<std::string> reasons;
    if (from < log.size()) {
        // The error's block: its line and what follows up to the next blank
        // or framing line (one blank after the first line is passed over).
        for (std::size_t k = from; k < log.size() && reasons.size() < most && !startsNoCase(log[k], "usage"); ++k) {
            if (says(log[k]))
                reasons.push_back(Trim(log[k]));
            else if (reasons.size() > 1)
                break;
        }
    } else {
        for (auto line = log.rbegin(); line != log.rend() && reasons.size() < most; ++line)
            if (says(*line))
                reasons.insert(reasons.begin(), Trim(*line));
    }
    std::string text;
    for (const std::string& r : reasons)
        text += (text.empty() ? "" : "\n") + r;
    return text;
}

} // namespace nivor
