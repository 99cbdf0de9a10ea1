/*
 * Shows a weather file's records in a grid and traces grid rows back to them. Show gives the grid
 * a callback that formats one row from its record on request; Origin asks the grid which record a
 * row came from and returns pointers into the same shared data.
 */
#include "weather/metrecordsview.h"

#include "platform/gridcore/gridcore.h"
#include "weather/metgridrows.h"

#include <string>
#include <vector>

void MetRecordsView::Show(GridCore& grid) const
{
    // The maker keeps the records alive for as long as the grid shows them.
    grid.viewRows(1, m_read->RecordCount(), [read = m_read](int i, std::vector<std::string>& row) {
        if (read->kind == MetKind::Daily)
            DailyRowTexts(read->daily[static_cast<std::size_t>(i)], row);
        else
            HourlyRowTexts(read->hourly[static_cast<std::size_t>(i)], row);
    });
}

MetRowOrigin MetRecordsView::Origin(const GridCore& grid, int row) const
{
    const GridCore::RowOrigin o = grid.rowOrigin(row);
    MetRowOrigin out;
    // A row tied to no record, or to an index past the end, returns the result as constructed; the
    // test also keeps the indexing below in range.
    if (o.index < 0 || o.index >= m_read->RecordCount())
        return out;
    const std::size_t i = static_cast<std::size_t>(o.index);
    int32_t dayOfYear = 0, year = 0;
    if (m_read->kind == MetKind::Daily) {
        out.daily = &m_read->daily[i];
        dayOfYear = out.daily->day;
        year = out.daily->year;
    } else {
        out.hourly = &m_read->hourly[i];
        dayOfYear = out.hourly->day;
        year = out.hourly->year;
    }
    out.unchanged = o.unchanged;
    // The record's own date is formatted only for an unchanged row.
    if (out.unchanged)
        out.dateCell = grid.keptValue(1, row, MetDateCellOfDay(dayOfYear, year));
    return out;
}
