#include "distinput/custdistfile.h"

#include "shared/paths.h"
#include "shared/words.h"

#include <algorithm>
#include <cstdio>

namespace custdist {

const char kFileName[] = "QVCustomDistribution.dat";

namespace {

const char* const kNames[kProperties] = {"Field capacity (1/3 bar)", "Field capacity (15 bar)",
    "Saturated Hydraulic Conductivity (Ksat) [cm/hr]", "Bulk Density [g/cm^3]"};
// The banner names the last two sections its own way.
const char* const kBannerTitles[kProperties] = {"Field capacity (1/3 bar)", "Field capacity (15 bar)",
    "Saturated Hydraulic Conductivity (KSAT) [cm/hr]", "Bulk Density (BD) [g/cm^3]"};

const std::string kSeparator(87, '=');

bool IsTitleLine(const std::string& line, int property)
{
    const std::string text = nivor::ToLowerAscii(line);
    return text.find(nivor::ToLowerAscii(kNames[property])) != std::string::npos
        || text.find(nivor::ToLowerAscii(kBannerTitles[property])) != std::string::npos;
}

bool HasEquals(const std::string& line)
{
    return line.find('=') != std::string::npos;
}

std::string PathIn(const std::string& folder)
{
    return folder.empty() ? std::string(kFileName) : folder + "/" + kFileName;
}

} // namespace

const char* PropertyName(int property)
{
    return property >= 0 && property < kProperties ? kNames[property] : "";
}

std::vector<std::string> BannerLines()
{
    std::vector<std::string> lines = {kSeparator,
        "========================== NIVOR2 Custom Distribution =================================",
        "=========================== Distributions By Horizon ==================================",
        "================================ Version 1.00 =========================================", kSeparator, ""};
    const char* const described[kProperties] = {"Field Capacity", "Field Capacity",
        "saturated hydraulic conductivity", "bulk density"};
    const char* const measured[kProperties] = {"capacity", "capacity", "KSAT", "BD"};
    for (int p = 0; p < kProperties; ++p) {
        lines.push_back(kSeparator);
        lines.push_back(std::string("=           ") + kBannerTitles[p]);
        lines.push_back(std::string("=           Each Section is the ") + described[p] + " by horizon");
        lines.push_back("=           Example:     LAYER     AMOUNT");
        lines.push_back("=                  Where LAYER is the horizon number");
        lines.push_back(std::string("=                  And AMOUNT is the measured ") + measured[p] + ".");
        lines.push_back("=                  Repeated for number of profiles.");
        lines.push_back(kSeparator);
        lines.push_back("");
        if (p + 1 < kProperties)
            lines.push_back("");
    }
    return lines;
}

std::string LayerLine(int layer, const std::string& value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%7d", layer);
    std::string line = number;
    // A value of 13 characters or more keeps one blank before it: written
    // whole against the number it would read back as part of it.
    line.append(value.size() < 13 ? 13 - value.size() : 1, ' ');
    return line + value;
}

Sets ReadSets(const std::vector<std::string>& lines, int property)
{
    Sets sets;
    if (property < 0 || property >= kProperties)
        return sets;
    size_t i = 0;
    while (i < lines.size() && !IsTitleLine(lines[i], property))
        ++i;
    // The section's header: up to the first line that is empty or has no "=".
    while (i < lines.size() && !lines[i].empty() && HasEquals(lines[i]))
        ++i;
    ++i; // past that line
    while (i < lines.size() && !HasEquals(lines[i])) {
        std::vector<std::string> set;
        // A line holding "=" ends the section even inside a set: a set whose
        // empty line is missing must not take in the next section's header.
        for (; i < lines.size() && !lines[i].empty() && !HasEquals(lines[i]); ++i) {
            const std::vector<std::string> words = SplitWords(lines[i], " \t");
            set.push_back(words.size() > 1 ? words[1] : std::string());
        }
        if (i < lines.size() && lines[i].empty())
            ++i; // the empty line that ends the set
        if (!set.empty())
            sets.push_back(std::move(set));
    }
    return sets;
}

std::vector<std::string> ReplaceSets(const std::vector<std::string>& lines, int property, const Sets& sets)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < lines.size() && !IsTitleLine(lines[i], property))
        out.push_back(lines[i++]);
    while (i < lines.size() && !lines[i].empty() && HasEquals(lines[i]))
        out.push_back(lines[i++]);
    if (i < lines.size())
        out.push_back(lines[i++]); // the empty line after the header
    while (i < lines.size() && !HasEquals(lines[i]))
        ++i; // the old sets
    for (const std::vector<std::string>& set : sets) {
        for (size_t d = 0; d < set.size(); ++d)
            out.push_back(LayerLine(int(d) + 1, set[d]));
        out.push_back("");
    }
    out.insert(out.end(), lines.begin() + std::ptrdiff_t(i), lines.end());
    return out;
}

bool LoadSets(const std::string& folder, int property, Sets& sets)
{
    sets.clear();
    const std::string path = nivor::FindPathNoCase(PathIn(folder));
    std::vector<std::string> lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
        return false;
    sets = ReadSets(lines, property);
    return true;
}

nivor::FileResult SaveSets(const std::string& folder, int property, const Sets& sets)
{
    std::string path = nivor::FindPathNoCase(PathIn(folder));
    std::vector<std::string> lines;
    if (path.empty()) {
        path = PathIn(folder);
        lines = BannerLines();
    } else {
        nivor::FileResult read = nivor::ReadTextLines(path, lines);
        if (!read.ok)
            return read;
    }
    return nivor::WriteFileAtomic(path, nivor::JoinLines(ReplaceSets(lines, property, sets), nivor::LineEnd::CRLF));
}

} // namespace custdist
