// The grid's sparse storage: column settings, stored rows and the row and
// column maxima.

#include "platform/gridcore/gridstorage.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace gridcore;

// m_cols has one slot more than there are columns, so a 1-based column number indexes it directly.
// Its size is taken from m_maxCols, which must therefore be declared before it.
GridCore::GridCore(int maxCols, int maxRows)
    : m_maxCols(std::max(0, maxCols)), m_maxRows(std::max(0, maxRows)), m_cols(size_t(m_maxCols) + 1)
{
}

// Defined here because destroying the stored rows and columns needs the full Row and Column types.
GridCore::~GridCore() = default;

void GridCore::setMaxCols(int n)
{
    m_dataCols = -1;
    n = std::max(0, n);
    if (n == m_maxCols)
        return;
    // Rows still to be made keep the columns they had when viewed.
    makeAllTexts();
    if (n < m_maxCols) {
        for (auto& r : m_rows) {
            size_t b, e;
            // b is where the first dropped field starts, and the cut at b - 1 takes the tab before
            // it too: "a, b, c" joined by tabs and cut to 2 columns has b = 4 and keeps 3
            // characters.
            if (FindField(r.text.view(), n + 1, b, e)) {
                std::string t(r.text.view().substr(0, b > 0 ? b - 1 : 0));
                TrimTrailingTabs(t);
                r.text.assign(t);
            }
        }
        trimRows();
    }
    m_cols.resize(size_t(n) + 1);
    m_maxCols = n;
    // The only formula may have been in a column just cut.
    m_hasFormula = std::any_of(m_cols.begin(), m_cols.end(), [](const Column& c) { return !c.tokens.empty(); });
    ++m_generation;
    if (m_observer)
        m_observer->gridReset();
}

void GridCore::setMaxRows(int n)
{
    m_dataCols = -1;
    n = std::max(0, n);
    if (n == m_maxRows)
        return;
    int old = m_maxRows;
    m_maxRows = n;
    if (int(m_rows.size()) > n) {
        m_rows.resize(size_t(n));
        trimRows();
    }
    for (Column& c : m_cols) {
        c.formats.truncate(n, nullptr);
        c.locks.truncate(n, kNoLock);
        c.colors.truncate(n, kNoColor);
    }
    ++m_generation;
    if (m_observer) {
        // Reported as a change at the end: going from 10 rows to 7 removes 3 from row 8.
        if (n < old)
            m_observer->gridRowsRemoved(n + 1, old - n);
        else
            m_observer->gridRowsInserted(old + 1, n - old);
    }
}

// Makes a pending row's text first; the const overload cannot, so its callers may meet a row still
// pending.
GridCore::Row* GridCore::rowAt(int row)
{
    if (row < 1 || row > int(m_rows.size()))
        return nullptr;
    Row& r = m_rows[size_t(row - 1)];
    makeText(r, row);
    return &r;
}

const GridCore::Row* GridCore::rowAt(int row) const
{
    return row >= 1 && row <= int(m_rows.size()) ? &m_rows[size_t(row - 1)] : nullptr;
}

// The row must be at least 1. The reference holds only until m_rows changes size.
GridCore::Row& GridCore::ensureRow(int row)
{
    if (row > int(m_rows.size()))
        m_rows.resize(size_t(row));
    Row& r = m_rows[size_t(row - 1)];
    makeText(r, row);
    return r;
}

// Only the tail is dropped; an empty row between filled ones stays, since a record's position is
// its row number.
void GridCore::trimRows()
{
    // A row its source makes empty holds nothing either.
    std::string scratch;
    while (!m_rows.empty() && rowText(m_rows.back(), int(m_rows.size()), scratch).empty())
        m_rows.pop_back();
}

void GridCore::changed(int c1, int r1, int c2, int r2)
{
    ++m_generation;
    if (m_observer)
        m_observer->gridCellsChanged(c1, r1, c2, r2);
}

// A first bound below 1 selects the full range, a second one below 1 runs to the end: columns 3
// and 0 of 8 give 3 to 8.
bool GridCore::resolve(const GridBlock& b, int& c1, int& r1, int& c2, int& r2) const
{
    c1 = b.col1 < 1 ? 1 : b.col1;
    c2 = b.col1 < 1 || b.col2 < 1 ? m_maxCols : b.col2;
    r1 = b.row1 < 1 ? 1 : b.row1;
    r2 = b.row1 < 1 || b.row2 < 1 ? m_maxRows : b.row2;
    // Swapped before the limit is applied: 12 and 5 in 8 columns give 5 to 8, where the other
    // order would leave 12 as the end.
    if (c1 > c2)
        std::swap(c1, c2);
    if (r1 > r2)
        std::swap(r1, r2);
    c2 = std::min(c2, m_maxCols);
    r2 = std::min(r2, m_maxRows);
    return c1 <= c2 && r1 <= r2;
}
