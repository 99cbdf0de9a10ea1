/*
 * Moves numbers between the estimation and a model's text files: parameter values go into an input
 * file through a template, and observations come back from an output file through an instruction
 * file. Template work shares one walk over the marked fields, which hands each field to a callback
 * that either collects its name or replaces it with a number. Instruction text is first parsed
 * into rows of steps, which are then listed for their names or carried out with a cursor of line
 * and column. Failures return as an outcome that names the file and line.
 */
#include "standins/pest/pestfiles.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "standins/pest/pestcontrol.h"

#include <cmath>
#include <cstdio>

namespace nivor::pest {

namespace {

constexpr std::size_t kMaxLines = 2000000;

// `line` counts from zero, as the loops do, and the message counts from one.
FileOutcome fail(const std::string& label, std::size_t line, const std::string& what)
{
    return {false, label + ":" + std::to_string(line + 1) + ": " + what};
}

// "ptf @" / "pif @": the marker character, or 0 when the line is not one.
char headerMarker(const std::vector<std::string>& lines, const char* kind)
{
    if (lines.empty())
        return 0;
    const auto w = SplitWords(lines[0]);
    if (w.size() != 2 || !EqualsNoCase(w[0], kind) || w[1].size() != 1)
        return 0;
    const char c = w[1][0];
    // Letters and digits are refused because they occur in names and numbers, where they could not
    // be told from a marker. A blank can get this far, since double quotes group it into a word.
    if (c == ' ' || c == '\t' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return 0;
    return c;
}

// A text of nothing but blanks returns early, so the second search is certain to find a character.
std::string trim(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Walks the template's fields; `field` gets the name and the field's
// position and width.
template <typename F>
FileOutcome eachField(const std::vector<std::string>& lines, char marker, const std::string& label, F field)
{
    // Starts after the header line, whose own marker would otherwise count as the start of a
    // field.
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        std::size_t pos = 0;
        while ((pos = l.find(marker, pos)) != std::string::npos) {
            const std::size_t end = l.find(marker, pos + 1);
            if (end == std::string::npos)
                return fail(label, k, "unbalanced marker");
            const std::string name = ToLowerAscii(trim(l.substr(pos + 1, end - pos - 1)));
            if (name.empty() || name.find_first_of(" \t") != std::string::npos)
                return fail(label, k, "a field holds one parameter name");
            // The width includes both markers: "@ bd_1 @" at column 0 has its end at 7 and is 8
            // wide, and the number may use all 8 columns.
            FileOutcome o = field(k, pos, end - pos + 1, name);
            if (!o.ok)
                return o;
            // Going on behind the field means that a number just written there is not searched for
            // markers. It relies on the callback keeping the line's length up to this point.
            pos = end + 1;
        }
    }
    return {true, ""};
}

} // namespace

bool FormatInWidth(double v, int width, std::string& out)
{
    // Infinity and NaN would print as short words that fit the field, so they are refused before
    // formatting.
    if (!std::isfinite(v) || width < 1)
        return false;
    char buf[64];
    // Digits are given up one by one until the text fits: 1234.5678 in width 6 is "1234.57" with 6
    // digits, one character too long, and "1234.6" with 5. If even one digit is too wide, as 12345
    // in width 4 with "1e+04", the result is false.
    for (int prec = std::min(width, 15); prec >= 1; --prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        std::string s = buf;
        if (static_cast<int>(s.size()) <= width) {
            out = std::string(width - s.size(), ' ') + s;
            return true;
        }
    }
    return false;
}

FileOutcome TemplateNames(const std::string& templateText, const std::string& label, std::vector<std::string>& names)
{
    const std::vector<std::string> lines = SplitLines(templateText);
    if (lines.size() > kMaxLines)
        return fail(label, kMaxLines, "too many lines");
    const char marker = headerMarker(lines, "ptf");
    if (!marker)
        return fail(label, 0, "a template begins with \"ptf\" and its marker character");
    names.clear();
    return eachField(lines, marker, label, [&](std::size_t, std::size_t, std::size_t, const std::string& name) {
        // A parameter may stand in several fields but is listed once, at its first appearance.
        bool seen = false;
        for (const std::string& n : names)
            seen = seen || n == name;
        if (!seen)
            names.push_back(name);
        return FileOutcome{true, ""};
    });
}

FileOutcome FillTemplate(const std::string& templateText, const std::string& label,
                         const std::map<std::string, double>& values, std::string& out)
{
    std::vector<std::string> lines = SplitLines(templateText);
    if (lines.size() > kMaxLines)
        return fail(label, kMaxLines, "too many lines");
    const char marker = headerMarker(lines, "ptf");
    if (!marker)
        return fail(label, 0, "a template begins with \"ptf\" and its marker character");
    // Fields are replaced in place (same width), so positions stay valid.
    FileOutcome o = eachField(lines, marker, label,
                              [&](std::size_t k, std::size_t pos, std::size_t width, const std::string& name) {
        // The walk hands over names in lower case, so the keys of `values` must be lower case too.
        const auto it = values.find(name);
        if (it == values.end())
            return fail(label, k, "no value for parameter \"" + name + "\"");
        std::string text;
        if (!FormatInWidth(it->second, static_cast<int>(width), text))
            return fail(label, k, "the value of \"" + name + "\" does not fit its field of " + std::to_string(width));
        // eachField is reading this same line through its reference while it is changed here,
        // which is why FormatInWidth pads to the exact width.
        lines[k].replace(pos, width, text);
        return FileOutcome{true, ""};
    });
    if (!o.ok)
        return o;
    // `out` changes only after all fields are filled, so a failure leaves the caller's text alone.
    // The header line is left out, being no part of the model's input.
    out.clear();
    for (std::size_t k = 1; k < lines.size(); ++k)
        out += lines[k] + "\n";
    return {true, ""};
}

namespace {

struct Instruction {
    enum Kind { Marker, Lines, Word, Read } kind;
    std::string text;  // marker text or observation name
    int count = 0;
};

FileOutcome parseInstructions(const std::string& text, const std::string& label,
                              std::vector<std::vector<Instruction>>& program, std::vector<std::size_t>& lineNo)
{
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() > kMaxLines)
        return fail(label, kMaxLines, "too many lines");
    const char marker = headerMarker(lines, "pif");
    if (!marker)
        return fail(label, 0, "an instruction file begins with \"pif\" and its marker character");
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        std::vector<Instruction> row;
        std::size_t p = 0;
        while (p < l.size()) {
            const char c = l[p];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++p;
                continue;
            }
            // The character that opens also has to close, so a marker text may contain "!" and an
            // observation name the marker.
            if (c == marker || c == '!') {
                const std::size_t end = l.find(c, p + 1);
                if (end == std::string::npos)
                    return fail(label, k, std::string("unbalanced \"") + c + "\"");
                const std::string inner = l.substr(p + 1, end - p - 1);
                if (inner.empty())
                    return fail(label, k, "empty marker or observation name");
                // Marker text is kept exactly, with its blanks and case, because it is searched
                // for literally. Observation names are trimmed and put in lower case, so that they
                // compare regardless of how they were typed.
                if (c == marker)
                    row.push_back({Instruction::Marker, inner, 0});
                else
                    row.push_back({Instruction::Read, ToLowerAscii(trim(inner)), 0});
                p = end + 1;
                continue;
            }
            // A word ends at a blank or the line's end, so "w" and line advances need a blank
            // before whatever follows them.
            std::size_t e = l.find_first_of(" \t\r", p);
            if (e == std::string::npos)
                e = l.size();
            const std::string word = l.substr(p, e - p);
            if (word == "w" || word == "W") {
                row.push_back({Instruction::Word, "", 0});
            } else if (word.size() > 1 && (word[0] == 'l' || word[0] == 'L')) {
                // "l3" gives 3. Zero is refused, so an advance always moves forward.
                int n = 0;
                if (ParseIntInRange(word.substr(1), n, 1, 1000000) != NumberStatus::Ok)
                    return fail(label, k, "line advance: " + DescribeNumberProblem(ParseInt(word.substr(1), n), word));
                row.push_back({Instruction::Lines, "", n});
            } else {
                return fail(label, k, "unknown instruction \"" + word + "\"");
            }
            p = e;
        }
        // Blank lines add to neither list, so program[r] came from line lineNo[r], which the
        // messages of ReadByInstructions depend on.
        if (!row.empty()) {
            program.push_back(std::move(row));
            lineNo.push_back(k);
        }
    }
    return {true, ""};
}

} // namespace

FileOutcome InstructionNames(const std::string& instructionText, const std::string& label,
                             std::vector<std::string>& names)
{
    std::vector<std::vector<Instruction>> program;
    std::vector<std::size_t> lineNo;
    FileOutcome o = parseInstructions(instructionText, label, program, lineNo);
    if (!o.ok)
        return o;
    // Names are listed in reading order and without removing repeats. "dum" marks a number that is
    // read and dropped, so it is no observation.
    names.clear();
    for (const auto& row : program)
        for (const Instruction& i : row)
            if (i.kind == Instruction::Read && i.text != "dum")
                names.push_back(i.text);
    return {true, ""};
}

// `values` is added to and not cleared, so several instruction files can fill one map. After a
// failure it keeps what was read before it.
FileOutcome ReadByInstructions(const std::string& instructionText, const std::string& insLabel,
                               const std::string& outputText, const std::string& outLabel,
                               std::map<std::string, double>& values)
{
    std::vector<std::vector<Instruction>> program;
    std::vector<std::size_t> lineNo;
    FileOutcome o = parseInstructions(instructionText, insLabel, program, lineNo);
    if (!o.ok)
        return o;
    const std::vector<std::string> out = SplitLines(outputText);
    long long line = -1;  // before the first line
    std::size_t col = 0;
    for (std::size_t r = 0; r < program.size(); ++r) {
        const std::size_t ik = lineNo[r];
        for (std::size_t i = 0; i < program[r].size(); ++i) {
            const Instruction& in = program[r][i];
            switch (in.kind) {
            case Instruction::Marker: {
                if (i == 0) {  // a primary marker searches the following lines
                    // The search starts below the current line, so two rows with the same marker
                    // find two successive occurrences. The column is left just behind the text
                    // found.
                    long long k = line + 1;
                    while (k < static_cast<long long>(out.size()) && out[k].find(in.text) == std::string::npos)
                        ++k;
                    if (k >= static_cast<long long>(out.size()))
                        return fail(insLabel, ik, "\"" + in.text + "\" not found in " + outLabel);
                    line = k;
                    col = out[k].find(in.text) + in.text.size();
                } else {
                    if (line < 0 || line >= static_cast<long long>(out.size()))
                        return fail(insLabel, ik, "no current line in " + outLabel);
                    // A marker later in its row stays on the current line and looks from the
                    // column onwards, so what lies to the left cannot match again.
                    const std::size_t f = out[line].find(in.text, col);
                    if (f == std::string::npos)
                        return fail(insLabel, ik, "\"" + in.text + "\" not found on line " + std::to_string(line + 1) + " of " + outLabel);
                    col = f + in.text.size();
                }
                break;
            }
            case Instruction::Lines:
                line += in.count;
                col = 0;
                if (line >= static_cast<long long>(out.size()))
                    return fail(insLabel, ik, outLabel + " ends before the line asked for");
                break;
            case Instruction::Word: {
                if (line < 0)
                    return fail(insLabel, ik, "\"w\" before any line");
                const std::string& l = out[line];
                // Leaves the current word first and then the blanks after it: in "a  12 7" column
                // 0 leads to column 3, where the 12 starts. From a blank the first loop does
                // nothing, so the next word is not skipped.
                while (col < l.size() && l[col] != ' ' && l[col] != '\t')
                    ++col;
                while (col < l.size() && (l[col] == ' ' || l[col] == '\t'))
                    ++col;
                if (col >= l.size())
                    return fail(insLabel, ik, "line " + std::to_string(line + 1) + " of " + outLabel + " ends at a \"w\"");
                break;
            }
            case Instruction::Read: {
                if (line < 0)
                    return fail(insLabel, ik, "an observation read before any line");
                const std::string& l = out[line];
                std::size_t a = col;
                while (a < l.size() && (l[a] == ' ' || l[a] == '\t'))
                    ++a;
                std::size_t b = a;
                // A comma ends the number as well, so "3.5,4" reads as 3.5. The column then rests
                // on the comma, and another instruction has to step over it before the 4 can be
                // read.
                while (b < l.size() && l[b] != ' ' && l[b] != '\t' && l[b] != ',')
                    ++b;
                const std::string word = l.substr(a, b - a);
                double v = 0;
                const NumberStatus s = ParseDouble(word, v);
                if (s != NumberStatus::Ok)
                    return fail(insLabel, ik, "observation \"" + in.text + "\", line " + std::to_string(line + 1) +
                                                  " of " + outLabel + ": " + DescribeNumberProblem(s, word));
                // A "dum" must still be a readable number, as it has passed the same check. When a
                // name is read twice, the later value replaces the earlier.
                if (in.text != "dum")
                    values[in.text] = v;
                col = b;
                break;
            }
            }
        }
    }
    return {true, ""};
}

} // namespace nivor::pest
