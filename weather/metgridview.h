#ifndef WEATHER_METGRIDVIEW_H
#define WEATHER_METGRIDVIEW_H

// The weather checks' view of a dialog's spreadsheet: cell values to read,
// and red marks and restored colours to paint. Every weather dialog with a
// grid passes these to the plain checks of metgridcheck.h.

#include "platform/spreadsheet3.h"
#include "weather/metgridcheck.h"

class SpreadsheetCellPainter : public MetCellPainter {
public:
    explicit SpreadsheetCellPainter(CSpreadSheet3& grid) : m_grid(grid) {}
    void SetTopRow(int row) override { m_grid.SetTopRow(row); }
    void SetBackColour(int col, int row, uint32_t colour) override
    {
        m_grid.Core().setBackColor({col, row, col, row}, colour);
    }

private:
    CSpreadSheet3& m_grid;
};

class SpreadsheetCells : public MetGridCells {
public:
    explicit SpreadsheetCells(const GridCore& grid) : m_grid(grid) {}
    std::string Value(int col, int row) const override { return m_grid.value(col, row); }

private:
    const GridCore& m_grid;
};

#endif
