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

bool NamesProperty(const std::string& lowered, int property)
{
    return lowered.find(nivor::ToLowerAscii(kNames[property])) != std::string::npos
        || lowered.find(nivor::ToLowerAscii(kBannerTitles[property])) != std::string::npos;
}

// The property's title: a line naming it and no other property (a line
// naming two would make one section of two, and a save of one would
// rewrite the other).
bool IsTitleLine(const std::string& line, int property)
{
    const std::string text = nivor::ToLowerAscii(line);
    if (!NamesProperty(text, property))
        return false;
    for (int p = 0; p < kProperties; ++p)
        if (p != property && NamesProperty(text, p))
            return false;
    return true;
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

namespace {

// A property's block of the banner, which is also the section's header.
std::vector<std::string> SectionHeader(int p)
{
    const char* const described[kProperties] = {"Field Capacity", "Field Capacity",
        "saturated hydraulic conductivity", "bulk density"};
    const char* const measured[kProperties] = {"capacity", "capacity", "KSAT", "BD"};
    return {kSeparator,
            std::string("=           ") + kBannerTitles[p],
            std::string("=           Each Section is the ") + described[p] + " by horizon",
            "=           Example:     LAYER     AMOUNT",
            "=                  Where LAYER is the horizon number",
            std::string("=                  And AMOUNT is the measured ") + measured[p] + ".",
            "=                  Repeated for number of profiles.",
            kSeparator,
            ""};
}

// A line naming any property, which ends the sets before it.
bool IsAnyTitleLine(const std::string& line)
{
    const std::string text = nivor::ToLowerAscii(line);
    for (int p = 0; p < kProperties; ++p)
        if (NamesProperty(text, p))
            return true;
    return false;
}

// Where a property's sets lie: [setsBegin, setsEnd) of the lines, after
// its title, the header lines holding "=" that follow it and the one line
// without "=" that ends them. The title line is header whatever it holds;
// the sets end at a line holding "=" or at another section's title, so a
// hand-edited title without "=" is never taken for a value.
struct Section {
    bool found = false;
    bool headerEnded = false; // false: the file (or the section) ends with the header
    std::size_t setsBegin = 0, setsEnd = 0;
};

Section FindSection(const std::vector<std::string>& lines, int property)
{
    Section s;
    std::size_t i = 0;
    while (i < lines.size() && !IsTitleLine(lines[i], property))
        ++i;
    if (i >= lines.size())
        return s;
    s.found = true;
    ++i; // the title
    while (i < lines.size() && !lines[i].empty() && HasEquals(lines[i]) && !IsAnyTitleLine(lines[i]))
        ++i;
    if (i < lines.size() && !IsAnyTitleLine(lines[i])) {
        ++i; // the line that ends the header
        s.headerEnded = true;
    }
    s.setsBegin = i;
    while (i < lines.size() && !HasEquals(lines[i]) && !IsAnyTitleLine(lines[i]))
        ++i;
    s.setsEnd = i;
    return s;
}

} // namespace

std::vector<std::string> BannerLines()
{
    std::vector<std::string> lines = {kSeparator,
        "========================== NIVOR2 Custom Distribution =================================",
        "=========================== Distributions By Horizon ==================================",
        "================================ Version 1.00 =========================================", kSeparator, ""};
    for (int p = 0; p < kProperties; ++p) {
        const std::vector<std::string> header = SectionHeader(p);
        lines.insert(lines.end(), header.begin(), header.end());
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

Sets ReadSets(const std::vector<std::string>& lines, int property, int* notes)
{
    Sets sets;
    if (notes)
        *notes = 0;
    if (property < 0 || property >= kProperties)
        return sets;
    const Section section = FindSection(lines, property);
    if (!section.found)
        return sets;
    std::size_t i = section.setsBegin;
    while (i < section.setsEnd) {
        std::vector<std::string> set;
        // A line holding "=" ends the section even inside a set: a set whose
        // empty line is missing must not take in the next section's header.
        for (; i < section.setsEnd && !lines[i].empty(); ++i) {
            const std::vector<std::string> words = SplitWords(lines[i], " \t");
            set.push_back(words.size() > 1 ? words[1] : std::string());
            if (notes && words.size() > 2)
                ++*notes;
        }
        if (i < section.setsEnd && lines[i].empty())
            ++i; // the empty line that ends the set
        if (!set.empty())
            sets.push_back(std::move(set));
    }
    return sets;
}

std::vector<std::string> ReplaceSets(const std::vector<std::string>& lines, int property, const Sets& sets)
{
    const Section section = FindSection(lines, property);
    std::vector<std::string> out;
    if (section.found) {
        out.assign(lines.begin(), lines.begin() + std::ptrdiff_t(std::min(section.setsBegin, lines.size())));
        // A header that nothing ends: the sets need the line that ends it first.
        if (!section.headerEnded)
            out.push_back("");
    } else {
        // A file without the section (an empty file, a note, a banner cut
        // short) gets the section's header: sets without it would never
        // read back, while the record counts them.
        out = lines;
        if (!out.empty() && !out.back().empty())
            out.push_back("");
        const std::vector<std::string> header = SectionHeader(property);
        out.insert(out.end(), header.begin(), header.end());
    }
    for (const std::vector<std::string>& set : sets) {
        for (size_t d = 0; d < set.size(); ++d)
            out.push_back(LayerLine(int(d) + 1, set[d]));
        out.push_back("");
    }
    if (section.found)
        out.insert(out.end(), lines.begin() + std::ptrdiff_t(std::min(section.setsEnd, lines.size())), lines.end());
    return out;
}

bool LoadSets(const std::string& folder, int property, Sets& sets, int* notes)
{
    sets.clear();
    if (notes)
        *notes = 0;
    const std::string path = nivor::FindPathNoCase(PathIn(folder));
    std::vector<std::string> lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
        return false;
    sets = ReadSets(lines, property, notes);
    return true;
}

nivor::FileResult SaveSets(const std::string& folder, int property, const Sets& sets)
{
    std::string path = nivor::FindPathNoCase(PathIn(folder));
    std::vector<std::string> lines;
    nivor::LineEnd end = nivor::LineEnd::CRLF;
    if (path.empty()) {
        path = PathIn(folder);
        lines = BannerLines();
    } else {
        std::string bytes;
        nivor::FileResult read = nivor::ReadFileBytes(path, bytes);
        if (!read.ok)
            return read;
        const std::size_t lf = bytes.find('\n');
        if (lf != std::string::npos && (lf == 0 || bytes[lf - 1] != '\r'))
            end = nivor::LineEnd::LF;
        lines = nivor::SplitLines(bytes);
    }
    return nivor::WriteFileIfChanged(path, nivor::JoinLines(ReplaceSets(lines, property, sets), end));
}

} // namespace custdist
