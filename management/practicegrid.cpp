/*
 * Holds the grid work shared by the practice pages: filling rows, switching the offset cell
 * between a date and a day count, and reading rows back for the record. Rows travel as lists of
 * cell texts, with column c at index c-1. TakePracticeRows changes the grid while ReadPracticeRows
 * does not, so only after the former do list positions match grid rows. UntouchedAsStored then
 * swaps recorded texts back in for what the user left alone.
 */
#include "management/practicegrid.h"

#include "management/operationdate.h"
#include "platform/gridcore/gridcore.h"
#include "shared/convert.h"
#include "shared/scenariostate.h"

#include <algorithm>

CellFormat CropColumnFormat(const std::string& selectedCrops)
{
    return CellFormat::Combo(selectedCrops);
}

// Lock and shade are set together so that the colour cannot disagree with the lock; unlocking
// turns the cells white.
void LockCells(GridCore& grid, int c1, int c2, int row, bool locked)
{
    grid.setLock({c1, row, c2, row}, locked);
    grid.setBackColor({c1, row, c2, row}, locked ? kLockedShade : kWhite);
}

// The format is set before the value, so a new value meets the cell kind it is meant for. Under
// Keep a day count of "30" stays, while "04152020" reads as 4152020, exceeds kMaxOffsetDays and is
// emptied.
void SetOffsetCell(GridCore& grid, int col, int row, bool date, OffsetFill fill, const ScenarioState& state, bool spin)
{
    const GridBlock cell{col, row, col, row};
    if (date) {
        grid.setFormat(cell, CellFormat::Date(state.gridDateMin, state.gridDateMax));
    } else {
        grid.setFormat(cell, CellFormat::Integer(0, kMaxOffsetDays, spin));
        // A date kept as a number would be a day count in the millions.
        if (fill == OffsetFill::Keep && StrToDouble(grid.value(col, row)) > kMaxOffsetDays)
            fill = OffsetFill::Empty;
    }
    if (fill == OffsetFill::Empty)
        grid.setValue(col, row, "");
    else if (fill == OffsetFill::WeatherStart)
        grid.setValue(col, row, state.gridDateMin);
}

void FillPracticeRows(GridCore& grid, const std::vector<GridRow>& rows, int offsetCol,
                      const std::function<bool(const GridRow&)>& isDate, const ScenarioState& state, bool spin)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = int(i) + 1;
        // Decided from the row's own texts before they are written, because the offset text needs
        // the right cell kind when setRowValues puts it in.
        SetOffsetCell(grid, offsetCol, row, isDate(rows[i]), OffsetFill::Empty, state, spin);
        grid.setRowValues(row, rows[i]);
    }
}

void RefreshCropColumn(GridCore& grid, const std::string& selectedCrops, int count, const int32_t* storedCrops)
{
    grid.setFormat({1, -1, 1, -1}, CropColumnFormat(selectedCrops));
    // The stored numbers count from 1 and the list entries from 0. The array must hold at least
    // count numbers.
    for (int i = 0; i < count; ++i)
        grid.setValue(1, i + 1, IntToStr(storedCrops[i] - 1));
}

std::vector<GridRow> TakePracticeRows(GridCore& grid)
{
    const int cols = grid.maxCols();
    // Goes from the bottom up, since deleting a row moves the later ones up; rows still to be
    // looked at keep their numbers.
    for (int r = grid.dataRowCount(); r >= 1; --r) {
        bool empty = true;
        for (int c = 1; c <= cols && empty; ++c)
            empty = grid.value(c, r).empty();
        if (empty)
            grid.deleteRows(r, r);
    }
    return ReadPracticeRows(grid);
}

std::vector<GridRow> ReadPracticeRows(const GridCore& grid)
{
    const int cols = grid.maxCols();
    std::vector<GridRow> rows;
    for (int r = 1; r <= grid.dataRowCount(); ++r) {
        GridRow row;
        bool empty = true;
        for (int c = 1; c <= cols; ++c) {
            row.push_back(grid.value(c, r));
            empty = empty && row.back().empty();
        }
        // Skipping an empty row shifts the following ones, so an index in the result need not be
        // the grid row less 1.
        if (!empty)
            rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<GridRow> UntouchedAsStored(std::vector<GridRow> rows, const std::vector<GridRow>& shown,
                                       const std::vector<GridRow>& stored, const CellPredicate& locked)
{
    const std::size_t known = std::min(shown.size(), stored.size());
    // Each known row can be used once, so two identical shown rows are paired with their two
    // stored rows in order, not both with the first.
    std::vector<bool> used(known, false), matched(rows.size(), false);
    bool inPlace = rows.size() == known;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t s = 0; s < known; ++s) {
            if (used[s] || shown[s] != rows[i])
                continue;
            used[s] = matched[i] = true;
            // One row found at another index means the rows have moved. With A, B shown and B, A
            // now, row 0 matches index 1, and the cell-by-cell step below is left out.
            inPlace = inPlace && s == i;
            rows[i] = stored[s];
            break;
        }
    }
    // Rows edited where they stand (none moved, added or removed): the empty
    // cells the page keeps locked, which the user could not fill, keep what
    // the record held.
    if (!inPlace || !locked)
        return rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (matched[i])
            continue;
        GridRow& row = rows[i];
        // A cell must be empty now, have been empty when shown, and be locked. A growth stage that
        // was visible and then emptied by a new dependency fails the second test and stays empty.
        for (std::size_t c = 0; c < row.size() && c < shown[i].size() && c < stored[i].size(); ++c)
            if (row[c].empty() && shown[i][c].empty() && locked(int(i) + 1, int(c) + 1))
                row[c] = stored[i][c];
    }
    return rows;
}
