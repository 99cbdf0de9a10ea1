#ifndef TESTS_SUPPORT_LAYOUTCHECKS_H
#define TESTS_SUPPORT_LAYOUTCHECKS_H

// Layout checks for dialogs laid out by absolute places: what a user sees
// cut off or covered.

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

// Every column title, wrapped in its column, fits the header's height and
// its column's width.
inline void ExpectHeaderTitlesFit(const QTableView& grid)
{
    const QHeaderView* header = grid.horizontalHeader();
    const QFontMetrics fm = header->fontMetrics();
    for (int s = 0; s < header->count(); ++s) {
        const QString title = grid.model()->headerData(s, Qt::Horizontal).toString();
        const QRect r = fm.boundingRect(QRect(0, 0, header->sectionSize(s) - 8, 10000),
                                        Qt::AlignCenter | Qt::TextWordWrap, title);
        EXPECT_LE(r.height() + 4, header->height()) << title.toStdString();
        EXPECT_LE(r.width(), header->sectionSize(s) - 8) << title.toStdString(); // no word wider than its column
    }
}

// Every column is within the grid's width, with no sideways scrolling.
inline void ExpectColumnsVisible(QTableView& grid)
{
    int total = grid.verticalHeader()->isVisible() ? grid.verticalHeader()->width() : 0;
    for (int s = 0; s < grid.horizontalHeader()->count(); ++s)
        total += grid.horizontalHeader()->sectionSize(s);
    EXPECT_LE(total + 2 * grid.frameWidth(), grid.width());
}

// Every single-line label of `dialog` shows its whole text and no label
// lies under an edit box or combo beside it.
inline void ExpectLabelsClear(const QWidget& dialog)
{
    const auto labels = dialog.findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->text().isEmpty() || label->wordWrap())
            continue;
        const std::string text = label->text().toStdString();
        // A few pixels to spare, so the text does not touch the box after it.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()) + 6, label->contentsRect().width()) << text;
        for (const QWidget* box : dialog.findChildren<QWidget*>()) {
            if (box->parentWidget() != label->parentWidget() ||
                !(qobject_cast<const QLineEdit*>(box) || qobject_cast<const QComboBox*>(box)))
                continue;
            EXPECT_FALSE(label->geometry().intersects(box->geometry())) << text;
        }
    }
}

// The window at the size it opens with fits a screen of 1600 x 1000 pixels
// together with a window manager's title bar and frame, so that no button
// falls below the screen's edge.
inline void ExpectFitsScreen(const QWidget& window, const QSize& screen = QSize(1600, 1000))
{
    constexpr int kTitleBar = 32, kFrame = 4;
    const QSize opens = window.sizeHint().expandedTo(window.minimumSize()).expandedTo(window.minimumSizeHint());
    EXPECT_LE(opens.height() + kTitleBar + 2 * kFrame, screen.height()) << window.windowTitle().toStdString();
    EXPECT_LE(opens.width() + 2 * kFrame, screen.width()) << window.windowTitle().toStdString();
}

// Every page of a shown property sheet, narrowed as far as its fields
// allow, fits a screen `screenWidth` pixels wide together with the sheet
// around it, an upright scroll bar and a window manager's frame: no page
// needs a sideways scroll bar there nor cuts a help text at its edge.
inline void ExpectPagesNarrowTo(const QWidget& sheet, const std::vector<QWidget*>& pages, int screenWidth = 1366)
{
    constexpr int kFrame = 4;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QWidget* page = pages[i];
        // The page's stack sits in the scroll area's viewport.
        const QWidget* viewport = page && page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr;
        ASSERT_TRUE(viewport) << "page " << i;
        const int around = sheet.width() - viewport->width() +
                           sheet.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int least = page->minimumSizeHint().expandedTo(page->minimumSize()).width();
        EXPECT_LE(least + around + 2 * kFrame, screenWidth) << "page " << i;
    }
}

#endif
