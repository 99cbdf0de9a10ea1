#include "platform/gridcontrol.h"

#include "platform/controlshost.h"
#include "platform/griddesign.h"
#include "platform/spreadsheet3.h"

#include <QGridLayout>
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QRegularExpression>

#include <algorithm>

namespace {
// Room a header section keeps between its frame and its title, each side.
constexpr int kHeaderTextMargin = 4;
} // namespace

CSpreadSheet3* CreateGridControl(CControlsHost& host, int id, const GridDesign& design, const Place& place)
{
    QWidget* parent = host.HostWidget();
    auto* grid = new CSpreadSheet3(parent);
    grid->ApplyDesign(design);
    // Registered as a plain control: the grid has its own events, the host
    // only needs to find it by id and destroy it with the window.
    host.RegisterControl(id, Ctl::Static, grid);

    if (place.kind == Place::Absolute) {
        grid->setGeometry(place.x, place.y, place.w, place.h);
        return grid;
    }
    QGridLayout* layout = parent && parent->layout() ? parent->layout()->findChild<QGridLayout*>() : nullptr;
    if (!layout)
        return grid;
    if (place.kind == Place::GridCell)
        layout->addWidget(grid, place.row, place.col, place.rowSpan, place.colSpan);
    else
        layout->addWidget(grid, layout->rowCount(), 0, 1, std::max(1, layout->columnCount()));
    return grid;
}

CSpreadSheet3* GetGridControl(const CControlsHost& host, int id)
{
    CWnd* w = host.GetDlgItem(id);
    return w ? qobject_cast<CSpreadSheet3*>(w->widget()) : nullptr;
}

void WrapGridHeaders(CSpreadSheet3& grid, int lines)
{
    QHeaderView* header = grid.horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // The columns take their widths again: a wrapped title asks only for its widest word.
    for (int c = 1; c <= grid.Core().maxCols(); ++c)
        if (grid.Core().colWidth(c) > 0)
            grid.SetColWidth(c, grid.Core().colWidth(c));
    // At least `lines` lines, more where a title wraps further in its column:
    // a centred title taller than the header loses its first and last lines.
    const QFontMetrics fm = header->fontMetrics();
    int textHeight = fm.lineSpacing() * std::max(1, lines);
    for (int s = 0; s < header->count(); ++s) {
        const QString title = grid.model()->headerData(s, Qt::Horizontal).toString();
        // Wrapping breaks between words only: a word wider than its column
        // would be cut at both sides, so the column grows to its widest word.
        int widestWord = 0;
        for (const QString& word : title.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, fm.horizontalAdvance(word));
        if (header->sectionSize(s) < widestWord + 2 * kHeaderTextMargin)
            header->resizeSection(s, widestWord + 2 * kHeaderTextMargin);
        const int width = std::max(1, header->sectionSize(s) - 2 * kHeaderTextMargin);
        textHeight = std::max(textHeight, fm.boundingRect(QRect(0, 0, width, 10000),
                                                          Qt::AlignCenter | Qt::TextWordWrap, title).height());
    }
    header->setFixedHeight(textHeight + 8);
}
