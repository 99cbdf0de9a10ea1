#ifndef TESTS_WEATHER_METGRIDFAKES_H
#define TESTS_WEATHER_METGRIDFAKES_H

// Stand-ins for a dialog's grid in the weather check tests: value texts to
// read, and a log of what the checks paint.

#include "weather/metchecks.h"
#include "weather/metgridcheck.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Records what the checks paint: the top row and each cell's colour.
struct PaintLog : MetCellPainter {
    std::vector<int> topRows;
    std::map<std::pair<int, int>, uint32_t> colours; // (col, row); col -1 = the whole row
    void SetTopRow(int row) override { topRows.push_back(row); }
    void SetBackColour(int col, int row, uint32_t c) override { colours[{col, row}] = c; }
    std::set<int> RedColumns(int row) const
    {
        std::set<int> cols;
        for (const auto& [at, c] : colours)
            if (at.second == row && c == kMetBadCell)
                cols.insert(at.first);
        return cols;
    }
};

// A grid of value texts, rows from 1; with wholeRows, it hands out whole
// rows as a spreadsheet does (and the checks read it on several threads).
struct Cells : MetGridCells {
    std::vector<std::vector<std::string>> rows;
    bool wholeRows = false;
    std::string Value(int col, int row) const override
    {
        if (row < 1 || row > static_cast<int>(rows.size()) || col > static_cast<int>(rows[row - 1].size()))
            return {};
        return rows[row - 1][col - 1];
    }
    bool RowFields(int row, std::vector<std::string_view>& out, std::string&) const override
    {
        if (!wholeRows)
            return false;
        out.clear();
        if (row >= 1 && row <= static_cast<int>(rows.size()))
            out.assign(rows[row - 1].begin(), rows[row - 1].end());
        return true;
    }
};

#endif
