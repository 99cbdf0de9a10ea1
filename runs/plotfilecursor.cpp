#include "runs/plotfilecursor.h"

#include <cctype>

bool PlotFileCursor::readLine(std::string& out)
{
    if (atEnd())
        return false;
    const std::string& l = m_lines[m_line];
    out = m_col < l.size() ? l.substr(m_col) : std::string();
    ++m_line;
    m_col = 0;
    return true;
}

bool PlotFileCursor::readInt(int& value)
{
    while (!atEnd()) {
        const std::string& l = m_lines[m_line];
        while (m_col < l.size() && std::isspace(static_cast<unsigned char>(l[m_col])))
            ++m_col;
        if (m_col < l.size())
            break;
        ++m_line;
        m_col = 0;
    }
    if (atEnd())
        return false;
    const std::string& l = m_lines[m_line];
    size_t p = m_col;
    bool negative = false;
    if (l[p] == '+' || l[p] == '-')
        negative = l[p++] == '-';
    const size_t digits = p;
    long long v = 0;
    while (p < l.size() && std::isdigit(static_cast<unsigned char>(l[p]))) {
        if (v < 1000000000)
            v = v * 10 + (l[p] - '0');
        ++p;
    }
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
    if (atEnd() || m_col == 0)
        return;
    const std::string& l = m_lines[m_line];
    for (size_t p = m_col; p < l.size(); ++p)
        if (!std::isspace(static_cast<unsigned char>(l[p])))
            return;
    skipRestOfLine();
}

void PlotFileCursor::skipCommentLines()
{
    while (!atEnd() && m_col == 0 && IsPlotCommentLine(m_lines[m_line]))
        ++m_line;
}

bool IsPlotCommentLine(const std::string& line)
{
    return (!line.empty() && line[0] == '*') || (line.size() > 1 && line[1] == '*');
}

std::vector<std::string> SplitFields(const std::string& line, const char* separators)
{
    std::vector<std::string> out;
    size_t p = 0;
    while (true) {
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
