/*
 * Turns a table of samples into numbered parameter value files, and fills a template with the
 * values of one such file. Both entry points read their input whole, pass the text to a parser
 * that reports through an error string, build the output in memory and write last, so input
 * refused by a parser changes nothing on disk. Sample values are checked as finite numbers but
 * stay text on their way to FormatParValueLine, while the template path works with parsed doubles.
 * File names are joined to the current directory.
 */
#include "standins/pest/distinputtools.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestparameters.h"
#include "standins/pest/pestfiles.h"
#include "standins/pest/pestmodel.h"

#include <cmath>
#include <iostream>

namespace nivor::pest {

namespace {

// Returns the exit code after printing, so a caller can report and leave in a single return
// statement.
int refuse(const char* program, const std::string& what)
{
    std::cerr << program << ": " << what << "\n";
    return 1;
}

std::string inHere(const std::string& name)
{
    return PathInDir(GetCurrentDir(), name);
}

// Prints the reason itself, so a caller that gets false just returns 1 without a second message.
bool read(const char* program, const std::string& name, std::string& text)
{
    const FileResult r = ReadFileBytes(inHere(name), text);
    if (!r.ok)
        refuse(program, r.error);
    return r.ok;
}

} // namespace

bool ParseSampleFile(const std::string& text, const std::string& label, SampleTable& out, std::string& error)
{
    out = SampleTable{};
    const std::vector<std::string> lines = SplitLines(text);
    // Until inData is set, lines that open with neither keyword are skipped, which lets the title,
    // @NOBS and @NVAR lines of a sample file pass.
    bool inData = false, haveNames = false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<std::string> w = SplitBlankWords(lines[k]);
        const std::string where = label + ":" + std::to_string(k + 1) + ": ";
        if (w.empty())
            continue;
        if (!inData) {
            if (EqualsNoCase(w[0], "@VARIABLES")) {
                out.names.assign(w.begin() + 1, w.end());
                haveNames = true;
            } else if (EqualsNoCase(w[0], "@SAMPLEDATA")) {
                if (!haveNames) {
                    error = where + "no @VARIABLES line before the samples";
                    return false;
                }
                inData = true;
            }
            continue;
        }
        // The two extra words are the sample number and the count: with 3 variables a row must
        // have 5 words.
        if (w.size() != out.names.size() + 2) {
            error = where + "a sample holds " + std::to_string(out.names.size()) + " values after its number and count";
            return false;
        }
        int number = 0;
        NumberStatus s = ParseIntInRange(w[0], number, 1, 100000000);
        // Numbers must run 1, 2, 3 without gaps: after two stored samples only 3 is accepted.
        // Lhs2pestMain depends on this, since it names its files by position in the table.
        if (s != NumberStatus::Ok || number != static_cast<int>(out.samples.size()) + 1) {
            error = where + (s != NumberStatus::Ok ? "sample number: " + DescribeNumberProblem(s, w[0])
                                                    : "sample " + std::to_string(out.samples.size() + 1) + " expected");
            return false;
        }
        std::vector<std::string> values(w.begin() + 2, w.end());
        for (const std::string& v : values) {
            double x = 0;
            s = ParseDouble(v, x);
            // An infinite or NaN result is turned into OutOfRange, so it is refused through the
            // same message path as other bad numbers.
            if (s == NumberStatus::Ok && !std::isfinite(x))
                s = NumberStatus::OutOfRange;
            if (s != NumberStatus::Ok) {
                error = where + DescribeNumberProblem(s, v);
                return false;
            }
        }
        out.samples.push_back(std::move(values));
    }
    if (!inData) {
        error = label + ": no @SAMPLEDATA line";
        return false;
    }
    return true;
}

bool ParseParameterValueFile(const std::string& text, const std::string& label, std::map<std::string, double>& values,
                             std::string& error)
{
    values.clear();
    const std::vector<std::string> lines = SplitLines(text);
    // Text without lines is treated like a blank first line, so lines[0] is never read when there
    // is none.
    const std::vector<std::string> first = lines.empty() ? std::vector<std::string>() : SplitBlankWords(lines[0]);
    if (first.empty() || !(EqualsNoCase(first[0], "single") || EqualsNoCase(first[0], "double"))) {
        error = label + ":1: a parameter value file begins with \"single point\"";
        return false;
    }
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> w = SplitBlankWords(lines[k]);
        if (w.empty())
            continue;
        double v = 0;
        // A name standing alone counts as not a number, and the message below then gets an empty
        // word instead of reading past the end of w.
        NumberStatus s = w.size() >= 2 ? ParseDouble(w[1], v) : NumberStatus::NotANumber;
        if (s == NumberStatus::Ok && !std::isfinite(v))
            s = NumberStatus::OutOfRange;
        if (s != NumberStatus::Ok) {
            error = label + ":" + std::to_string(k + 1) + ": " + DescribeNumberProblem(s, w.size() >= 2 ? w[1] : "");
            return false;
        }
        // Keys are lower case so that lookups can ignore case; a name given twice keeps its last
        // value.
        values[ToLowerAscii(w[0])] = v;
    }
    return true;
}

std::string NumberedCaseFile(const std::string& caseFile, int sample)
{
    const std::size_t slash = caseFile.find_last_of("\\/");
    const std::size_t dot = caseFile.rfind('.');
    // A dot before the last separator belongs to a folder: "run.1\case" with sample 7 has no
    // extension and gives "run.1\case7.par".
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasDot ? caseFile.substr(0, dot) : caseFile;
    return base + std::to_string(sample) + (hasDot ? caseFile.substr(dot) : std::string(".par"));
}

int Lhs2pestMain(const Args& args)
{
    const char* tool = "LHS2PEST";
    if (args.size() != 2)
        return refuse(tool, "usage: LHS2PEST <sample file> <case file>");
    std::string text, error;
    if (!read(tool, args[0], text))
        return 1;
    SampleTable table;
    if (!ParseSampleFile(text, args[0], table, error))
        return refuse(tool, error);
    // Every file is built before the first is written: bad input writes nothing.
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t n = 0; n < table.samples.size(); ++n) {
        std::string out = "single point\r\n";
        for (std::size_t v = 0; v < table.names.size(); ++v)
            out += FormatParValueLine(table.names[v], table.samples[n][v]) + "\r\n";
        files.emplace_back(PathInDir(GetCurrentDir(), NumberedCaseFile(args[1], static_cast<int>(n) + 1)), out);
    }
    // A failed write stops here, and files already written by earlier rounds stay in place.
    for (const auto& [path, body] : files) {
        const FileResult w = WriteFileAtomic(path, body, FileSync::NoSync);
        if (!w.ok)
            return refuse(tool, w.error);
    }
    return 0;
}

int TempchekMain(const Args& args)
{
    const char* tool = "TEMPCHEK";
    if (args.size() != 3)
        return refuse(tool, "usage: TEMPCHEK <template> <model file> <parameter value file>");
    std::string templateText, parText, error, out;
    // The second read is skipped when the first fails, so one message is printed.
    if (!read(tool, args[0], templateText) || !read(tool, args[2], parText))
        return 1;
    std::map<std::string, double> values;
    if (!ParseParameterValueFile(parText, args[2], values, error))
        return refuse(tool, error);
    // The filled text goes to memory first; if a marker or value is refused, an existing model
    // file keeps its content.
    const FileOutcome filled = FillTemplate(templateText, args[0], values, out);
    if (!filled.ok)
        return refuse(tool, filled.error);
    const FileResult w = WriteFileAtomic(PathInDir(GetCurrentDir(), args[1]), out, FileSync::NoSync);
    return w.ok ? 0 : refuse(tool, w.error);
}

} // namespace nivor::pest
