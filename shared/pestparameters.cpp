/*
 * Turns the parameter section of a control file's text into PestParameter records, and lays out
 * single lines of a parameter value file. Reading by path loads the whole text and hands it to the
 * parser, which walks the lines once, checking names and numbers as it goes. The first problem
 * ends the parse with a message, so after a failure the list may hold just the parameters before
 * it.
 */
#include "shared/pestparameters.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/words.h"

#include <string_view>

namespace nivor {

std::vector<std::string> SplitBlankWords(const std::string& line) { return SplitWords(line, " \t\r\n"); }

std::string PestNameProblem(const std::string& name)
{
    if (name.empty())
        return "is empty";
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would count as blanks;
        // unsigned, they pass.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f)
            return "holds a blank or control character";
        if (std::string_view("\"'<>|&").find(c) != std::string_view::npos)
            return std::string("holds \"") + c + "\"";
    }
    // Counts bytes, so a letter encoded in two bytes takes two of the 12.
    if (name.size() > 12)
        return "is longer than 12 characters";
    return {};
}

namespace {

// Returns false so that a caller can report and give up in one statement.
bool fail(std::string& error, const std::string& label, int line, const std::string& what)
{
    error = label + ":" + std::to_string(line) + ": " + what;
    return false;
}

bool checkName(const std::string& name, const char* what, std::string& error, const std::string& label, int line)
{
    const std::string problem = PestNameProblem(name);
    if (problem.empty())
        return true;
    return fail(error, label, line, std::string(what) + " \"" + name + "\" " + problem);
}

bool readNumber(const std::string& word, double& out, std::string& error, const std::string& label, int line,
                const char* what)
{
    const NumberStatus s = ParseDouble(word, out);
    if (s == NumberStatus::Ok)
        return true;
    return fail(error, label, line, std::string(what) + ": " + DescribeNumberProblem(s, word));
}

} // namespace

bool ParsePestParameters(const std::string& text, const std::string& label, std::vector<PestParameter>& out,
                         std::string& error)
{
    out.clear();
    const std::vector<std::string> lines = SplitLines(text);
    size_t i = 0;
    while (i < lines.size() && lines[i].find("* parameter data") == std::string::npos)
        ++i;
    if (i == lines.size())
        return fail(error, label, static_cast<int>(lines.size()), "no \"* parameter data\" section");
    // Starts after the heading, whose own "*" would otherwise end the loop at once. The end mark
    // counts in the first column only.
    for (++i; i < lines.size() && !(lines[i].size() > 0 && lines[i][0] == '*'); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::vector<std::string> w = SplitBlankWords(lines[i]);
        if (w.empty())
            continue;
        // Two words make a tie: "bd_2 bd_1" sets tiedTo of bd_2 to "bd_1". Both must already be in
        // the list, so ties have to come after the parameters they name.
        if (w.size() == 2) {
            if (!checkName(w[0], "parameter name", error, label, lineNo) ||
                !checkName(w[1], "parameter name", error, label, lineNo))
                return false;
            PestParameter* follower = nullptr;
            bool leaderKnown = false;
            for (PestParameter& p : out) {
                if (p.name == w[0])
                    follower = &p;
                if (p.name == w[1])
                    leaderKnown = true;
            }
            if (!follower || !leaderKnown)
                return fail(error, label, lineNo, "tie \"" + w[0] + " " + w[1] + "\" names an unknown parameter");
            follower->tiedTo = w[1];
            continue;
        }
        // The change limit, w[2], must be present but is not kept; a group, w[6], is optional and
        // just checked.
        if (w.size() < 6)
            return fail(error, label, lineNo, "a parameter line needs name, transformation, change limit, "
                                              "initial value, lower and upper bound");
        if (!checkName(w[0], "parameter name", error, label, lineNo) ||
            (w.size() > 6 && !checkName(w[6], "parameter group", error, label, lineNo)))
            return false;
        PestParameter p;
        p.name = w[0];
        p.transform = w[1];
        p.initialText = w[3];
        p.lowerText = w[4];
        p.upperText = w[5];
        p.line = lineNo;
        if (!readNumber(w[3], p.initial, error, label, lineNo, "initial value")
            || !readNumber(w[4], p.lower, error, label, lineNo, "lower bound")
            || !readNumber(w[5], p.upper, error, label, lineNo, "upper bound"))
            return false;
        out.push_back(p);
    }
    // Ties follow their parameters, so a missing one shows only at the section's end; the message
    // gives the parameter's own line.
    for (const PestParameter& p : out)
        if (p.transform == "tied" && p.tiedTo.empty())
            return fail(error, label, p.line, "tied parameter \"" + p.name + "\" has no tie line");
    return true;
}

// When the file cannot be read, the list keeps its earlier contents; the parser clears it first.
bool ReadPestParameters(const std::string& path, std::vector<PestParameter>& out, std::string& error)
{
    std::string text;
    const FileResult r = ReadFileBytes(path, text);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    return ParsePestParameters(text, path, out, error);
}

// "bd_1" gets 10 blanks to fill 14, then the separator; "1.234567E+00" has 12 characters and gets
// one blank in front, ending in column 28. A longer text shifts what follows it.
std::string FormatParValueLine(const std::string& name, const std::string& value)
{
    std::string line = name;
    if (line.size() < 14)
        line.append(14 - line.size(), ' ');
    line += ' ';
    if (value.size() < 13)
        line.append(13 - value.size(), ' ');
    line += value;
    line += "     1.000000        0.000000    ";
    return line;
}

} // namespace nivor
