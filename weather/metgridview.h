#ifndef WEATHER_METGRIDVIEW_H
#define WEATHER_METGRIDVIEW_H

// The weather checks' view of a dialog's spreadsheet: cell values to read
// (metgridcells.h), and red marks and restored colours to paint. Every
// weather dialog with a grid passes these to the plain checks of
// metgridcheck.h.

#include "platform/controlshost.h"
#include "platform/spreadsheet3.h"
#include "weather/metgridcells.h"
#include "weather/metgridcheck.h"

#include <QLabel>

#include <cstdint>
#include <memory>
#include <string>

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

// The check's progress and result in a dialog's text control; the row count
// shows as it goes, without repainting the label for every row. Call
// ReserveCheckProgressRoom once the control exists: the control keeps room
// for the check's longest message (three lines), so the dialog need not
// grow to show it and nothing below is covered.
inline void ReserveCheckProgressRoom(CControlsHost& host, int id)
{
    auto* label = host.GetDlgItem(id) ? qobject_cast<QLabel*>(host.GetDlgItem(id)->widget()) : nullptr;
    if (!label)
        return;
    const QString shown = label->text();
    label->setText(QStringLiteral("1\n2\n3"));
    label->setMinimumHeight(label->sizeHint().height());
    label->setText(shown);
}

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
