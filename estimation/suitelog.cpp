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

bool wordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The line names an error: "error" or "errors" as a word of its own. A
// setting the record echoes ("panther_agent_restart_on_error: 0") holds
// the letters without naming one.
bool namesError(const std::string& line)
{
    const std::string lower = ToLowerAscii(line);
    for (std::size_t at = lower.find("error"); at != std::string::npos; at = lower.find("error", at + 1)) {
        std::size_t end = at + 5;
        if (end < lower.size() && lower[end] == 's')
            ++end;
        if ((at == 0 || !wordCharacter(lower[at - 1])) && (end == lower.size() || !wordCharacter(lower[end])))
            return true;
    }
    return false;
}

} // namespace

std::string LogReason(const std::vector<std::string>& log, std::size_t most)
{
    // A program that stops on an error may print its usage text after it: the
    // error lines (from the last line that names an error) are the reason.
    std::size_t from = log.size();
    for (std::size_t k = log.size(); k-- > 0;)
        if (namesError(log[k])) {
            from = k;
            break;
        }
    std::vector<std::string> reasons;
    if (from < log.size()) {
        // The error's block: its line and what follows up to the next blank
        // or framing line (one blank after the first line is passed over),
        // or up to the usage text. The error's own line is the reason even
        // when it begins with "usage" ("Usage error: ...").
        for (std::size_t k = from; k < log.size() && reasons.size() < most && (k == from || !startsNoCase(log[k], "usage"));
             ++k) {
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
