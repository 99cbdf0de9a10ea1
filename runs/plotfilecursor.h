#ifndef RUNS_PLOTFILECURSOR_H
#define RUNS_PLOTFILECURSOR_H

// Reading position in the lines of a plot-definition file: integers are
// read across line ends as a stream reader does, lines from the position on.
// Line numbers are 1-based. The cursor keeps the file's text and where its
// lines lie in it (lines as nivor::SplitLines cuts them), so the rows of a
// long file are read in place rather than copied line by line.

#include <string>
#include <string_view>
#include <vector>

class PlotFileCursor {
public:
    explicit PlotFileCursor(std::string text);

    bool atEnd() const { return m_line >= m_spans.size(); }
    int lineNumber() const { return static_cast<int>(m_line) + 1; }
    size_t lineIndex() const { return m_line; }
    size_t lineCount() const { return m_spans.size(); }
    // Line i (0-based) without its line end; valid while the cursor lives.
    std::string_view line(size_t i) const { return {m_text.data() + m_spans[i].begin, m_spans[i].size}; }

    // The rest of the current line; moves to the next line. False at the end.
    bool readLine(std::string& out);
    // The same as a view into the cursor's text.
    bool readLineView(std::string_view& out);
    // Skips blanks, tabs and line ends, then reads an optionally signed
    // integer. False at the end or when no digits follow.
    bool readInt(int& value);
    void skipRestOfLine();
    // Moves to the next line when only blanks remain on the current one.
    void skipBlankRest();
    // Skips lines whose first or second character is '*'.
    void skipCommentLines();

private:
    struct Span {
        size_t begin, size;
    };
    std::string m_text;
    std::vector<Span> m_spans;
    size_t m_line = 0;
    size_t m_col = 0;
};

// Splits at any of `separators`; runs of separators count as one.
std::vector<std::string> SplitFields(const std::string& line, const char* separators);

bool IsPlotCommentLine(std::string_view line);

#endif
