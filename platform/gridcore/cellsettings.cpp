// Per-cell formats, locks and colours, and the headers, alignment and
// widths of columns and rows.

#include "platform/gridcore/gridstorage.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace gridcore;

// Keeps formats, locks and colours as a column default plus runs of rows that differ from it, so a
// lookup asks the runs first and then the column. The setters resolve the block; for whole columns
// they replace the default and drop the runs, otherwise they write a run, with a "none" value
// where the setting equals the default. Changing a format also passes the stored values it covers
// through the new type. Headers, alignment and widths are plain fields of the column, and row
// headers sit in a map of their own.
const CellFormat& GridCore::format(int col, int row) const
{
    static const CellFormat text;
    if (col < 0 || col > m_maxCols)
        return text;
    const Column& c = m_cols[size_t(col)];
    if (!c.formats.empty()) {
        // A run is found by its first row: upper_bound gives the first run starting after row, so
        // the one before it applies. With runs starting at 1 and 10, row 12 takes the second. A
        // null format there means the column's own.
        auto it = c.formats.runs().upper_bound(row);
        if (it != c.formats.runs().begin() && std::prev(it)->second)
            return *std::prev(it)->second;
    }
    return *c.format;
}

void GridCore::setFormat(const GridBlock& b, const CellFormat& f)
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return;
    // Texts still to be made are made as their old formats keep them.
    makeAllTexts();
    // A first row below 1 stands for whole columns. Their old runs must go, or they would hide the
    // new default.
    const bool wholeColumns = b.row1 < 1;
    FormatPtr shared = std::make_shared<const CellFormat>(f);
    for (int c = c1; c <= c2; ++c) {
        Column& col = m_cols[size_t(c)];
        if (wholeColumns) {
            col.format = shared;
            col.formats = RunMap<FormatPtr>();
            continue;
        }
        // Formats set row by row join the run above when they are equal.
        if (FormatPtr above = col.formats.get(r1 - 1, nullptr); above && *above == f)
            col.formats.set(r1, r2, above, nullptr);
        else if (*col.format == f)
            col.formats.set(r1, r2, nullptr, nullptr);
        else
            col.formats.set(r1, r2, shared, nullptr);
    }
    // Values keep meaning across a change of type only as far as the new
    // type reads them (an integer day number does not become a date).
    int last = std::min(r2, int(m_rows.size()));
    // Only stored rows can hold values to convert, and format(c, r) already answers with the new
    // format here.
    for (int r = r1; r <= last; ++r)
        for (int c = c1; c <= c2; ++c) {
            std::string v = value(c, r);
            if (!v.empty())
                storeValue(c, r, kept(format(c, r), v));
        }
    trimRows();
    changed(c1, r1, c2, r2);
}

// Columns outside 1 to m_maxCols count as locked. So does a column with a working formula,
// whatever its lock says, since recalcRow overwrites its values.
bool GridCore::isLocked(int col, int row) const
{
    if (col < 1 || col > m_maxCols)
        return true;
    const Column& c = m_cols[size_t(col)];
    if (!c.tokens.empty())
        return true;
    const int8_t l = c.locks.get(row, kNoLock);
    return l == kNoLock ? c.lock : l == 1;
}

void GridCore::setLock(const GridBlock& b, bool locked)
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return;
    for (int c = c1; c <= c2; ++c) {
        Column& col = m_cols[size_t(c)];
        if (b.row1 < 1) {
            col.lock = locked;
            col.locks = RunMap<int8_t>();
        } else {
            // In a locked column, unlocking rows 3 to 5 writes 0 there, and locking them again
            // writes kNoLock, which hands them back to the column's default.
            col.locks.set(r1, r2, locked == col.lock ? kNoLock : int8_t(locked ? 1 : 0), kNoLock);
        }
    }
    changed(c1, r1, c2, r2);
}

WinColor GridCore::backColor(int col, int row) const
{
    if (col < 1 || col > m_maxCols)
        return kWhite;
    const Column& c = m_cols[size_t(col)];
    const int64_t v = c.colors.get(row, kNoColor);
    return v == kNoColor ? c.color : WinColor(v);
}

void GridCore::setBackColor(const GridBlock& b, WinColor color)
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return;
    // Keeps the low 24 bits, so 0x01FF0000 becomes 0x00FF0000 and a differing top byte cannot make
    // two equal colours look different below.
    color &= 0xFFFFFF;
    for (int c = c1; c <= c2; ++c) {
        Column& col = m_cols[size_t(c)];
        if (b.row1 < 1) {
            col.color = color;
            col.colors = RunMap<int64_t>();
        } else {
            col.colors.set(r1, r2, color == col.color ? kNoColor : int64_t(color), kNoColor);
        }
    }
    changed(c1, r1, c2, r2);
}

// Column 0 is accepted here, unlike in isLocked and backColor; a column out of range gives an
// empty text.
std::string GridCore::header(int col) const
{
    return col >= 0 && col <= m_maxCols ? m_cols[size_t(col)].header : std::string();
}

void GridCore::setHeader(int col, const std::string& text)
{
    if (col >= 0 && col <= m_maxCols)
        m_cols[size_t(col)].header = text;
    changed(col, 0, col, 0);
}

std::string GridCore::rowHeader(int row) const
{
    auto it = m_rowHeaders.find(row);
    return it == m_rowHeaders.end() ? std::string() : it->second;
}

void GridCore::setRowHeader(int row, const std::string& text)
{
    // Only rows with a header have an entry, and rowHeader answers an empty text for the others,
    // so erasing is the same as setting nothing.
    if (text.empty())
        m_rowHeaders.erase(row);
    else
        m_rowHeaders[row] = text;
    changed(0, row, 0, row);
}

CellAlign GridCore::align(int col) const
{
    return col >= 0 && col <= m_maxCols ? m_cols[size_t(col)].align : CellAlign::Default;
}

void GridCore::setAlign(int col, CellAlign a)
{
    if (col >= 0 && col <= m_maxCols)
        m_cols[size_t(col)].align = a;
    // Reports the stored rows, but at least row 1, so that an empty grid still gives a proper
    // block.
    changed(col, 1, col, std::max(1, int(m_rows.size())));
}

double GridCore::colWidth(int col) const
{
    return col >= 0 && col <= m_maxCols ? m_cols[size_t(col)].width : 0;
}

void GridCore::setColWidth(int col, double chars)
{
    if (col >= 0 && col <= m_maxCols)
        m_cols[size_t(col)].width = chars;
}
