#ifndef MANAGEMENT_PRACTICEGRID_H
#define MANAGEMENT_PRACTICEGRID_H

// What the fertiliser, manure and tillage grids have alike: the crop
// column, the offset cell that is a day count or a date depending on its
// row's timing, shaded locks, and the rows handed to the record code.

#include "management/gridrows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GridCore;
struct CellFormat;
struct ScenarioState;

// Column 1 of every practice grid: the selected crops (tab-separated), not
// editable.
CellFormat CropColumnFormat(const std::string& selectedCrops);

// Locked cells are shaded, so the user sees which cells a row's choices
// leave open.
constexpr uint32_t kLockedShade = 0xCCCCCC; // 0x00BBGGRR
void LockCells(GridCore& grid, int c1, int c2, int row, bool locked);

// The offset cell of one row. A date cell accepts the dates of the
// scenario's weather period (state.gridDateMin..state.gridDateMax); a day
// count is 0 to 366.
enum class OffsetFill {
    Keep,         // keep the value as far as the new kind reads it
    Empty,        // empty the cell
    WeatherStart, // the first date of the weather file (state.gridDateMin)
};
// spin: the day count has spin buttons (the pesticide grid's).
void SetOffsetCell(GridCore& grid, int col, int row, bool date, OffsetFill fill, const ScenarioState& state,
                   bool spin = false);

// Writes rows from row 1, each row's offset cell made a date cell first
// when isDate says so for that row's timing code.
void FillPracticeRows(GridCore& grid, const std::vector<GridRow>& rows, int offsetCol,
                      const std::function<bool(const GridRow&)>& isDate, const ScenarioState& state,
                      bool spin = false);

// Column 1 again from the selected crops (the list may have changed on the
// crop selection page), rows 1..count showing their stored crops.
void RefreshCropColumn(GridCore& grid, const std::string& selectedCrops, int count, const int32_t* storedCrops);

// The rows to store: wholly empty rows among the data rows are removed
// from the grid first, so that grid rows and stored entries stay aligned.
std::vector<GridRow> TakePracticeRows(GridCore& grid);

// The grid's rows holding data, in order, the grid left as it is.
std::vector<GridRow> ReadPracticeRows(const GridCore& grid);

// What the user did not touch is stored as the record gave it: a grid row
// equal to a row as the page first showed it (shown[s], found in order, each
// once, so sorting or deleting rows does not count as an edit) is replaced by
// stored[s], the record's own row. While no row moved, came or went, the
// empty cells of an edited row that the page keeps locked (locked(row, col),
// 1-based), which the user could neither see nor fill, keep the record's
// values too: split settings of a plain timing, BMP codes of a plain method.
using CellPredicate = std::function<bool(int row, int col)>;
std::vector<GridRow> UntouchedAsStored(std::vector<GridRow> rows, const std::vector<GridRow>& shown,
                                       const std::vector<GridRow>& stored, const CellPredicate& locked = {});

#endif
