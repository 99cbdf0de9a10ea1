/*
 * Turns the text of a crop file into CHERMESCrop records and back. Reading moves one position
 * forward through the lines: the crop lines of section 1 fix how many crops there are, and each
 * later section must then give one line per crop. Section 2 has to be read before sections 6 to
 * 26, because it sets the phase count their lines are checked against. Records gather in a local
 * list that is handed over only when the whole text passes. Writing follows the same section order
 * and borrows its header lines from a template text.
 */
#include "crops/hermescrop.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/words.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

// An "=" anywhere makes a line a header, so a crop type or name holding one would be read back as
// a header line.
bool HasEquals(const std::string& line) { return line.find('=') != std::string::npos; }
bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// What each value of sections 2 and 3 is, for the reader's messages.
const char* const kSection2Names[14] = {
    "CO2 assimilation rate", "temperature dependency type", "minimum temperature", "rooting depth",
    "value 5",               "N-content function",          "initial Kc",          "start N in shoots",
    "start N in roots",      "number of phases",            "value 11",            "CO2 method",
    "maximum daily N uptake", "N fixing nodules"};
const char* const kSection3Names[10] = {"leaves",         "stems",   "ears",   "other",
                                        "minimum leaf biomass", "minimum stem biomass", "perennial", "legume",
                                        "maximum height", "biomass at half height"};

// Reads the lines of one text in file order; every refusal names the line
// last looked at.
class HermesReader {
public:
    HermesReader(const std::string& text, const std::string& fileName)
        : m_lines(nivor::SplitLines(text)), m_file(fileName)
    {
    }

    HermesRead Read(std::vector<CHERMESCrop>& crops, int& count);

private:
    bool AtEnd() const { return m_pos >= m_lines.size(); }
    const std::string& Line() const { return m_lines[m_pos]; }
    void SkipHeaderGroup()
    {
        while (!AtEnd() && HasEquals(Line()))
            ++m_pos;
    }
    // True when nothing but header and blank lines is left.
    bool OnlyHeadersLeft() const
    {
        // Looks ahead without moving m_pos, so the caller can still report the line it stands on.
        // At the end of the text the answer is true.
        for (std::size_t i = m_pos; i < m_lines.size(); ++i)
            if (!HasEquals(m_lines[i]) && !IsBlank(m_lines[i]))
                return false;
        return true;
    }
    HermesRead Fail(const std::string& what) const
    {
        const std::size_t line = std::min(m_pos, m_lines.empty() ? 0 : m_lines.size() - 1) + 1;
        return {false, m_file + ":" + std::to_string(line) + ": " + what};
    }
    bool ReadCropLine(CHERMESCrop& c, std::string& what) const;
    bool ReadSectionLine(CHERMESCrop& c, int section, std::string& what) const;

    std::vector<std::string> m_lines;
    std::string m_file;
    std::size_t m_pos = 0;
};

std::string Quoted(const std::string& text)
{
    return "\"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "\"";
}

// Splits at the first "(" and requires a blank before it and a ")" as the last character that is
// not a blank or tab. In "WH-Winter Wheat  (WW1)" the "(" is at index 17, so the type is the first
// 16 characters, with one of its two blanks, and the name is "WW1".
bool ReadCropLineText(const std::string& line, CHERMESCrop& c)
{
    // "type (name)": the writer puts one blank before "(", which reading
    // drops, so a type keeps its own trailing blank.
    const std::size_t p = line.find('(');
    // A blank line gives npos here, but then p is npos too and the test below stops before
    // line[last] is read.
    const std::size_t last = line.find_last_not_of(" \t");
    if (p == std::string::npos || p == 0 || line[p - 1] != ' ' || line[last] != ')')
        return false;
    c.m_strType = line.substr(0, p - 1);
    std::string name = line.substr(p);
    // Inner parentheses go as well as the outer pair: "(Maize (late))" gives "Maize late".
    name.erase(std::remove_if(name.begin(), name.end(), [](char ch) { return ch == '(' || ch == ')'; }), name.end());
    c.m_strName = name;
    return true;
}

bool HermesReader::ReadCropLine(CHERMESCrop& c, std::string& what) const
{
    if (ReadCropLineText(Line(), c))
        return true;
    what = "a crop line holds the crop type, \" (\", the name and \")\", found " + Quoted(Line());
    return false;
}

// One value of a line: a real, an int within lo..hi, or a flag (0 or 1).
enum class Kind { Real, Int, Flag, Phases };

// Uses only the pointer that belongs to `kind`, so callers pass null for the others, and section 2
// can pass m_bNodules along with every word. On failure `what` holds the reason, and
// ReadSectionLine puts the section and the value's name or number in front of it.
bool TakeValue(const std::string& word, Kind kind, float* real, int* integer, bool* flag, std::string& what)
{
    NumberStatus s = NumberStatus::Ok;
    int v = 0;
    switch (kind) {
    case Kind::Real:
        s = ParseFloat(word, *real);
        break;
    case Kind::Int:
        s = ParseInt(word, *integer);
        // Only a word that is no number gets its own text; other failures take the common message
        // at the end.
        if (s == NumberStatus::NotANumber) {
            what = "expected a whole number, found " + Quoted(word);
            return false;
        }
        break;
    case Kind::Phases:
        // Limits the count before it serves as a line length: 999 passes, 1000 is refused. It goes
        // through v, so a refused word leaves *integer alone.
        s = ParseIntInRange(word, v, 0, kMaxHermesPhases);
        if (s == NumberStatus::Ok)
            *integer = v;
        else if (s == NumberStatus::OutOfRange) {
            what = Quoted(word) + " is not within 0 to " + std::to_string(kMaxHermesPhases);
            return false;
        }
        break;
    case Kind::Flag:
        // A word that is no number and a number such as 2 get the same message.
        s = ParseIntInRange(word, v, 0, 1);
        if (s == NumberStatus::Ok)
            *flag = v != 0;
        else {
            what = "expected 0 or 1, found " + Quoted(word);
            return false;
        }
        break;
    }
    if (s != NumberStatus::Ok)
        what = DescribeNumberProblem(s, word);
    return s == NumberStatus::Ok;
}

std::string CountProblem(int section, std::size_t wanted, std::size_t found)
{
    const std::string s = "section " + std::to_string(section);
    const std::string f = ", found " + std::to_string(found);
    if (section <= 5)
        return s + " holds " + std::to_string(wanted) + " values per crop" + f;
    return s + " holds one value per development phase (" + std::to_string(wanted) + ")" + f;
}

// Parses the current line as one crop's record of `section` and leaves m_pos to the caller. A
// refusal can leave `c` partly filled, but Read then drops its whole local list.
bool HermesReader::ReadSectionLine(CHERMESCrop& c, int section, std::string& what) const
{
    const std::vector<std::string> w = SplitWords(Line(), " \t\r");
    if (section == 2) {
        if (w.size() != 14) {
            what = CountProblem(2, 14, w.size());
            return false;
        }
        // An entry's place in these two tables is its word's place on the line, and a null in
        // `reals` marks a word that is not a real. WriteCrops lists the same members in the same
        // order, so the two have to change together.
        float* reals[14] = {&c.m_fCO2Assim, nullptr, &c.m_fMinTemp, nullptr, nullptr, nullptr, &c.m_fKcIni,
                            &c.m_fStartNShoot, &c.m_fStartNRoot, nullptr, nullptr, nullptr, &c.m_fMaxNUptake,
                            nullptr};
        int* ints[14] = {nullptr, &c.m_nTempType, nullptr, &c.m_nRootDepth, &c.m_nSection2Value5, &c.m_nNFunction,
                         nullptr, nullptr, nullptr, &c.m_nPhases, &c.m_nSection2Value11, &c.m_nCO2Method,
                         nullptr, nullptr};
        for (std::size_t i = 0; i < 14; ++i) {
            // Words 13 and 9 are tested first because `reals` is null for both. As a plain Int,
            // word 13 would be written through a null pointer, and word 9 would lose its upper
            // limit.
            const Kind kind = i == 13 ? Kind::Flag : i == 9 ? Kind::Phases : reals[i] ? Kind::Real : Kind::Int;
            if (!TakeValue(w[i], kind, reals[i], ints[i], &c.m_bNodules, what)) {
                what = "section 2, " + std::string(kSection2Names[i]) + ": " + what;
                return false;
            }
        }
        return true;
    }
    if (section == 3) {
        if (w.size() != 10) {
            what = CountProblem(3, 10, w.size());
            return false;
        }
        // A flag target decides the kind; the four places without one have their target in
        // `reals`.
        bool* flags[10] = {&c.m_abOrgans[0], &c.m_abOrgans[1], &c.m_abOrgans[2], &c.m_abOrgans[3], nullptr,
                           nullptr,          &c.m_bPerennial,  &c.m_bLegume,    nullptr,          nullptr};
        float* reals[10] = {nullptr, nullptr, nullptr, nullptr, &c.m_fMinLeafBiomass, &c.m_fMinStemBiomass,
                            nullptr, nullptr, &c.m_fMaxHeight, &c.m_fHalfHeightBiomass};
        for (std::size_t i = 0; i < 10; ++i)
            if (!TakeValue(w[i], flags[i] ? Kind::Flag : Kind::Real, reals[i], nullptr, flags[i], what)) {
                what = "section 3, " + std::string(kSection3Names[i]) + ": " + what;
                return false;
            }
        return true;
    }
    // Sections 4 and 5 hold one value per organ, the others one per phase.
    const std::size_t wanted = section <= 5 ? std::size_t(kHermesOrgans) : std::size_t(c.m_nPhases);
    // m_nPhases came from this crop's own section 2 line and lies within 0 to 999, so the cast
    // above cannot wrap. A crop with 0 phases needs a line without words here.
    if (w.size() != wanted) {
        what = CountProblem(section, wanted, w.size());
        return false;
    }
    std::vector<float> values(wanted);
    for (std::size_t i = 0; i < wanted; ++i)
        if (!TakeValue(w[i], Kind::Real, &values[i], nullptr, nullptr, what)) {
            what = "section " + std::to_string(section) + ", value " + std::to_string(i + 1) + ": " + what;
            return false;
        }
    // Section 6 goes to list 0 and section 16 to list 10. Sections 17 to 21 and 22 to 26 each
    // append one organ's list, so the organ index comes from the order of reading, and the crop
    // must start with both outer lists empty.
    if (section <= 5)
        std::copy(values.begin(), values.end(), (section == 4 ? c.m_afInitWeight : c.m_afMaintRate).begin());
    else if (section <= 16)
        c.PhaseList(section - 6) = std::move(values);
    else
        (section <= 21 ? c.m_vvPartitioning : c.m_vvDeathRate).push_back(std::move(values));
    return true;
}

HermesRead HermesReader::Read(std::vector<CHERMESCrop>& crops, int& count)
{
    std::vector<CHERMESCrop> read;
    SkipHeaderGroup();
    // Has to come before the count is read: it also catches a text that has run out, so Line()
    // below has a line to return.
    if (OnlyHeadersLeft()) {
        crops.clear();
        count = 0;
        return {};
    }
    int n = 0;
    // The count must be a whole number of 0 or more, but it is not compared with the crop lines
    // that follow.
    const NumberStatus s = ParseIntInRange(Line(), n, 0, INT_MAX);
    if (s != NumberStatus::Ok)
        return Fail("the number of crops: " + DescribeNumberProblem(s, Line()));
    ++m_pos;
    std::string what;
    // Crop lines run up to the next header line, so a blank line among them is refused as a bad
    // crop line.
    for (; !AtEnd() && !HasEquals(Line()); ++m_pos) {
        CHERMESCrop c;
        if (!ReadCropLine(c, what))
            return Fail(what);
        read.push_back(std::move(c));
    }
    if (read.empty()) {
        // No crops, so no data lines: only header groups may follow.
        if (!OnlyHeadersLeft()) {
            // Moves to the offending line so that Fail names it. No end test is needed, because
            // OnlyHeadersLeft has just found such a line from m_pos on.
            while (HasEquals(Line()) || IsBlank(Line()))
                ++m_pos;
            return Fail("a data line, but section 1 lists no crops");
        }
        crops.clear();
        count = n;
        return {};
    }
    const std::string lines = std::to_string(read.size()) + (read.size() == 1 ? " line" : " lines");
    const std::string ofCrops = " (one per crop of section 1)";
    for (int section = 2; section <= kHermesSections; ++section) {
        const std::string name = "section " + std::to_string(section);
        if (AtEnd())
            return Fail("the file ends before " + name + " of " + std::to_string(kHermesSections));
        // A line without "=" here means the section before has more data lines than there are
        // crops, hence `section - 1` in the message.
        if (!HasEquals(Line()))
            return Fail("section " + std::to_string(section - 1) + " has more than its " + lines + ofCrops);
        SkipHeaderGroup();
        // Nothing on a data line names its crop: line i of each section belongs to crop i of
        // section 1, so i and m_pos advance together.
        for (std::size_t i = 0; i < read.size(); ++i, ++m_pos) {
            if (AtEnd())
                return Fail("the file ends in " + name + ", after " + std::to_string(i) + " of its " + lines + ofCrops);
            if (HasEquals(Line()))
                return Fail(name + " has " + std::to_string(i) + " of its " + lines + ofCrops);
            if (!ReadSectionLine(read[i], section, what))
                return Fail(what + (read.size() > 1 ? " (crop " + std::to_string(i + 1) + ")" : std::string()));
        }
    }
    // Blank lines may follow the last section. Between sections a blank line counts as a data line
    // and is refused as one too many.
    for (; !AtEnd(); ++m_pos)
        if (!HasEquals(Line()) && !IsBlank(Line()))
            return Fail("a data line after the last of the " + std::to_string(kHermesSections) + " sections");
    crops = std::move(read);
    count = n;
    return {};
}

const char* const kCrlf = "\r\n";

// The template's lines one by one; at the end Next gives false.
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

// Copies the next header group of the template; false once it has none.
bool CopyHeaderGroup(std::string& out, LineReader& templ)
{
    // Data lines before the group are passed over, and the line that ends it is consumed too; that
    // one has no "=", so no header is lost. Two groups need at least one other line between them,
    // or they are copied as one.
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

// Writes exactly `count` values, each followed by a blank: a count of 3 with values 1.5 and 2
// gives "1.5 2 0.0 ". Values past the count are left out.
void WritePhaseLine(std::string& out, const std::vector<float>& values, int count)
{
    // The clamp keeps a negative count from becoming a huge unsigned size.
    const std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, kMaxHermesPhases));
    for (std::size_t i = 0; i < n; ++i) {
        if (i < values.size())
            out += FloatToRoundTripStr(values[i]) + " ";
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

// The lists stand in file order, section 6 at index 0 to section 16 at index 10, and reader and
// writer both rely on `section - 6`. The index is not checked, so callers must stay within 0 to
// 10.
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
    // The other overload only picks a member and changes nothing, and the result is const again on
    // return.
    return const_cast<CHERMESCrop*>(this)->PhaseList(index);
}

bool IsHermesSection1Text(const std::string& text)
{
    return text.find_first_of("=()") == std::string::npos;
}

HermesRead CHermesCropFile::ReadCrops(const std::string& text, const std::string& fileName,
                                      std::vector<CHERMESCrop>& crops)
{
    return HermesReader(text, fileName).Read(crops, m_nCropCount);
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
            const auto r = FloatToRoundTripStr;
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
                // Sections 17 and 22 are organ 0. An organ without a list still gets its line, all
                // "0.0 " for the crop's phase count, because the reader expects one line per crop
                // in every section.
                const auto& lists = section <= 21 ? c.m_vvPartitioning : c.m_vvDeathRate;
                const std::size_t organ = static_cast<std::size_t>(section <= 21 ? section - 17 : section - 22);
                static const std::vector<float> kNone;
                WritePhaseLine(out, organ < lists.size() ? lists[organ] : kNone, c.m_nPhases);
            }
        }
    }
    return out;
}
