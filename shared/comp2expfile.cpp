#include "shared/comp2expfile.h"

#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/words.h"

#include <algorithm>

std::optional<std::vector<std::string>> ReadComparisonLines(const std::string& folder)
{
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(folder.empty() ? "." : folder, kComp2ExpFile));
    std::vector<std::string> lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
        return std::nullopt;
    return lines;
}

std::size_t FindComparisonLine(const std::vector<std::string>& lines, std::string_view text, std::size_t from,
                               std::size_t to)
{
    to = std::min(to, lines.size());
    for (std::size_t i = from; i < to; ++i)
        if (lines[i].find(text) != std::string::npos)
            return i;
    return to;
}

std::size_t ComparisonSummaryLine(const std::vector<std::string>& lines)
{
    return FindComparisonLine(lines, kComp2ExpSummaryTitle);
}

std::vector<std::string> ComparisonFields(std::string_view line) { return SplitWords(line); }
