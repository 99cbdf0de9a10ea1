#include "standins/pest/pestcontrol.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"

#include <cstdio>

namespace nivor::pest {

namespace {

// A control file of more lines or values is no file the workbench writes.
constexpr std::size_t kMaxLines = 200000;
constexpr std::size_t kMaxLineLength = 4096;

bool isHeader(const std::string& line)
{
    const std::size_t p = line.find_first_not_of(" \t");
    return p != std::string::npos && line[p] == '*';
}

bool numberAt(const std::vector<std::string>& w, std::size_t k, double& v)
{
    return k < w.size() && ParseDouble(w[k], v) == NumberStatus::Ok;
}

} // namespace

std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string cur;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord)
                words.push_back(cur);
            cur.clear();
            inWord = false;
            continue;
        }
        cur += c;
        inWord = true;
    }
    if (inWord)
        words.push_back(cur);
    return words;
}

std::string FormatNumber(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.8g", v);
    return buf;
}

int FindSection(const std::vector<std::string>& lines, const std::string& header)
{
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (isHeader(lines[k]) && ToLowerAscii(lines[k]).find(ToLowerAscii(header)) != std::string::npos)
            return static_cast<int>(k);
    return -1;
}

int SectionEnd(const std::vector<std::string>& lines, int start)
{
    int k = start + 1;
    while (k < static_cast<int>(lines.size()) && !isHeader(lines[k]))
        ++k;
    return k;
}

int ControlFile::FindParameter(const std::string& name) const
{
    for (std::size_t k = 0; k < parameters.size(); ++k)
        if (EqualsNoCase(parameters[k].name, name))
            return static_cast<int>(k);
    return -1;
}

int ControlFile::FindObservation(const std::string& name) const
{
    for (std::size_t k = 0; k < observations.size(); ++k)
        if (EqualsNoCase(observations[k].name, name))
            return static_cast<int>(k);
    return -1;
}

namespace {

// One reading of a control file: its lines, the label its messages name and
// the first fault found. Each section reader below returns false once it has
// recorded a fault; what it read before the fault stays in `out`.
struct ControlReading {
    const std::vector<std::string>& lines;
    const std::string& label;
    ControlFile& out;
    ControlResult result;
    int control = -1;     // the "* control data" header
    int controlEnd = -1;  // past its last line

    // `line` is 0-based; the message counts from 1.
    bool fail(std::size_t line, const std::string& what)
    {
        result.ok = false;
        result.error = label + ":" + std::to_string(line + 1) + ": " + what;
        return false;
    }
    // Line n of the control data, counted from 1 after its header, or null
    // past the section's end.
    const std::string* controlLine(int n) const
    {
        const int k = control + n;
        return k < controlEnd ? &lines[k] : nullptr;
    }
};

// Hands each non-empty line of the section whose header is line `start` to
// `take` (its index and words); false at the first line `take` refuses.
template <class Take>
bool eachSectionLine(const std::vector<std::string>& L, int start, Take take)
{
    const int end = SectionEnd(L, start);
    for (int k = start + 1; k < end; ++k) {
        const std::vector<std::string> w = SplitWords(L[k]);
        if (!w.empty() && !take(k, w))
            return false;
    }
    return true;
}

// A number that is finite and within the suite's range, or the fault of that word.
bool boundedNumber(ControlReading& rd, int k, const std::string& word, double& v)
{
    const NumberStatus s = ParseDouble(word, v);
    if (s != NumberStatus::Ok || !IsFiniteInRange(v, -1e300, 1e300))
        return rd.fail(k, DescribeNumberProblem(s == NumberStatus::Ok ? NumberStatus::OutOfRange : s, word));
    return true;
}

// Sizes first, so that no later reader meets a line it was not made for.
bool checkLines(ControlReading& rd)
{
    const std::vector<std::string>& L = rd.lines;
    if (L.size() > kMaxLines)
        return rd.fail(kMaxLines, "too many lines");
    for (std::size_t k = 0; k < L.size(); ++k)
        if (L[k].size() > kMaxLineLength)
            return rd.fail(k, "line longer than " + std::to_string(kMaxLineLength) + " characters");
    if (L.empty() || SplitWords(L[0]).empty() || SplitWords(L[0])[0] != "pcf")
        return rd.fail(0, "a control file begins with \"pcf\"");
    return true;
}

// Line 7: NOPTMAX PHIREDSTP NPHISTP ... with PHISTOPTHRESH as its seventh word.
bool readStopLine(ControlReading& rd)
{
    ControlFile& out = rd.out;
    const std::string* nopt = rd.controlLine(7);
    if (!nopt)
        return rd.fail(static_cast<std::size_t>(rd.controlEnd), "the control data end before the NOPTMAX line");
    const auto w = SplitWords(*nopt);
    if (w.empty() || ParseIntInRange(w[0], out.noptmax, -2, 100000) != NumberStatus::Ok)
        return rd.fail(rd.control + 7, "NOPTMAX: " +
                       DescribeNumberProblem(w.empty() ? NumberStatus::NotANumber : ParseInt(w[0], out.noptmax),
                                             w.empty() ? "" : w[0]));
    double v;
    if (numberAt(w, 1, v))
        out.phiRedStop = v;
    int n;
    if (w.size() > 2 && ParseIntInRange(w[2], n, 1, 100000) == NumberStatus::Ok)
        out.nPhiStop = n;
    if (w.size() > 6) {
        if (!numberAt(w, 6, v))
            return rd.fail(rd.control + 7, "PHISTOPTHRESH: " + DescribeNumberProblem(ParseDouble(w[6], v), w[6]));
        out.hasPhiStop = true;
        out.phiStopThreshold = v;
    }
    return true;
}

// The control numbers the estimation uses: lambda (line 4), the change
// limits (line 5) and the stop rules (line 7). A missing or unreadable
// lambda or limit keeps its default.
bool readControlData(ControlReading& rd)
{
    rd.control = FindSection(rd.lines, "* control data");
    if (rd.control < 0)
        return rd.fail(1, "no \"* control data\" section");
    rd.controlEnd = SectionEnd(rd.lines, rd.control);
    ControlFile& out = rd.out;
    if (const std::string* l = rd.controlLine(4)) {
        const auto w = SplitWords(*l);
        double v;
        if (numberAt(w, 0, v))
            out.lambda = v;
    }
    if (const std::string* l = rd.controlLine(5)) {
        const auto w = SplitWords(*l);
        double v;
        if (numberAt(w, 0, v) && v > 0)
            out.relParMax = v;
        if (numberAt(w, 1, v) && v > 1)
            out.facParMax = v;
    }
    return readStopLine(rd);
}

// "name transform change value lower upper group ...", line k.
bool readParameterLine(ControlReading& rd, int k, const std::vector<std::string>& w)
{
    if (w.size() < 7)
        return rd.fail(k, "a parameter line has 7 or more words");
    Parameter p;
    p.name = w[0];
    p.transform = ToLowerAscii(w[1]);
    if (p.transform != "log" && p.transform != "none" && p.transform != "fixed" && p.transform != "tied")
        return rd.fail(k, "unknown transformation \"" + w[1] + "\"");
    if (!boundedNumber(rd, k, w[3], p.value) || !boundedNumber(rd, k, w[4], p.lower) ||
        !boundedNumber(rd, k, w[5], p.upper))
        return false;
    p.group = w[6];
    if (p.Adjustable() && p.lower > p.upper)
        return rd.fail(k, "lower bound above upper bound for \"" + p.name + "\"");
    if (p.IsLog() && (p.lower <= 0 || p.value <= 0))
        return rd.fail(k, "a log-transformed parameter must be positive: \"" + p.name + "\"");
    if (rd.out.FindParameter(p.name) >= 0)
        return rd.fail(k, "parameter \"" + p.name + "\" given twice");
    rd.out.parameters.push_back(p);
    return true;
}

// Parameter lines, and the two-word tie lines (follower, leader) after
// them; every tied parameter needs a leader.
bool readParameters(ControlReading& rd)
{
    const std::vector<std::string>& L = rd.lines;
    ControlFile& out = rd.out;
    const int params = FindSection(L, "* parameter data");
    if (params < 0)
        return rd.fail(L.size(), "no \"* parameter data\" section");
    const bool read = eachSectionLine(L, params, [&](int k, const std::vector<std::string>& w) {
        if (w.size() != 2)
            return readParameterLine(rd, k, w);
        const int f = out.FindParameter(w[0]);
        if (f < 0 || out.FindParameter(w[1]) < 0)
            return rd.fail(k, "tie of unknown parameters \"" + w[0] + "\" \"" + w[1] + "\"");
        out.parameters[f].tiedTo = w[1];
        return true;
    });
    if (!read)
        return false;
    for (const Parameter& p : out.parameters)
        if (p.transform == "tied" && p.tiedTo.empty())
            return rd.fail(params, "tied parameter \"" + p.name + "\" has no leader");
    return true;
}

// The mode (second word of line 1) and the counts line (line 2), as far as
// its words are counts.
void readModeAndCounts(ControlReading& rd)
{
    if (const std::string* l = rd.controlLine(1)) {
        const auto w = SplitWords(*l);
        if (w.size() > 1)
            rd.out.mode = ToLowerAscii(w[1]);
    }
    if (const std::string* l = rd.controlLine(2))
        for (const std::string& word : SplitWords(*l)) {
            int n = 0;
            if (ParseIntInRange(word, n, 0, 100000000) != NumberStatus::Ok)
                break;
            rd.out.counts.push_back(n);
        }
}

// The first (or the last) word of each non-empty line of a section; none
// when the file has no such section.
std::vector<std::string> sectionWords(const std::vector<std::string>& L, const std::string& header, bool last)
{
    std::vector<std::string> words;
    const int start = FindSection(L, header);
    if (start >= 0)
        eachSectionLine(L, start, [&](int, const std::vector<std::string>& w) {
            words.push_back(last ? w.back() : w[0]);
            return true;
        });
    return words;
}

// "name value weight group", line k.
bool readObservationLine(ControlReading& rd, int k, const std::vector<std::string>& w)
{
    if (w.size() < 4)
        return rd.fail(k, "an observation line has 4 words");
    Observation o;
    o.name = w[0];
    if (!boundedNumber(rd, k, w[1], o.value) || !boundedNumber(rd, k, w[2], o.weight))
        return false;
    if (o.weight < 0)
        return rd.fail(k, "negative weight");
    o.group = w[3];
    if (rd.out.FindObservation(o.name) >= 0)
        return rd.fail(k, "observation \"" + o.name + "\" given twice");
    rd.out.observations.push_back(o);
    return true;
}

bool readObservations(ControlReading& rd)
{
    const std::vector<std::string>& L = rd.lines;
    const int obs = FindSection(L, "* observation data");
    return obs < 0 || eachSectionLine(L, obs, [&](int k, const std::vector<std::string>& w) {
               return readObservationLine(rd, k, w);
           });
}

// Template pairs and instruction pairs, told apart by the ".ins" ending of
// the first name in any case.
bool readModelInputOutput(ControlReading& rd)
{
    const std::vector<std::string>& L = rd.lines;
    const int io = FindSection(L, "* model input/output");
    return io < 0 || eachSectionLine(L, io, [&](int k, const std::vector<std::string>& w) {
               // As the suite built on Linux reads the line: blanks part its
               // tokens, quoted or not, so a name with a blank is refused.
               std::size_t tokens = 0;
               for (std::size_t at = 0; (at = L[k].find_first_not_of(" \t\r", at)) != std::string::npos;
                    at = L[k].find_first_of(" \t\r", at))
                   ++tokens;
               if (tokens != 2)
                   return rd.fail(k, "wrong number of tokens: a model input/output line names two files, without blanks");
               if (w.size() != 2)
                   return rd.fail(k, "a model input/output line names two files");
               const std::string first = ToLowerAscii(w[0]);
               const bool ins = first.size() >= 4 && first.compare(first.size() - 4, 4, ".ins") == 0;
               (ins ? rd.out.instructions : rd.out.templates).push_back({w[0], w[1]});
               return true;
           });
}

} // namespace

ControlResult ParseControlFile(const std::string& text, const std::string& label, ControlFile& out)
{
    out = ControlFile{};
    out.lines = SplitLines(text);
    const std::vector<std::string>& L = out.lines;
    ControlReading rd{L, label, out, {}};
    if (!checkLines(rd) || !readControlData(rd) || !readParameters(rd))
        return rd.result;
    readModeAndCounts(rd);
    out.parameterGroups = sectionWords(L, "* parameter groups", false);
    out.priorGroups = sectionWords(L, "* prior information", true);
    out.observationGroups = sectionWords(L, "* observation groups", false);
    if (!readObservations(rd))
        return rd.result;
    const int cmd = FindSection(L, "* model command line");
    if (cmd >= 0 && cmd + 1 < static_cast<int>(L.size()) && !isHeader(L[cmd + 1]))
        out.modelCommand = L[cmd + 1];
    if (!readModelInputOutput(rd))
        return rd.result;
    out.regularisation = FindSection(L, "* regularisation") >= 0 || FindSection(L, "* regularization") >= 0;
    rd.result.ok = true;
    return rd.result;
}

ControlResult ReadControlFile(const std::string& path, ControlFile& out)
{
    std::string text;
    const FileResult f = ReadFileBytes(path, text);
    if (!f.ok)
        return {false, f.error};
    return ParseControlFile(text, path, out);
}

} // namespace nivor::pest
