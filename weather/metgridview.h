#ifndef WEATHER_METGRIDVIEW_H
#define WEATHER_METGRIDVIEW_H

// The weather checks' view of a dialog's spreadsheet: cell values to read,
// and red marks and restored colours to paint. Every weather dialog with a
// grid passes these to the plain checks of metgridcheck.h.

#include "platform/controlshost.h"
#include "platform/spreadsheet3.h"
#include "weather/metgridcheck.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SpreadsheetCellPainter : public MetCellPainter {
public:
    explicit SpreadsheetCellPainter(CSpreadSheet3& grid) : m_grid(grid) {}
    void SetTopRow(int row) override { m_grid.SetTopRow(row); }
    void SetBackColour(int col, int row, uint32_t colour) override
    {
        m_grid.Core().setBackColor({col, row, col, row}, colour);
    }
    bool HasRowColours(int row, bool rainChecked) const override
    {
        const GridCore& g = m_grid.Core();
        for (int c = 1; c <= g.maxCols(); ++c) {
            const uint32_t want = c == 1 ? kMetDateColumn : c == 9 && !rainChecked ? kMetUncheckedRain : kMetWhite;
            if (g.backColor(c, row) != want)
                return false;
        }
        return true;
    }

private:
    CSpreadSheet3& m_grid;
};

class SpreadsheetCells : public MetGridCells {
public:
    explicit SpreadsheetCells(const GridCore& grid) : m_grid(grid) {}
    // The checks read a row's cells one after another: the row is split
    // once, where the grid keeps it, and again after any change to the
    // grid (which may move its text).
    std::string Value(int col, int row) const override
    {
        if (row != m_row || m_generation != m_grid.generation()) {
            m_grid.rowFields(row, m_values);
            m_row = row;
            m_generation = m_grid.generation();
        }
        return col >= 1 && col <= static_cast<int>(m_values.size())
                   ? std::string(m_values[static_cast<std::size_t>(col - 1)])
                   : std::string();
    }

    bool RowFields(int row, std::vector<std::string_view>& out) const override
    {
        m_grid.rowFields(row, out);
        return true;
    }

private:
    const GridCore& m_grid;
    mutable int m_row = -1;
    mutable uint64_t m_generation = 0;
    mutable std::vector<std::string_view> m_values;
};

// The check's progress and result in a dialog's text control; the row count
// shows as it goes, without repainting the label for every row.
inline MetCheckProgress CheckProgressInto(CControlsHost& host, int id)
{
    auto counted = std::make_shared<int>(0);
    return [&host, id, counted](const std::string& text) {
        if (text.rfind("Checking Row: ", 0) == 0 && ++*counted % 500 != 1)
            return;
        host.SetDlgItemText(id, text);
    };
}

#endif
