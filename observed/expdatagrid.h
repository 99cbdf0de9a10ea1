#ifndef OBSERVED_EXPDATAGRID_H
#define OBSERVED_EXPDATAGRID_H

// What the observed-data checks and writers read of a page's grid: value
// texts of 1-based cells and the data-row count (the last row holding
// data; empty rows before it count). The pages adapt their spreadsheet
// grid to it; tests use ExpDataRows.

#include <string>
#include <vector>

namespace observed {

class ExpDataGrid {
public:
    virtual ~ExpDataGrid() = default;
    virtual int DataRowCount() const = 0;
    // "" for an empty cell or one outside the grid.
    virtual std::string Value(int col, int row) const = 0;
    // The text the grid shows for the cell, formatted for its column's
    // type; rows without a view show their values.
    virtual std::string DisplayText(int col, int row) const { return Value(col, row); }
};

// Rows of value texts, row 1 first.
class ExpDataRows : public ExpDataGrid {
public:
    ExpDataRows() = default;
    ExpDataRows(std::vector<std::vector<std::string>> rows) : m_rows(std::move(rows)) {}
    int DataRowCount() const override { return int(m_rows.size()); }
    std::string Value(int col, int row) const override
    {
        if (row < 1 || row > int(m_rows.size()) || col < 1 || col > int(m_rows[std::size_t(row - 1)].size()))
            return {};
        return m_rows[std::size_t(row - 1)][std::size_t(col - 1)];
    }

private:
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace observed

#endif
