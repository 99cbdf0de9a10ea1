#ifndef SHARED_TEXTLINES_H
#define SHARED_TEXTLINES_H

// The one way to read a text table of the engine's outputs: the file's bytes
// read once, its lines and their fields as views into those bytes, numbers
// through the checked conversions straight from the views. No string is made
// per line or per word, so a reader costs little more than the bytes.
//
//   nivor::TextLines lines;
//   if (!nivor::ReadTextLines(path, lines).ok) ...
//   for (std::string_view line : lines) {
//       std::string_view f[8];
//       const std::size_t n = nivor::SplitFields(line, f, 8);
//       double v; if (n > 4 && ParseDouble(f[4], v) == NumberStatus::Ok) ...
//   }

#include "shared/fileio.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nivor {

class TextLines {
public:
    TextLines() = default;
    // Lines as SplitLines makes them: CR LF and LF end a line and one CR
    // before the LF is dropped; a last line without its end counts.
    explicit TextLines(std::string bytes);

    std::size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    std::string_view operator[](std::size_t i) const { return m_lines[i]; }
    std::vector<std::string_view>::const_iterator begin() const { return m_lines.begin(); }
    std::vector<std::string_view>::const_iterator end() const { return m_lines.end(); }

private:
    // Shared, so that the views stay valid when the lines are moved or copied.
    std::shared_ptr<const std::string> m_bytes;
    std::vector<std::string_view> m_lines;
};

// The lines of a text its caller keeps, split as TextLines splits them.
std::vector<std::string_view> SplitLineViews(std::string_view text);

// The same lines walked forward one at a time, for a reader that needs no
// more than the line it is at: nothing is kept per line.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text) { Load(); }
    // Whether line i (from 0) exists; moves forward to it, never back.
    bool Has(std::size_t i)
    {
        while (m_index < i && !m_atEnd)
            Next();
        return i < m_index || !m_atEnd;
    }
    // Line i, which Has(i) found and which is not behind the cursor.
    std::string_view Line(std::size_t i)
    {
        Has(i);
        return m_line;
    }
    // The number of lines, once Has has found the end.
    std::size_t CountAtEnd() const { return m_index; }
    // Where the line the cursor is at ends in the text, its line end included.
    std::size_t After() const { return m_after; }

private:
    void Next()
    {
        ++m_index;
        m_pos = m_after;
        Load();
    }
    void Load();

    std::string_view m_text;
    std::string_view m_line;
    std::size_t m_index = 0; // the line m_line is
    std::size_t m_pos = 0, m_after = 0;
    bool m_atEnd = false;
};

// Reads a file into lines; nothing is kept when it cannot be read.
FileResult ReadTextLines(const std::string& path, TextLines& lines);

// The fields of a line, separated by blanks and tabs (as SplitWords has
// them): the first `max` into out; returns how many were stored.
std::size_t SplitFields(std::string_view line, std::string_view* out, std::size_t max);
// Field i (from 0), "" when the line has fewer.
std::string_view FieldAt(std::string_view line, std::size_t i);
// Every field.
std::vector<std::string_view> FieldViews(std::string_view line);

} // namespace nivor

#endif
