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

std::string fail(ControlResult& r, const std::string& label, std::size_t line, const std::string& what)
{
    r.ok = false;
    r.error = label + ":" + std::to_string(line + 1) + ": " + what;
    return r.error;
}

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

ControlResult ParseControlFile(const std::string& text, const std::string& label, ControlFile& out)
{
    ControlResult r;
    out = ControlFile{};
    out.lines = SplitLines(text);
    const std::vector<std::string>& L = out.lines;
    if (L.size() > kMaxLines)
        return fail(r, label, kMaxLines, "too many lines"), r;
    for (std::size_t k = 0; k < L.size(); ++k)
        if (L[k].size() > kMaxLineLength)
            return fail(r, label, k, "line longer than " + std::to_string(kMaxLineLength) + " characters"), r;
    if (L.empty() || SplitWords(L[0]).empty() || SplitWords(L[0])[0] != "pcf")
        return fail(r, label, 0, "a control file begins with \"pcf\""), r;

    const int control = FindSection(L, "* control data");
    if (control < 0)
        return fail(r, label, 1, "no \"* control data\" section"), r;
    const int controlEnd = SectionEnd(L, control);
    // Lines of the section, counted from 1 after its header.
    auto controlLine = [&](int n) -> const std::string* {
        const int k = control + n;
        return k < controlEnd ? &L[k] : nullptr;
    };
    if (const std::string* l = controlLine(4)) {
        const auto w = SplitWords(*l);
        double v;
        if (numberAt(w, 0, v))
            out.lambda = v;
    }
    if (const std::string* l = controlLine(5)) {
        const auto w = SplitWords(*l);
        double v;
        if (numberAt(w, 0, v) && v > 0)
            out.relParMax = v;
        if (numberAt(w, 1, v) && v > 1)
            out.facParMax = v;
    }
    const std::string* nopt = controlLine(7);
    if (!nopt)
        return fail(r, label, static_cast<std::size_t>(controlEnd), "the control data end before the NOPTMAX line"), r;
    {
        const auto w = SplitWords(*nopt);
        if (w.empty() || ParseIntInRange(w[0], out.noptmax, -2, 100000) != NumberStatus::Ok)
            return fail(r, label, control + 7, "NOPTMAX: " +
                        DescribeNumberProblem(w.empty() ? NumberStatus::NotANumber : ParseInt(w[0], out.noptmax),
                                              w.empty() ? "" : w[0])), r;
        double v;
        if (numberAt(w, 1, v))
            out.phiRedStop = v;
        int n;
        if (w.size() > 2 && ParseIntInRange(w[2], n, 1, 100000) == NumberStatus::Ok)
            out.nPhiStop = n;
        if (w.size() > 6) {
            if (!numberAt(w, 6, v))
                return fail(r, label, control + 7, "PHISTOPTHRESH: " + DescribeNumberProblem(ParseDouble(w[6], v), w[6])), r;
            out.hasPhiStop = true;
            out.phiStopThreshold = v;
        }
    }

    const int params = FindSection(L, "* parameter data");
    if (params < 0)
        return fail(r, label, L.size(), "no \"* parameter data\" section"), r;
    for (int k = params + 1; k < SectionEnd(L, params); ++k) {
        const auto w = SplitWords(L[k]);
        if (w.empty())
            continue;
        if (w.size() == 2) {
            const int f = out.FindParameter(w[0]);
            if (f < 0 || out.FindParameter(w[1]) < 0)
                return fail(r, label, k, "tie of unknown parameters \"" + w[0] + "\" \"" + w[1] + "\""), r;
            out.parameters[f].tiedTo = w[1];
            continue;
        }
        if (w.size() < 7)
            return fail(r, label, k, "a parameter line has 7 or more words"), r;
        Parameter p;
        p.name = w[0];
        p.transform = ToLowerAscii(w[1]);
        if (p.transform != "log" && p.transform != "none" && p.transform != "fixed" && p.transform != "tied")
            return fail(r, label, k, "unknown transformation \"" + w[1] + "\""), r;
        for (std::size_t i = 3; i <= 5; ++i) {
            double v;
            const NumberStatus s = ParseDouble(w[i], v);
            if (s != NumberStatus::Ok || !IsFiniteInRange(v, -1e300, 1e300))
                return fail(r, label, k, DescribeNumberProblem(s == NumberStatus::Ok ? NumberStatus::OutOfRange : s, w[i])), r;
            (i == 3 ? p.value : i == 4 ? p.lower : p.upper) = v;
        }
        p.group = w[6];
        if (p.Adjustable() && p.lower > p.upper)
            return fail(r, label, k, "lower bound above upper bound for \"" + p.name + "\""), r;
        if (p.IsLog() && (p.lower <= 0 || p.value <= 0))
            return fail(r, label, k, "a log-transformed parameter must be positive: \"" + p.name + "\""), r;
        if (out.FindParameter(p.name) >= 0)
            return fail(r, label, k, "parameter \"" + p.name + "\" given twice"), r;
        out.parameters.push_back(p);
    }
    for (const Parameter& p : out.parameters)
        if (p.transform == "tied" && p.tiedTo.empty())
            return fail(r, label, params, "tied parameter \"" + p.name + "\" has no leader"), r;

    if (const std::string* l = controlLine(1)) {
        const auto w = SplitWords(*l);
        if (w.size() > 1)
            out.mode = ToLowerAscii(w[1]);
    }
    if (const std::string* l = controlLine(2))
        for (const std::string& word : SplitWords(*l)) {
            int n = 0;
            if (ParseIntInRange(word, n, 0, 100000000) != NumberStatus::Ok)
                break;
            out.counts.push_back(n);
        }
    const int parGroups = FindSection(L, "* parameter groups");
    if (parGroups >= 0)
        for (int k = parGroups + 1; k < SectionEnd(L, parGroups); ++k) {
            const auto w = SplitWords(L[k]);
            if (!w.empty())
                out.parameterGroups.push_back(w[0]);
        }
    const int prior = FindSection(L, "* prior information");
    if (prior >= 0)
        for (int k = prior + 1; k < SectionEnd(L, prior); ++k) {
            const auto w = SplitWords(L[k]);
            if (!w.empty())
                out.priorGroups.push_back(w.back());
        }

    const int groups = FindSection(L, "* observation groups");
    if (groups >= 0)
        for (int k = groups + 1; k < SectionEnd(L, groups); ++k) {
            const auto w = SplitWords(L[k]);
            if (!w.empty())
                out.observationGroups.push_back(w[0]);
        }

    const int obs = FindSection(L, "* observation data");
    if (obs >= 0)
        for (int k = obs + 1; k < SectionEnd(L, obs); ++k) {
            const auto w = SplitWords(L[k]);
            if (w.empty())
                continue;
            if (w.size() < 4)
                return fail(r, label, k, "an observation line has 4 words"), r;
            Observation o;
            o.name = w[0];
            for (std::size_t i = 1; i <= 2; ++i) {
                double v;
                const NumberStatus s = ParseDouble(w[i], v);
                if (s != NumberStatus::Ok || !IsFiniteInRange(v, -1e300, 1e300))
                    return fail(r, label, k, DescribeNumberProblem(s == NumberStatus::Ok ? NumberStatus::OutOfRange : s, w[i])), r;
                (i == 1 ? o.value : o.weight) = v;
            }
            if (o.weight < 0)
                return fail(r, label, k, "negative weight"), r;
            o.group = w[3];
            if (out.FindObservation(o.name) >= 0)
                return fail(r, label, k, "observation \"" + o.name + "\" given twice"), r;
            out.observations.push_back(o);
        }

    const int cmd = FindSection(L, "* model command line");
    if (cmd >= 0 && cmd + 1 < static_cast<int>(L.size()) && !isHeader(L[cmd + 1]))
        out.modelCommand = L[cmd + 1];

    const int io = FindSection(L, "* model input/output");
    if (io >= 0)
        for (int k = io + 1; k < SectionEnd(L, io); ++k) {
            const auto w = SplitWords(L[k]);
            if (w.empty())
                continue;
            if (w.size() != 2)
                return fail(r, label, k, "a model input/output line names two files"), r;
            const std::string first = ToLowerAscii(w[0]);
            const bool ins = first.size() >= 4 && first.compare(first.size() - 4, 4, ".ins") == 0;
            (ins ? out.instructions : out.templates).push_back({w[0], w[1]});
        }
    out.regularisation = FindSection(L, "* regularisation") >= 0 || FindSection(L, "* regularization") >= 0;
    r.ok = true;
    return r;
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
