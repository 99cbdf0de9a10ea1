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
