/*
 * Cuts a text once into line spans, then walks it with a line index and a column that the readers
 * share. Whole-line readers hand out what is left of the current line from the column on and step
 * to the next; the integer reader moves the column within a line. The skip methods depend on
 * whether the column is still 0, that is, whether the line has been started.
 */
#include "runs/plotfilecursor.h"

#include <cctype>
#include <cstring>

PlotFileCursor::PlotFileCursor(std::string text) : m_text(std::move(text))
{
    // LF ends a line and a CR before it is dropped; a last line without a
    // line end counts, a final line end adds no empty line.
    const char* const base = m_text.data();
    const size_t n = m_text.size();
    // Line feeds plus one is an upper bound for the reserve: "a\n" counts 2 but yields one span.
    size_t lines = 1;
    for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '\n', n - size_t(p - base)))); ++p)
        ++lines;
    m_spans.reserve(lines);
    size_t start = 0;
    while (start < n) {
        const void* nl = std::memchr(base + start, '\n', n - start);
        const size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - base) : n;
        size_t len = end - start;
        if (len > 0 && base[end - 1] == '\r')
            --len;
        m_spans.push_back({start, len});
        // Without a line feed end is n, so start becomes n + 1 and the loop stops.
        start = end + 1;
    }
}

bool PlotFileCursor::readLine(std::string& out)
{
    if (atEnd())
        return false;
    const std::string_view l = line(m_line);
    out = m_col < l.size() ? std::string(l.substr(m_col)) : std::string();
    ++m_line;
    m_col = 0;
    return true;
}

bool PlotFileCursor::readLineView(std::string_view& out)
{
    if (atEnd())
        return false;
    const std::string_view l = line(m_line);
    out = m_col < l.size() ? l.substr(m_col) : std::string_view();
    ++m_line;
    m_col = 0;
    return true;
}

bool PlotFileCursor::readInt(int& value)
{
    while (!atEnd()) {
        const std::string_view l = line(m_line);
        while (m_col < l.size() && std::isspace(static_cast<unsigned char>(l[m_col])))
            ++m_col;
        // The line has a non-blank character left, so l[p] below is within it.
        if (m_col < l.size())
            break;
        ++m_line;
        m_col = 0;
    }
    if (atEnd())
        return false;
    const std::string_view l = line(m_line);
    size_t p = m_col;
    bool negative = false;
    if (l[p] == '+' || l[p] == '-')
        negative = l[p++] == '-';
    const size_t digits = p;
    long long v = 0;
    while (p < l.size() && std::isdigit(static_cast<unsigned char>(l[p]))) {
        // The cap keeps v from overflowing however many digits follow. The digits beyond it are
        // still stepped over, so m_col lands behind the whole number.
        if (v < 1000000000)
            v = v * 10 + (l[p] - '0');
        ++p;
    }
    // A sign without digits stays unread, though the blanks and line ends before it are already
    // skipped.
    if (p == digits)
        return false;
    m_col = p;
    value = static_cast<int>(negative ? -v : v);
    return true;
}

void PlotFileCursor::skipRestOfLine()
{
    if (!atEnd()) {
        ++m_line;
        m_col = 0;
    }
}

void PlotFileCursor::skipBlankRest()
{
    // A line not yet started is kept even when it is blank, so a following readLine still returns
    // it as an empty text.
    if (atEnd() || m_col == 0)
        return;
    const std::string_view l = line(m_line);
    for (size_t p = m_col; p < l.size(); ++p)
        if (!std::isspace(static_cast<unsigned char>(l[p])))
            return;
    skipRestOfLine();
}

void PlotFileCursor::skipCommentLines()
{
    // Once part of a line has been read, its rest is not taken for a comment.
    while (!atEnd() && m_col == 0 && IsPlotCommentLine(line(m_line)))
        ++m_line;
}

bool IsPlotCommentLine(std::string_view line)
{
    return (!line.empty() && line[0] == '*') || (line.size() > 1 && line[1] == '*');
}

std::vector<std::string> SplitFields(const std::string& line, const char* separators)
{
    std::vector<std::string> out;
    size_t p = 0;
    while (true) {
        // With " ," as separators, " a,,b" gives "a" and "b"; a line of separators alone gives no
        // fields.
        p = line.find_first_not_of(separators, p);
        if (p == std::string::npos)
            break;
        size_t e = line.find_first_of(separators, p);
        if (e == std::string::npos)
            e = line.size();
        out.push_back(line.substr(p, e - p));
        p = e;
    }
    return out;
}
