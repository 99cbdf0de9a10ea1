#ifndef SHARED_COMMENTTEMPLATE_H
#define SHARED_COMMENTTEMPLATE_H

// A start-up template of the engine's input files: blocks of comment lines
// beginning with "=", separated by sample data lines that writers ignore.
// A writer copies one block before each section of its data:
//   = Site description
//   =  area  elev ...
//   1.0  200.0 ...        <- sample data, skipped
//   = Horizon depths      <- the next block

#include <string>
#include <vector>

class CommentTemplate {
public:
    explicit CommentTemplate(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    // Appends the comment lines at the current position to out, each with
    // "\n", and stops at the first line that is not a comment. False when the
    // template has no line left (the block is missing).
    bool CopyComment(std::string& out);

    // Skips data lines up to the next comment line; false when none is left.
    bool tonextcomment();

    // Skips the comment lines at the current position; false when the
    // template has no line left.
    bool SkipComment();

    static bool IsComment(const std::string& line) { return !line.empty() && line[0] == '='; }

private:
    std::vector<std::string> m_lines;
    std::size_t m_pos = 0;
};

#endif
