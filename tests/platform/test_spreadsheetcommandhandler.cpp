/*
 * Each grid test queues the menu answers in a scripted prompter, sets a selection, runs the
 * command handler and reads the cells back. The handler is reached in three ways: through the
 * popup menu, by a direct command id, or through events once it is attached to the grid. The
 * fixture gives every test its own small filled grid, so positions and row counts can be worked
 * out by hand. The last test stands apart and follows a modeless wait box from creation to its own
 * deletion.
 */
#include "platform/spreadsheetcommandhandler.h"

#include "platform/gridmodel.h"
#include "platform/mymodeless.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"

#include "scripted_prompter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class GridMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetMaxCols(3);
        grid.SetMaxRows(20);
        // Each text names its own place, row number then column letter, so a moved cell can be
        // recognised: row 2, column 3 holds "2c". Rows 6 to 20 stay empty.
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 3; ++c)
                grid.Core().setValue(c, r, std::to_string(r) + char('a' + c - 1));
    }
    // Column comes first here, as in the core's own calls.
    std::string cell(int c, int r) { return grid.Core().value(c, r); }
    CSpreadSheet3 grid;
    SpreadSheetCommandHandler handler;
    ScriptedPrompter script;
};

TEST_F(GridMenu, DismissedMenuChangesNothing)
{
    // The answer 0 stands for a menu closed without a choice.
    script.expectPopup(0);
    grid.SetSelection(1, 2, 3, 3);
    // The text of the whole grid is compared, so a change outside the selection would show too.
    const std::string before = grid.Core().gridFileText(false);
    handler.ShowContextMenu(&grid, &grid);
    EXPECT_EQ(grid.Core().gridFileText(false), before);
    // This has to be an ASSERT, because the next line indexes the first request.
    ASSERT_EQ(script.popupRequests().size(), 1u);
    const PopupRequest& r = script.popupRequests()[0];
    EXPECT_EQ(r.menuId, 206);
    std::vector<std::pair<int, std::string>> items;
    for (const auto& i : r.items)
        items.emplace_back(i.command, i.text);
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{
                         {32947, "Cut"}, {32853, "Copy"}, {32854, "Paste"}, {32948, "Insert"}, {32918, "Delete"}}));
}

TEST_F(GridMenu, DeleteRemovesRowsOrClearsCellsNeverBoth)
{
    grid.SetSelection(-1, 2, -1, 3); // rows 2 and 3 by their numbers
    grid.SetDeleteRemovesRows(true);
    handler.OnDeleteKey(&grid);
    // With rows 2 and 3 gone, old row 4 moves up to row 2, and 5 - 2 leaves 3 data rows.
    EXPECT_EQ(cell(1, 2), "4a");
    EXPECT_EQ(grid.GetDataRowCnt(), 3);

    grid.SetSelection(2, 1, 3, 2);
    // The same command now only empties cells. Column 1 lies outside the block and keeps its
    // texts, so the count stays at 3.
    grid.SetDeleteRemovesRows(false);
    script.expectPopup(32918);
    handler.ShowContextMenu(&grid, &grid);
    EXPECT_EQ(cell(1, 1), "1a");
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(cell(3, 2), "");
    EXPECT_EQ(grid.GetDataRowCnt(), 3);

    // Whole rows cleared span every column.
    grid.SetSelection(-1, 3, -1, 3);
    handler.DoCommand(&grid, 32918);
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_EQ(cell(3, 3), "");
}

TEST_F(GridMenu, CopyPasteIntoAnotherBlockGivesEqualTexts)
{
    grid.SetSelection(1, 1, 2, 2);
    // The two answers are used in order: the first menu copies, the second pastes.
    script.expectPopup(32853).expectPopup(32854);
    handler.ShowContextMenu(&grid, &grid);
    EXPECT_EQ(grid.GetSelBlockCol(), 0); // deselected after the command
    // A single selected cell is enough as target: it becomes the top left corner, so the 2 by 2
    // block fills columns 2 to 3 of rows 8 to 9.
    grid.SetSelection(2, 8, 2, 8);
    handler.ShowContextMenu(&grid, &grid);
    EXPECT_EQ(cell(2, 8), "1a");
    EXPECT_EQ(cell(3, 8), "1b");
    EXPECT_EQ(cell(2, 9), "2a");
    EXPECT_EQ(cell(3, 9), "2b");
}

TEST_F(GridMenu, CutAndInsertOfThisMenuWork)
{
    grid.SetSelection(3, 1, 3, 1);
    script.expectPopup(32947);
    handler.ShowContextMenu(&grid, &grid);
    EXPECT_EQ(cell(3, 1), "");
    // Nothing is selected after the cut, so the active cell tells where the row goes in: old row 2
    // moves down to row 3.
    grid.SetActiveCell(1, 2);
    script.expectPopup(32948);
    handler.ShowContextMenu(&grid, &grid);
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(cell(1, 3), "2a");
    // The ids of the other grid menus do the same.
    handler.DoCommand(&grid, 32934);
    EXPECT_EQ(cell(1, 4), "2a");
    handler.DoCommand(&grid, 12345); // anything else: nothing
    // Five filled rows plus two inserted ones give 7; the blank rows count because filled rows
    // follow them.
    EXPECT_EQ(grid.GetDataRowCnt(), 7);
}

TEST_F(GridMenu, AttachedHandlerAnswersRightClickAndDeleteKey)
{
    handler.Attach(&grid, &grid);
    grid.SetSelection(1, 1, 1, 1);
    script.expectPopup(32947);
    grid.RightClickCell(1, 1, 10, 10);
    EXPECT_EQ(cell(1, 1), "");
    grid.RightClickCell(1, 0, 10, 10); // a column title: no menu
    grid.SetSelection(2, 2, 2, 2);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event may live on the stack and the result can
    // be read at once.
    QApplication::sendEvent(&grid, &del);
    EXPECT_EQ(cell(2, 2), "");
    // Only the selected cell is emptied; had the row been removed, "3c" would stand here.
    EXPECT_EQ(cell(3, 2), "2c");
}

TEST(MyModeless, ShowsItsTextAndDeletesItselfOnDestroy)
{
    QWidget owner;
    // The box deletes itself, so the test holds it in a QPointer, which turns null when the object
    // dies.
    QPointer<CMyModeless> wait = new CMyModeless(&owner);
    ASSERT_TRUE(wait->Create(182, &owner));
    EXPECT_TRUE(wait->isVisible());
    EXPECT_FALSE(wait->windowFlags() & Qt::WindowTitleHint);
    wait->SetDlgItemText(1439, "\nPLEASE WAIT\n\nNew nutrient pools are being generated");
    auto* label = qobject_cast<QLabel*>(wait->GetDlgItem(1439));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "\nPLEASE WAIT\n\nNew nutrient pools are being generated");
    EXPECT_EQ(wait->GetDlgItem(1000), nullptr);
    const QSize normal = wait->size();
    // The weather generator's text, one line per file: every line stays readable.
    wait->SetDlgItemText(1439, "\nPLEASE WAIT\n\n3 new NIVOR98 files are being generated:\n\n"
                               "NIVOR2MetData.BRK\nNIVOR2MetData.met\nNIVOR2MetData.sno");
    // The height needed is measured by wrapping at the label's real width inside a rectangle too
    // tall to limit it.
    const QRect text = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000),
                                                         Qt::AlignCenter | Qt::TextWordWrap, label->text());
    EXPECT_GE(label->height(), text.height());
    EXPECT_GT(wait->height(), normal.height());
    wait->SetDlgItemText(1439, "short");
    // The box shrinks again, but no further than the size it had with the first text.
    EXPECT_EQ(wait->size(), normal);
    wait->DestroyWindow();
    EXPECT_TRUE(wait.isNull());
}

} // namespace
