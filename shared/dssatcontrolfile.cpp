/*
 * Reads a DSSAT control file as alternating comment and data lines and puts a fresh
 * database-location block at its end. WriteDatabaseLocations walks the whole text once with
 * ControlFileLines and builds the new text in memory, so the file on disk is touched only by its
 * last call. The order of reads is fixed: three data lines, the count, that many numbers, then
 * what follows. ReadReals and ReadDataLine share m_rest, the unread tail of the last number's
 * line, and m_line supplies the position in error texts.
 */
#include "shared/dssatcontrolfile.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/cultivarlists.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace nivor {

const char* const kControlFileRule = "====================================================";

namespace {

void CapLine(std::string& line)
{
    if (line.size() > kControlFileMaxLine)
        line.resize(kControlFileMaxLine);
}

} // namespace

// The line returned is already out of the stream, so the caller must use it; an empty result can
// mean an empty line as well as the end.
std::string CopyCommentLines(std::istream& in, std::ostream& out)
{
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves a CR LF's CR; SplitLines has dropped it elsewhere.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        CapLine(line);
        if (line.empty() || line[0] != '=')
            return line;
        out << line << LfLineEndFor(line);
    }
    return {};
}

ControlFileLines::ControlFileLines(const std::string& text, std::string name)
    : m_lines(SplitLines(text)), m_name(std::move(name))
{
}

bool ControlFileLines::NextLine(std::string& line)
{
    if (m_next >= m_lines.size())
        return false;
    line = m_lines[m_next++];
    // Moves together with m_next, so messages number lines from 1; before any read it is 0.
    ++m_line;
    CapLine(line);
    return true;
}

std::string ControlFileLines::ReadDataLine(std::string* comments)
{
    // What ReadReals left counts as the next line and is handed out once; even an empty rest is
    // returned, which ends the run of numbers.
    if (m_rest) {
        std::string rest = *m_rest;
        m_rest.reset();
        if (rest.empty() || rest[0] != '=')
            return rest;
        if (comments)
            *comments += rest + LfLineEndFor(rest);
    }
    std::string line;
    while (NextLine(line)) {
        if (line.empty() || line[0] != '=')
            return line;
        if (comments)
            *comments += line + LfLineEndFor(line);
    }
    return {};
}

bool ControlFileLines::ReadReals(int n, std::vector<float>& values, std::string& error)
{
    values.clear();
    m_rest.reset();
    std::string line;
    std::size_t pos = 0;
    bool haveLine = false;
    while (int(values.size()) < n) {
        // A new line is fetched only while numbers are still missing, so with n = 3 and the lines
        // "1 2" and "3 x" the rest becomes " x".
        if (!haveLine || pos >= line.size()) {
            if (!NextLine(line)) {
                error = Where("expected " + std::to_string(n) + " root growth factors, found " +
                              std::to_string(values.size()));
                return false;
            }
            haveLine = true;
            pos = 0;
        }
        const std::size_t start = line.find_first_not_of(" \t\v\f", pos);
        if (start == std::string::npos) {
            pos = line.size();
            continue;
        }
        std::size_t end = line.find_first_of(" \t\v\f", start);
        if (end == std::string::npos)
            end = line.size();
        const std::string word = line.substr(start, end - start);
        float v = 0;
        const NumberStatus s = ParseFloat(word, v);
        if (s != NumberStatus::Ok) {
            error = Where(DescribeNumberProblem(s, word));
            return false;
        }
        values.push_back(v);
        pos = end;
    }
    if (haveLine)
        m_rest = line.substr(std::min(pos, line.size()));
    return true;
}

std::string ControlFileLines::Where(const std::string& what) const
{
    return m_name + ":" + std::to_string(m_line) + ": " + what;
}

std::vector<std::string> DssatWords(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (true) {
        // Runs of separators count as one, so "a,,b" gives two words and an empty field leaves no
        // trace.
        const std::size_t start = line.find_first_not_of(" \t,", pos);
        if (start == std::string::npos)
            break;
        std::size_t end = line.find_first_of(" \t,", start);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        pos = end;
    }
    return words;
}

FileResult WriteDatabaseLocations(const std::string& path, const std::string& databaseDir,
                                  const std::string& scenarioDir, std::size_t count)
{
    std::string text;
    ReadFileBytes(path, text); // a missing file reads as empty
    ControlFileLines in(text, path);
    std::ostringstream out;
    // The classic locale keeps the digit grouping of a global locale out of the written count.
    out.imbue(std::locale::classic());

    // Data lines 1 to 3, each after its comment lines.
    for (int i = 0; i < 3; ++i) {
        std::string comments;
        const std::string line = in.ReadDataLine(&comments);
        out << comments << line << LfLineEndFor(line);
    }

    // Data line 4: a count, then that many numbers.
    std::string comments;
    const std::string countLine = in.ReadDataLine(&comments);
    out << comments << countLine << LfLineEndFor(countLine);
    // A blank count line leaves n at 0, so no numbers are read; a zero or negative count skips
    // them too.
    int n = 0;
    if (countLine.find_first_not_of(" \t") != std::string::npos) {
        const NumberStatus s = ParseLeadingInt(countLine, n);
        if (s != NumberStatus::Ok)
            return {false, in.Where(DescribeNumberProblem(s, countLine))};
    }
    if (n > 0) {
        std::vector<float> values;
        std::string error;
        if (!in.ReadReals(n, values, error))
            return {false, error};
        for (float v : values)
            out << FloatToRoundTripStr(v) << '\n'; // as the dialog wrote it
    }

    // The numbers end their line, so this is normally the empty rest of it;
    // otherwise an older block's header was just copied as comments and its
    // first line is dropped.
    comments.clear();
    const std::string after = in.ReadDataLine(&comments);
    out << comments;
    // Also empty when the text has ended, so a missing file still gets the block's header.
    if (after.empty())
        out << kControlFileRule << '\n' << "= DATABASE FILE LOCATIONS" << '\n' << kControlFileRule << '\n';

    // Paths keep their real case, and the DSSAT folder its spelling on disk:
    // the file system here tells cases apart.
    const std::size_t names = std::min(count, DefaultCultivarFiles().size());
    out << ResolvePathNoCase(JoinPath(databaseDir, "DSSAT")) << "/\n";
    out << scenarioDir << "/\n";
    // The count must equal the number of name lines after it; both use names, which is already
    // limited to the length of the list.
    out << names << '\n';
    for (std::size_t i = 0; i < names; ++i)
        out << ToUpperAscii(DefaultCultivarFiles()[i].file.substr(0, 8)) << '\n';

    return WriteFileAtomic(path, out.str());
}

} // namespace nivor
