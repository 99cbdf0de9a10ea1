// Clearing, inserting and deleting rows.

#include "platform/gridcore/gridstorage.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace gridcore;

// Empties the block cell by cell. A locked cell keeps its value unless its column has a formula.
void GridCore::clear(const GridBlock& b)
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return;
    // Rows past the stored ones are empty already, so clearing 2,000,000 rows of which 10 are
    // stored visits 10.
    int last = std::min(r2, int(m_rows.size()));
    for (int r = r1; r <= last; ++r) {
        for (int c = c1; c <= c2; ++c)
            if (!isLocked(c, r) || !m_cols[size_t(c)].tokens.empty())
                storeValue(c, r, {});
        if (m_hasFormula)
            recalcRow(r);
    }
    trimRows();
    // With formulas present, a column right of the block may show a new result, so the reported
    // range runs to the last column.
    if (last >= r1)
        changed(c1, r1, m_hasFormula ? m_maxCols : c2, last);
}

// Drops the rows and their source together; column settings stay.
void GridCore::clearAll()
{
    m_dataCols = -1;
    m_rows.clear();
    m_source.reset();
    ++m_generation;
    if (m_observer)
        m_observer->gridReset();
}

void GridCore::insertRows(int row, int count)
{
    if (row < 1 || row > m_maxRows || count < 1)
        return;
    // Keeps the new rows inside the grid: with 10 rows at most, 5 rows at row 8 become 3.
    count = std::min(count, m_maxRows - row + 1);
    if (row <= int(m_rows.size())) {
        std::vector<Row> fresh(static_cast<size_t>(count));
        // Row holds a RowText, which cannot be copied, hence the move iterators.
        m_rows.insert(m_rows.begin() + (row - 1), std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
        if (int(m_rows.size()) > m_maxRows)
            m_rows.resize(size_t(m_maxRows));
        trimRows();
    }
    // Runs can cover rows that have no stored record, so they shift even when m_rows did not.
    for (Column& c : m_cols) {
        c.formats.insertRows(row, count, m_maxRows, nullptr);
        c.locks.insertRows(row, count, m_maxRows, kNoLock);
        c.colors.insertRows(row, count, m_maxRows, kNoColor);
    }
    ++m_generation;
    if (m_observer)
        m_observer->gridRowsInserted(row, count);
}

void GridCore::deleteRows(int row1, int row2)
{
    m_dataCols = -1;
    if (row1 > row2)
        std::swap(row1, row2);
    row1 = std::max(row1, 1);
    row2 = std::min(row2, m_maxRows);
    if (row1 > row2)
        return;
    if (row1 <= int(m_rows.size())) {
        // Stops at the last stored row: deleting 5 to 20 with 8 stored erases 5 to 8.
        auto end = m_rows.begin() + std::min(row2, int(m_rows.size()));
        m_rows.erase(m_rows.begin() + (row1 - 1), end);
        trimRows();
    }
    for (Column& c : m_cols) {
        c.formats.deleteRows(row1, row2, nullptr);
        c.locks.deleteRows(row1, row2, kNoLock);
        c.colors.deleteRows(row1, row2, kNoColor);
    }
    ++m_generation;
    if (m_observer)
        m_observer->gridRowsRemoved(row1, row2 - row1 + 1);
}
