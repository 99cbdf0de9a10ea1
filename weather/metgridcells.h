#ifndef WEATHER_METGRIDCELLS_H
#define WEATHER_METGRIDCELLS_H

// The weather checks' reading of a grid's cells (GridCore), with the
// records it shows when it shows a file's (metrecordsview.h).

#include "platform/gridcore/gridcore.h"
#include "weather/metgridcheck.h"
#include "weather/metrecordsview.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SpreadsheetCells : public MetGridCells {
public:
    // `records`: what the grid shows, when it shows a file's records.
    explicit SpreadsheetCells(const GridCore& grid, const MetRecordsView* records = nullptr)
        : m_grid(grid), m_records(records)
    {
    }
    // The checks read a row's cells one after another: the row is split
    // once, where the grid keeps it, and again after any change to the
    // grid (which may move its text).
    std::string Value(int col, int row) const override
    {
        if (row != m_row || m_generation != m_grid.generation()) {
            m_grid.rowFields(row, m_values, m_text);
            m_row = row;
            m_generation = m_grid.generation();
        }
        return col >= 1 && col <= static_cast<int>(m_values.size())
                   ? std::string(m_values[static_cast<std::size_t>(col - 1)])
                   : std::string();
    }

    bool RowFields(int row, std::vector<std::string_view>& out, std::string& scratch) const override
    {
        m_grid.rowFields(row, out, scratch);
        return true;
    }

    MetRowOrigin Origin(int row) const override { return m_records ? m_records->Origin(m_grid, row) : MetRowOrigin{}; }

private:
    const GridCore& m_grid;
    const MetRecordsView* m_records;
    mutable std::string m_text;
    mutable int m_row = -1;
    mutable uint64_t m_generation = 0;
    mutable std::vector<std::string_view> m_values;
};

#endif
