#ifndef MANAGEMENT_PRACTICEGRID_H
#define MANAGEMENT_PRACTICEGRID_H

// What the fertiliser, manure and tillage pages do alike with their grids:
// the crop column, the offset cell that is a day count or a date depending
// on its row's timing, the rows handed to the record code, the header sort
// and the right-click menu and Delete key.

#include "management/gridrows.h"

#include <cstdint>
#include <functional>
#include <vector>

class CPropertyPage;
class CSpreadSheet3;
class GridCore;
class SpreadSheetCommandHandler;
struct CellFormat;

// Column 1 of every practice grid: the selected crops, not editable.
CellFormat CropColumnFormat();

// The offset cell of one row. A date cell accepts the weather period's
// dates (g_strGridDateMin..g_strGridDateMax); a day count is 0 to 366.
enum class OffsetFill {
    Keep,         // keep the value as far as the new kind reads it
    Empty,        // empty the cell
    WeatherStart, // the first date of the weather file (g_strGridDateMin)
};
void SetOffsetCell(GridCore& grid, int col, int row, bool date, OffsetFill fill);

// Writes rows from row 1, each row's offset cell made a date cell first
// when isDate says so for that row's timing code.
void FillPracticeRows(GridCore& grid, const std::vector<GridRow>& rows, int offsetCol,
                      const std::function<bool(const GridRow&)>& isDate);

// Column 1 again from g_strSelectedCrops (the crop list may have changed
// on the crop selection page), rows 1..count showing their stored crops.
void RefreshCropColumn(GridCore& grid, int count, const int32_t* storedCrops);

// The rows to store: wholly empty rows among the data rows are removed
// from the grid first, so that grid rows and stored entries stay aligned.
std::vector<GridRow> TakePracticeRows(GridCore& grid);

// Stores the rows with store (0 or the 1-based row that has no readable
// date); on a refusal tells the user, makes that row's offset cell active
// and returns false, so the sheet stays open on the page.
bool ApplyPracticeRows(CPropertyPage& page, CSpreadSheet3& grid, int offsetCol,
                       const std::function<int(const std::vector<GridRow>&)>& store);

// Double-click on a column title sorts the data rows by that column and
// marks the page changed; right click opens the grid menu, Delete clears.
void AttachPracticeGestures(CPropertyPage& page, CSpreadSheet3& grid, SpreadSheetCommandHandler& handler);

#endif
