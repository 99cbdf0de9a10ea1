/*
 * Splits text into lines and lines into fields as views, copying no characters, so the buffer
 * behind them must outlive them. TextLines owns its buffer; the other splitters rely on their
 * caller's. SplitLineViews collects all the lines at once, while LineCursor finds them one by one
 * under the same rules for line ends.
 */
#include "shared/textlines.h"

#include <cstring>

namespace nivor {

namespace {

bool IsFieldSeparator(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::vector<std::string_view> SplitLineViews(std::string_view text)
{
    // Grown as the lines come: a counting pass over the bytes first costs
    // more than the copies of the views (the comparison graphs' reading
    // took 1.5 times its plain program's processor time with it, 1.24
    // without; the yearly summary 1.19 against 1.13).
    std::vector<std::string_view> lines;
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    while (start < size) {
        const void* nl = std::memchr(data + start, '\n', size - start);
        const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) : size;
        std::size_t len = end - start;
        // On an empty line, end - 1 would be the previous line's LF or lie before the text, hence
        // the test of len.
        if (len > 0 && data[end - 1] == '\r')
            --len;
        lines.emplace_back(data + start, len);
        if (!nl)
            break;
        // After a final LF start equals size, so no empty line is added: "a\r\nb\n" gives "a" and
        // "b".
        start = end + 1;
    }
    return lines;
}

void LineCursor::Load()
{
    // Next has already raised m_index past the last line, so it now equals the number of lines,
    // which CountAtEnd returns.
    if (m_pos >= m_text.size()) {
        m_atEnd = true;
        m_line = {};
        return;
    }
    const void* nl = std::memchr(m_text.data() + m_pos, '\n', m_text.size() - m_pos);
    const std::size_t end = nl ? std::size_t(static_cast<const char*>(nl) - m_text.data()) : m_text.size();
    std::size_t len = end - m_pos;
    if (len > 0 && m_text[end - 1] == '\r')
        --len;
    m_line = m_text.substr(m_pos, len);
    // Without an LF this is the text's size, so the next Load reports the end.
    m_after = nl ? end + 1 : end;
}

// The views point into the shared string, not the argument. m_bytes is declared before m_lines and
// so is set first, as the split needs.
TextLines::TextLines(std::string bytes)
    : m_bytes(std::make_shared<const std::string>(std::move(bytes))), m_lines(SplitLineViews(*m_bytes))
{
}

FileResult ReadTextLines(const std::string& path, TextLines& lines)
{
    std::string bytes;
    FileResult r = ReadFileBytes(path, bytes);
    // A failed read also drops the lines the caller's object held before.
    lines = r.ok ? TextLines(std::move(bytes)) : TextLines();
    return r;
}

std::size_t SplitFields(std::string_view line, std::string_view* out, std::size_t max)
{
    std::size_t n = 0, p = 0;
    const std::size_t size = line.size();
    // Stops once out is full, so a result equal to max does not tell whether more fields follow.
    while (n < max) {
        while (p < size && IsFieldSeparator(line[p]))
            ++p;
        if (p >= size)
            break;
        const std::size_t start = p;
        while (p < size && !IsFieldSeparator(line[p]))
            ++p;
        out[n++] = line.substr(start, p - start);
    }
    return n;
}

std::string_view FieldAt(std::string_view line, std::size_t i)
{
    std::size_t p = 0;
    const std::size_t size = line.size();
    // Earlier fields are walked over and not stored: for " a\tb" and i = 1, k = 0 passes "a" and k
    // = 1 returns "b".
    for (std::size_t k = 0;; ++k) {
        while (p < size && IsFieldSeparator(line[p]))
            ++p;
        if (p >= size)
            return {};
        const std::size_t start = p;
        while (p < size && !IsFieldSeparator(line[p]))
            ++p;
        if (k == i)
            return line.substr(start, p - start);
    }
}

std::vector<std::string_view> FieldViews(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t p = 0;
    const std::size_t size = line.size();
    while (true) {
        while (p < size && IsFieldSeparator(line[p]))
            ++p;
        // Tested after the separators are skipped, so trailing blanks add no empty field and a
        // blank line gives an empty vector.
        if (p >= size)
            return out;
        const std::size_t start = p;
        while (p < size && !IsFieldSeparator(line[p]))
            ++p;
        out.push_back(line.substr(start, p - start));
    }
}

} // namespace nivor
