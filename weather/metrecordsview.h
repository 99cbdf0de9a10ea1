#ifndef WEATHER_METRECORDSVIEW_H
#define WEATHER_METRECORDSVIEW_H

// A weather file's records shown in an editor's grid without making the
// texts of every row at once (GridCore::viewRows): a row's texts are made
// from its record when the row is looked at or changed, as DailyRowTexts
// and HourlyRowTexts make them. The checks take the rows nobody changed as
// they were read (MetRowOrigin), so a long file opens, checks and saves
// without formatting and reading back every value.
//
//   MetRecordsView view(std::make_shared<MetFileData>(std::move(data)));
//   view.Show(grid.Core());
//   SpreadsheetCells cells(grid.Core(), &view);

#include "weather/metfile.h"
#include "weather/metgridcheck.h"

#include <memory>

class GridCore;

class MetRecordsView {
public:
    explicit MetRecordsView(std::shared_ptr<const MetFileData> read) : m_read(std::move(read)) {}
    // Rows 1..RecordCount() of `grid` show the records in file order.
    void Show(GridCore& grid) const;
    // Row `row` of the grid Show filled.
    MetRowOrigin Origin(const GridCore& grid, int row) const;

private:
    std::shared_ptr<const MetFileData> m_read;
};

#endif
