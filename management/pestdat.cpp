/*
 * Splits the pesticide file's text into lines and uses them in two ways: as a tab-separated list
 * for a grid column, and as the name and numbers of one chemical. Both ways cut lines through
 * LineAt and skip the same header, so an entry's position in the list is also the index that
 * ParsePestChemical takes. Nothing is kept between calls.
 */
#include "management/pestdat.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <vector>

namespace {

std::string LineAt(const std::vector<std::string>& lines, std::size_t i)
{
    const std::string& l = lines[i];
    return l.size() > kPestLineLength ? l.substr(0, kPestLineLength) : l;
}

// Names become combo entries and lines of the engine input: a tab would
// split the entry and shift every later index, a lone CR or other control
// character would break the engine's line.
std::string PlainName(std::string name)
{
    for (char& ch : name)
        if (static_cast<unsigned char>(ch) < 0x20)
            ch = ' ';
    return name;
}

} // namespace

std::string PestChemicalList(const std::string& text)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    std::string list = "\t";
    // An empty line still adds an entry: dropping it would shift the entries after it away from
    // their file lines.
    for (std::size_t i = kPestHeaderLines; i < lines.size(); ++i) {
        list += nivor::TrimRight(PlainName(LineAt(lines, i).substr(0, kPestListName))) + "\t";
    }
    return list;
}

std::string ReadPestChemicalList(const std::string& path)
{
    std::string text;
    if (!nivor::ReadFileBytes(path, text).ok)
        return "\t";
    return PestChemicalList(text);
}

PestRead ParsePestChemical(const std::string& text, const std::string& name, int c, PestChemical& out)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    const long long index = kPestHeaderLines + static_cast<long long>(c) - 1; // 0-based line
    const long long lineNo = index + 1;
    if (c < 1 || index >= static_cast<long long>(lines.size()))
        return {false, nivor::StrFormat("%s:%lld: chemical %d is not in the file", name.c_str(), lineNo, c)};
    const std::string line = LineAt(lines, std::size_t(index));
    PestChemical chem;
    chem.name = PlainName(line.substr(0, 32));
    std::string_view rest = line.size() > kPestNameField ? std::string_view(line).substr(kPestNameField) : std::string_view();
    for (int k = 0; k < kPestNumbers; ++k) {
        std::size_t used = 0;
        // A number must end at a blank, a tab or the end of the line, so "12x" is refused rather
        // than read as 12.
        if (ParseLeadingFloat(rest, chem.values[std::size_t(k)], &used) != NumberStatus::Ok ||
            (used < rest.size() && rest[used] != ' ' && rest[used] != '\t'))
            return {false, nivor::StrFormat("%s:%lld: number %d of 13 of \"%s\" is missing or not a number", name.c_str(),
                                            lineNo, k + 1, nivor::TrimRight(chem.name).c_str())};
        rest.remove_prefix(used);
    }
    // Reached only with all 13 numbers read; a refusal leaves the caller's chemical untouched.
    out = chem;
    return {};
}
