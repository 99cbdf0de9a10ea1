#ifndef SHARED_DSSATCONTROLFILE_H
#define SHARED_DSSATCONTROLFILE_H

// Reading DSSAT control files ("*.qvx") line by line, and rewriting the
// database-location block at their end, which tells the engine where the
// DSSAT database and the scenario are and which cultivar files exist. Both
// the DSSAT dialogs and the application core (before every run) rewrite that
// block, so it lives here once.

#include "shared/fileio.h"

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace nivor {

// Longest line the control files hold; longer lines are cut.
constexpr std::size_t kControlFileMaxLine = 259;

// The 52 equals signs that frame the headers of the files' sections.
extern const char* const kControlFileRule;

// Copies the comment lines (starting with "=") at the stream's position to
// `out`, each with a line end, and returns the first other line ("" at the
// end); lines are cut at 259 characters.
std::string CopyCommentLines(std::istream& in, std::ostream& out);

// A control file's text, read in the order the files are laid out: comment
// lines, data lines, and after the root line a run of numbers that may span
// lines. Keeps the number of the line last read for "file:line: what".
class ControlFileLines {
public:
    ControlFileLines(const std::string& text, std::string name);

    // The comment lines before the next data line go to `comments` (when
    // given), each with "\n"; returns that data line, "" at the end or at an
    // empty line. After ReadReals this is the rest of the last number's line.
    std::string ReadDataLine(std::string* comments = nullptr);

    // Reads n numbers separated by any white space, from the lines after
    // the last one read. False with "file:line: what" in `error` when one
    // is no number or the text ends first.
    bool ReadReals(int n, std::vector<float>& values, std::string& error);

    // "name:line: what" for the line last read.
    std::string Where(const std::string& what) const;
    int LineNumber() const { return m_line; }

private:
    bool NextLine(std::string& line);

    std::vector<std::string> m_lines;
    std::string m_name;
    std::size_t m_next = 0;
    int m_line = 0;
    std::optional<std::string> m_rest; // what ReadReals left of its last line
};

// The words of a control file's data line or of a cultivar line, split at
// blanks, tabs and commas.
std::vector<std::string> DssatWords(const std::string& line);

// Rewrites the database-location block of the control file at `path`: data
// lines 1 to 4 and the root growth factors are kept, then comes the block
// with the DSSAT folder of `databaseDir`, `scenarioDir` (the folder of the scenario the
// file belongs to) and the first `count` names of
// DefaultCultivarFiles(). The file is replaced in one step; one that does not
// read (a count or a factor that is no number) is left as it was and the
// result says "path:line: what". A missing file gets empty data lines.
FileResult WriteDatabaseLocations(const std::string& path, const std::string& databaseDir,
                                  const std::string& scenarioDir, std::size_t count);

} // namespace nivor

#endif
