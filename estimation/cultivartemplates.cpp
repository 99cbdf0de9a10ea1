// Cultivar templates, their par2par pairs, and the initial cultivar values read back.

#include "crops/cropselectionfiles.h"
#include "estimation/cultivarcoefficients.h"
#include "estimation/cultivarlines.h"
#include "estimation/pestfilewriter.h"
#include "shared/words.h"
#include "shared/checkednumbers.h"
#include "shared/cultivarlists.h"
#include "shared/fileio.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char kNotWritten[] = "\n       cul.tpl can not be written.";

// The third field of a potato line: G4 with four significant digits in five characters.
std::string FixedG4(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return "0.000";
    const int q = 4 - static_cast<int>(std::ceil(std::log10(x)));
    const double scale = std::pow(10.0, q);
    const double y = std::trunc(x * scale + 0.5) / scale;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::max(q, 0), y);
    std::string text = buffer;
    while (text.size() > 1 && text[0] == '0')
        text.erase(0, 1);
    return text.substr(0, 5);
}

// The coefficients of a cultivar line (after its first 30 characters) into the slot's initial
// values, in the type's order, up to the first text that is no number.
void ReadLineCoefficients(CPestSettings& s, const std::string& line, int slot, int type)
{
    const std::string_view rest = line.size() > 30 ? std::string_view(line).substr(30) : std::string_view();
    std::size_t pos = 0;
    for (const CultivarCoefficient& c : CultivarCoefficientsOfType(type)) {
        double value = 0;
        std::size_t used = 0;
        if (ParseLeadingDouble(rest.substr(pos), value, &used) != NumberStatus::Ok)
            break;
        (s.*c.initial)[slot] = value;
        pos += used;
    }
}

struct Slot {
    int index;
    std::string cropName, entry, key;
};

struct Group {
    std::string file;
    std::vector<Slot> slots;
};

// The calibrated slots with a crop line, grouped by cultivar file; a group moves to the end when
// a slot joins it.
std::vector<Group> GroupSlotsByCultivarFile(const CPestSettings& s, int crops, const std::vector<std::string>& cropLines)
{
    const std::vector<std::string>& names = DefaultCropNames();
    const std::vector<std::string>& files = DefaultCultivarFiles();
    std::vector<Group> groups;
    for (int i = 0; i < crops; ++i) {
        // A slot without a crop line has no parameters in the control file: no markers either.
        if (!s.CalibrateCrop[i] || s.CropListIndex[i] < 0 ||
            s.CropListIndex[i] >= static_cast<int>(cropLines.size()))
            continue;
        Slot slot{i, {}, cropLines[s.CropListIndex[i]], {}};
        std::string file;
        for (std::size_t j = 0; j < names.size() && j < files.size(); ++j) {
            if (!names[j].empty() && slot.entry.find(names[j]) != std::string::npos) {
                slot.cropName = names[j];
                file = files[j];
                break;
            }
        }
        slot.key = CultivarKey(slot.entry, slot.cropName);
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&file](const Group& g) { return g.file.find(file) != std::string::npos; });
        Group group = it == groups.end() ? Group{file, {}} : *it;
        if (it != groups.end())
            groups.erase(it);
        group.slots.push_back(slot);
        groups.push_back(group);
    }
    return groups;
}

// The slot whose cultivar key begins the line's first 30 characters (the group's last such
// slot), or null.
const Slot* LineOwner(const std::string& prefix, const std::vector<Slot>& slots)
{
    const Slot* owner = nullptr;
    for (const Slot& slot : slots)
        if (IsLineOfCultivar(prefix, slot.key))
            owner = &slot;
    return owner;
}

// Whether the line holds all `fields` coefficients after its 31st character; `tail` is what
// follows them.
bool LineHoldsCoefficients(const std::string& line, std::size_t fields, std::string& tail)
{
    if (line.size() <= 31)
        return false;
    if (fields == 0)
        return true;
    const std::string rest = line.substr(31);
    std::size_t pos = 0, tokens = 0;
    while (tokens < fields) {
        while (pos < rest.size() && rest[pos] == ' ')
            ++pos;
        if (pos >= rest.size())
            break;
        while (pos < rest.size() && rest[pos] != ' ')
            ++pos;
        ++tokens;
    }
    if (tokens != fields)
        return false;
    if (pos < rest.size())
        tail = rest.substr(pos + 1);
    return true;
}

// The marker fields of a calibrated line, " @1p1@ @1p2@ ... @1ph@"; the potato type's third field
// is written as a fixed value.
std::string LineMarkers(const CPestSettings& s, int type, int slot, char mk)
{
    const auto& coefficients = CultivarCoefficientsOfType(type);
    const std::string m = std::to_string(slot + 1);
    std::string markers = " ";
    for (std::size_t c = 0; c < coefficients.size(); ++c) {
        if (c > 0)
            markers += ' ';
        if (type == 6 && c == 2)
            markers += FixedG4(s.G4Initial[slot]);
        else
            markers += mk + m + coefficients[c].code + mk;
    }
    return markers;
}

// The "* parameter data" lines of a slot in the par2par pair: a marker in the template, the
// initial value in the input file.
void DerivationLines(const CPestSettings& s, int type, int slot, CultivarTemplateSet::Files& out)
{
    const auto& coefficients = CultivarCoefficientsOfType(type);
    const std::string m = std::to_string(slot + 1);
    for (std::size_t c = 0; c < coefficients.size(); ++c) {
        if (type == 6 && c == 2)
            continue;
        const std::string name = m + coefficients[c].code;
        out.p2pTemplate += name + "=@" + name + "@\n";
        out.p2pInput += name + "=" + PestNumber((s.*coefficients[c].initial)[slot]) + "\n";
    }
}

// The group's cultivar template (header, then each data line with the markers of the slot it
// belongs to) and the "* parameter data" of its par2par pair; the group's entry ("file s s ...").
std::string GroupTemplates(CPestSettings& s, const Group& group, const std::vector<std::string>& lines, char mk,
                           CultivarTemplateSet::Files& out)
{
    const int type = CropModelTypeOfFile(group.file);
    const std::size_t fields = CultivarCoefficientsOfType(type).size();
    out.culTemplate = std::string("ptf ") + mk + "\n";
    out.p2pTemplate = "ptf @\n* parameter data\n";
    out.p2pInput = "* parameter data\n";
    std::string entry = group.file;
    const std::size_t header = CultivarHeaderLength(lines);
    for (std::size_t i = 0; i < header; ++i)
        out.culTemplate += lines[i] + "\n";
    std::vector<bool> parametersWritten(5, false);
    for (std::size_t i = header; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string prefix = line.substr(0, 30);
        const Slot* owner = LineOwner(prefix, group.slots);
        // The rest must hold every field of the type, or the line stays as it is.
        std::string tail;
        if (!owner || !LineHoldsCoefficients(line, fields, tail)) {
            out.culTemplate += line + "\n";
            entry += " -1";
            continue;
        }
        const int slot = owner->index;
        s.CropModelType[slot] = type;
        // The par2par input starts from the cultivar as the file holds it now.
        ReadLineCoefficients(s, line, slot, type);
        if (type == 0) {
            out.culTemplate += line + "\n";
        } else {
            out.culTemplate += prefix + LineMarkers(s, type, slot, mk) + " " + tail + "\n";
            if (!parametersWritten[slot]) {
                parametersWritten[slot] = true;
                DerivationLines(s, type, slot, out);
            }
        }
        entry += " " + std::to_string(slot);
    }
    return entry;
}

} // namespace

std::size_t CultivarHeaderLength(const std::vector<std::string>& lines)
{
    std::size_t n = lines.empty() ? 0 : 1;
    while (n < lines.size() && !lines[n].empty() && (lines[n][0] == '*' || lines[n][0] == '!' || lines[n][0] == '@'))
        ++n;
    return n;
}

char CultivarMarkerCharacter(const std::vector<std::string>& lines)
{
    for (char c : {'@', '$', '~', '|', '%'}) {
        bool used = false;
        for (const std::string& line : lines)
            used |= line.find(c) != std::string::npos;
        if (!used)
            return c;
    }
    return 0;
}

std::string NoMarkerCharacterMessage(const std::string& file, const std::vector<std::string>& lines)
{
    std::size_t at = 0;
    while (at < lines.size() && lines[at].find('@') == std::string::npos)
        ++at;
    return file + ":" + std::to_string(at + 1) + ": the line holds \"@\" and every other marker character";
}

std::string CultivarKey(const std::string& entry, const std::string& cropName)
{
    const std::size_t at = cropName.empty() ? std::string::npos : entry.find(cropName);
    if (at == std::string::npos)
        return {};
    const auto words = SplitWords(entry.substr(at + cropName.size()), " ");
    return words.empty() ? std::string() : words[0];
}

std::vector<std::string> CPestFileWriter::DssatCropLines(const std::string& cropList)
{
    std::vector<std::string> lines;
    for (const std::string& line : SplitSelectedCrops(cropList))
        if (SelectedCropId(line) > 2000)
            lines.push_back(line);
    return lines;
}

std::vector<std::string> CPestFileWriter::SortedDssatCropLines(const std::string& cropList)
{
    std::vector<std::string> lines = DssatCropLines(cropList);
    // The Cultivar page's list box keeps its lines in alphabetical order.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return nivor::ToLowerAscii(a) < nivor::ToLowerAscii(b);
    });
    return lines;
}

bool CPestFileWriter::LoadCropList(PestResult& result)
{
    // The list is read again for every use: one writer serves every scenario
    // of the session, and one scenario's crops must never mark another's
    // cultivar templates. Only a list read from this very folder stands in
    // when its file has gone since.
    const bool ownList = !m_strCropList.empty() && m_strCropListDir == m_strScenarioDir;
    const std::string path = nivor::FindPathNoCase(ScenarioPath(kCropSelectionFile));
    std::string text;
    if (path.empty() || !nivor::ReadFileBytes(path, text).ok) {
        if (ownList)
            return true;
        m_strCropList.clear();
        result = Fail(std::string("Error: Couldn't open file QVCropSel.qvq") + kNotWritten);
        return false;
    }
    m_strCropList = JoinSelectedCrops(ReadCropSelection(text));
    m_strCropListDir = m_strScenarioDir;
    return true;
}

PestResult CPestFileWriter::BuildCultivarTemplates(CultivarTemplateSet& set)
{
    set = CultivarTemplateSet{};
    const CPestSettings& s = Settings();
    const int crops = std::min(std::max(s.NumCalibratedCrops, 0), 5);
    bool any = false;
    for (int i = 0; i < crops; ++i)
        any |= s.CalibrateCrop[i] != 0;
    if (!any)
        return {};
    PestResult result;
    if (!LoadCropList(result))
        return result;
    const std::vector<Group> groups = GroupSlotsByCultivarFile(s, crops, SortedDssatCropLines(m_strCropList));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        const std::string path = group.file.empty() ? "" : nivor::FindPathNoCase(ScenarioPath(group.file));
        std::vector<std::string> lines;
        if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
            return Fail("Error: Couldn't open file " + group.file + kNotWritten);
        const char mk = CultivarMarkerCharacter(lines);
        if (mk == 0)
            return Fail(NoMarkerCharacterMessage(group.file, lines) + kNotWritten);
        CultivarTemplateSet::Files out;
        set.entries.push_back(GroupTemplates(Settings(), group, lines, mk, out));
        const std::string pair = "* template and model input files\n./" + PestName() + "/cul" + std::to_string(g + 1) +
                                 ".tpl     ./" + group.file + "\n";
        out.p2pTemplate += pair;
        out.p2pInput += pair;
        set.files.push_back(out);
    }
    return {};
}

std::vector<std::string> CPestFileWriter::WriteCultivarTemplates(PestResult* result)
{
    CultivarTemplateSet set;
    PestResult r = BuildCultivarTemplates(set);
    for (std::size_t k = 0; r.ok && k < set.files.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        for (const auto& [name, text] : {std::pair<std::string, const std::string*>{"cul" + n + ".tpl",
                                                                                    &set.files[k].culTemplate},
                                         {"p2pcul" + n + ".tpl", &set.files[k].p2pTemplate},
                                         {"p2pcul" + n + ".in", &set.files[k].p2pInput}}) {
            const nivor::FileResult written = nivor::WriteFileAtomic(PestPath(name), *text);
            if (!written.ok) {
                r = Fail("Error: Couldn't write " + name + "\n" + written.error);
                break;
            }
        }
    }
    if (result)
        *result = r;
    return r.ok ? set.entries : std::vector<std::string>{};
}

PestResult CPestFileWriter::ReadCultivarCoefficients(std::vector<std::string> entries)
{
    CPestSettings& s = Settings();
    for (const std::string& entry : entries) {
        const auto words = SplitWords(entry, " ");
        if (words.empty())
            continue;
        const std::string path = nivor::FindPathNoCase(ScenarioPath(words[0]));
        std::vector<std::string> lines;
        if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
            return Fail("Error: Couldn't open file " + words[0]);
        std::size_t line = CultivarHeaderLength(lines);
        for (std::size_t w = 1; w < words.size() && line < lines.size(); ++w, ++line) {
            int slot = -1;
            if (ParseInt(words[w], slot) != NumberStatus::Ok)
                break;
            if (slot < 0 || slot > 4)
                continue;
            ReadLineCoefficients(s, lines[line], slot, s.CropModelType[slot]);
        }
    }
    return {};
}
