#include "crops/hermescrop.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"

#include <algorithm>
#include <cstdio>
#include <cstddef>

namespace {

bool HasEquals(const std::string& line) { return line.find('=') != std::string::npos; }

// Reads lines one by one; at the end `next` gives false.
class LineReader {
public:
    explicit LineReader(const std::string& text) : m_lines(nivor::SplitLines(text)) {}
    bool Next(std::string& line)
    {
        if (m_pos >= m_lines.size())
            return false;
        line = m_lines[m_pos++];
        return true;
    }

private:
    std::vector<std::string> m_lines;
    std::size_t m_pos = 0;
};

// Reads until a line without "=" (an empty line is one); false at the end.
bool SkipCommentLines(LineReader& in, std::string& line)
{
    while (in.Next(line))
        if (!HasEquals(line))
            return true;
    return false;
}

// The white-space separated words of a line taken one by one; the first
// word that is not a number of the wanted kind stops the line.
class ValueReader {
public:
    explicit ValueReader(const std::string& line) : m_line(line) {}

    bool Real(float& out)
    {
        std::string word;
        if (!Word(word) || ParseFloat(word, out) != NumberStatus::Ok)
            return Stop();
        return true;
    }
    bool Int(int& out, int lo = -2147483647 - 1, int hi = 2147483647)
    {
        std::string word;
        if (!Word(word) || ParseIntInRange(word, out, lo, hi) != NumberStatus::Ok)
            return Stop();
        return true;
    }
    bool Flag(bool& out)
    {
        int v = 0;
        if (!Int(v, 0, 1))
            return false;
        out = v != 0;
        return true;
    }
    std::vector<float> AllReals()
    {
        std::vector<float> values;
        float v = 0;
        while (Real(v))
            values.push_back(v);
        return values;
    }

private:
    bool Word(std::string& word)
    {
        if (m_stopped)
            return false;
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t' || m_line[m_pos] == '\r'))
            ++m_pos;
        const std::size_t start = m_pos;
        while (m_pos < m_line.size() && m_line[m_pos] != ' ' && m_line[m_pos] != '\t' && m_line[m_pos] != '\r')
            ++m_pos;
        word = m_line.substr(start, m_pos - start);
        return !word.empty();
    }
    bool Stop()
    {
        m_stopped = true;
        return false;
    }

    const std::string& m_line;
    std::size_t m_pos = 0;
    bool m_stopped = false;
};

void ReadSection2(CHERMESCrop& c, const std::string& line)
{
    ValueReader v(line);
    // The chain stops at the first value that does not read.
    (void)(v.Real(c.m_fCO2Assim) && v.Int(c.m_nTempType) && v.Real(c.m_fMinTemp) && v.Int(c.m_nRootDepth) &&
           v.Int(c.m_nSection2Value5) && v.Int(c.m_nNFunction) && v.Real(c.m_fKcIni) && v.Real(c.m_fStartNShoot) &&
           v.Real(c.m_fStartNRoot) && v.Int(c.m_nPhases, 0, kMaxHermesPhases) && v.Int(c.m_nSection2Value11) &&
           v.Int(c.m_nCO2Method) && v.Real(c.m_fMaxNUptake) && v.Flag(c.m_bNodules));
}

void ReadSection3(CHERMESCrop& c, const std::string& line)
{
    ValueReader v(line);
    (void)(v.Flag(c.m_abOrgans[0]) && v.Flag(c.m_abOrgans[1]) && v.Flag(c.m_abOrgans[2]) &&
           v.Flag(c.m_abOrgans[3]) && v.Real(c.m_fMinLeafBiomass) && v.Real(c.m_fMinStemBiomass) &&
           v.Flag(c.m_bPerennial) && v.Flag(c.m_bLegume) && v.Real(c.m_fMaxHeight) &&
           v.Real(c.m_fHalfHeightBiomass));
}

void ReadOrganArray(std::array<float, kHermesOrgans>& values, const std::string& line)
{
    ValueReader v(line);
    for (float& f : values)
        if (!v.Real(f))
            break;
}

// Section s (2..26) of one crop.
void ReadSectionLine(CHERMESCrop& c, int section, const std::string& line)
{
    if (section == 2)
        ReadSection2(c, line);
    else if (section == 3)
        ReadSection3(c, line);
    else if (section == 4)
        ReadOrganArray(c.m_afInitWeight, line);
    else if (section == 5)
        ReadOrganArray(c.m_afMaintRate, line);
    else if (section <= 16) {
        std::vector<float>& list = c.PhaseList(section - 6);
        const std::vector<float> values = ValueReader(line).AllReals();
        list.insert(list.end(), values.begin(), values.end());
    } else if (section <= 21)
        c.m_vvPartitioning.push_back(ValueReader(line).AllReals());
    else
        c.m_vvDeathRate.push_back(ValueReader(line).AllReals());
}

void ReadCropLine(CHERMESCrop& c, const std::string& line)
{
    const std::size_t p = line.find('(');
    if (p == std::string::npos) {
        c.m_strType = line; // no name at all
        return;
    }
    c.m_strType = p == 0 ? line : line.substr(0, p - 1);
    std::string name = line.substr(p);
    std::size_t lead = 0;
    while (lead < name.size() && (name[lead] == ' ' || name[lead] == '\t'))
        ++lead;
    name.erase(0, lead);
    name.erase(std::remove_if(name.begin(), name.end(), [](char ch) { return ch == '(' || ch == ')'; }), name.end());
    c.m_strName = name;
}

const char* const kCrlf = "\r\n";

// Copies the next header group of the template; false once it has none.
bool CopyHeaderGroup(std::string& out, LineReader& templ)
{
    std::string line;
    bool found = false;
    while (templ.Next(line)) {
        if (HasEquals(line)) {
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    do {
        out += line;
        out += kCrlf;
    } while (templ.Next(line) && HasEquals(line));
    return true;
}

void WritePhaseLine(std::string& out, const std::vector<float>& values, int count)
{
    const std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, kMaxHermesPhases));
    for (std::size_t i = 0; i < n; ++i) {
        if (i < values.size())
            out += FormatHermesReal(values[i]) + " ";
        else
            out += "0.0 ";
    }
    out += kCrlf;
}

void WriteValues(std::string& out, const std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += words[i];
    }
    out += kCrlf;
}

std::string Flag(bool b) { return b ? "1" : "0"; }

} // namespace

std::vector<float>& CHERMESCrop::PhaseList(int index)
{
    std::vector<float>* lists[kHermesPhaseLists] = {&m_vTempSum,        &m_vBaseTemp,       &m_vVernalisation,
                                                    &m_vDayLength,      &m_vBaseDayLength,  &m_vDroughtStress,
                                                    &m_vCritAirContent, &m_vSpecLeafArea,   &m_vRootNContent,
                                                    &m_vKcEnd,          &m_vGrowthStage};
    return *lists[index];
}

const std::vector<float>& CHERMESCrop::PhaseList(int index) const
{
    return const_cast<CHERMESCrop*>(this)->PhaseList(index);
}

std::string FormatHermesReal(float value)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

bool IsHermesSection1Text(const std::string& text)
{
    return text.find_first_of("=()") == std::string::npos;
}

std::vector<CHERMESCrop> CHermesCropFile::ReadCrops(const std::string& text)
{
    std::vector<CHERMESCrop> crops;
    LineReader in(text);
    std::string line;
    if (!SkipCommentLines(in, line))
        return crops;
    int count = 0;
    if (ParseLeadingInt(line, count) == NumberStatus::Ok)
        m_nCropCount = count;
    bool more = in.Next(line);
    while (more && !HasEquals(line)) {
        CHERMESCrop crop;
        ReadCropLine(crop, line);
        crops.push_back(std::move(crop));
        more = in.Next(line);
    }
    if (!more || crops.empty())
        return crops;
    for (int section = 2; section <= kHermesSections; ++section) {
        if (!SkipCommentLines(in, line))
            break;
        bool ended = false;
        for (std::size_t i = 0; i < crops.size(); ++i) {
            if (i > 0 && !in.Next(line)) {
                ended = true;
                break;
            }
            ReadSectionLine(crops[i], section, line);
        }
        if (ended || !in.Next(line))
            break;
    }
    return crops;
}

std::string CHermesCropFile::WriteCrops(const std::string& templateText, const std::vector<CHERMESCrop>& crops) const
{
    std::string out;
    LineReader templ(templateText);
    for (int section = 1; section <= kHermesSections; ++section) {
        if (!CopyHeaderGroup(out, templ)) {
            out += "=";
            out += kCrlf;
        }
        if (section == 1) {
            out += std::to_string(crops.size()) + kCrlf;
            for (const CHERMESCrop& c : crops)
                out += c.m_strType + " (" + c.m_strName + ")" + kCrlf;
            continue;
        }
        for (const CHERMESCrop& c : crops) {
            const auto r = FormatHermesReal;
            const auto i = [](int v) { return std::to_string(v); };
            if (section == 2)
                WriteValues(out, {r(c.m_fCO2Assim), i(c.m_nTempType), r(c.m_fMinTemp), i(c.m_nRootDepth),
                                  i(c.m_nSection2Value5), i(c.m_nNFunction), r(c.m_fKcIni), r(c.m_fStartNShoot),
                                  r(c.m_fStartNRoot), i(c.m_nPhases), i(c.m_nSection2Value11), i(c.m_nCO2Method),
                                  r(c.m_fMaxNUptake), Flag(c.m_bNodules)});
            else if (section == 3)
                WriteValues(out, {Flag(c.m_abOrgans[0]), Flag(c.m_abOrgans[1]), Flag(c.m_abOrgans[2]),
                                  Flag(c.m_abOrgans[3]), r(c.m_fMinLeafBiomass), r(c.m_fMinStemBiomass),
                                  Flag(c.m_bPerennial), Flag(c.m_bLegume), r(c.m_fMaxHeight),
                                  r(c.m_fHalfHeightBiomass)});
            else if (section <= 5) {
                for (float f : section == 4 ? c.m_afInitWeight : c.m_afMaintRate)
                    out += r(f) + " ";
                out += kCrlf;
            } else if (section <= 16)
                WritePhaseLine(out, c.PhaseList(section - 6), c.m_nPhases);
            else {
                const auto& lists = section <= 21 ? c.m_vvPartitioning : c.m_vvDeathRate;
                const std::size_t organ = static_cast<std::size_t>(section <= 21 ? section - 17 : section - 22);
                static const std::vector<float> kNone;
                WritePhaseLine(out, organ < lists.size() ? lists[organ] : kNone, c.m_nPhases);
            }
        }
    }
    return out;
}
