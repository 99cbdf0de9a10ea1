/*
 * Exercises the spreadsheet grid through its three faces: the calls that address a current cell,
 * the Qt model and delegate behind the view, and simulated user gestures. Most tests start from
 * one six-column, ten-row design and compare a cell's stored value with the text it shows. Values
 * set by code stay silent, while user edits are checked against the cell's format and reported
 * through callbacks. Several calls work on the current column and row, or on a block while block
 * mode is on, so the order of the setter calls matters. Files, clipboard text, print codes, PDF
 * output and check box clicks are covered as well.
 */
#include "platform/spreadsheet3.h"

#include "platform/griddesign.h"
#include "platform/gridmodel.h"
#include "platform/spreadsheet3print.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QValidator>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A horizon-like grid: combo, depths, densities and a porosity formula.
const GridDesign kDesign = {
    10,
    {
        {"Soil Type", CellFormat::Combo("sand\tloam\tclay\t"), 12},
        {"Depth (cm)", CellFormat::Float(1, 0, 1000), 8},
        {"Particle Density", CellFormat::Float(3, 0.5, 5), 8},
        {"Bulk Density", CellFormat::Float(3, 0.5, 5), 8},
        {"Porosity", CellFormat::Float(6, 0, 1), 10, CellAlign::Right, true, 0x808080, "1-D#/C#"},
        {"Date", CellFormat::Date("01011900", "12312200", DateForm::DayMonthYear), 11},
    },
};

// Records callbacks as text in the order they arrive, so a test can compare the whole sequence at
// once, including events that should not have come. The callbacks hold the address of this object,
// so it must stay where it is for as long as the grid can raise events.
struct Events {
    std::vector<std::string> log;
    void attach(CSpreadSheet3& g)
    {
        auto add = [this](const std::string& s) { log.push_back(s); };
        g.onChange = [add](int c, int r) { add("Change " + std::to_string(c) + "," + std::to_string(r)); };
        g.onClick = [add](int c, int r) { add("Click " + std::to_string(c) + "," + std::to_string(r)); };
        g.onDblClick = [add](int c, int r) { add("DblClick " + std::to_string(c) + "," + std::to_string(r)); };
        g.onRightClick = [add](int t, int c, int r, int x, int y) {
            add("RightClick " + std::to_string(t) + "," + std::to_string(c) + "," + std::to_string(r) + "," +
                std::to_string(x) + "," + std::to_string(y));
        };
        g.onKeyDown = [add](int k, int s) { add("KeyDown " + std::to_string(k) + "," + std::to_string(s)); };
        g.onButtonClicked = [add](int c, int r, int s) {
            add("ButtonClicked " + std::to_string(c) + "," + std::to_string(r) + "," + std::to_string(s));
        };
        g.onBlockSelected = [add](int c1, int r1, int c2, int r2) {
            add("BlockSelected " + std::to_string(c1) + "," + std::to_string(r1) + "," + std::to_string(c2) + "," +
                std::to_string(r2));
        };
    }
};

// Gives each test a freshly designed grid with a model tester attached. The tester is declared
// after the grid, so it is destroyed first, while the model it watches still exists.
class SpreadSheet3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.ApplyDesign(kDesign);
        // The tester follows the model's signals through the whole test, but in Warning mode a
        // broken model rule is logged and does not fail the test by itself.
        tester = std::make_unique<QAbstractItemModelTester>(
            grid.Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // Sets a value as code would, with no Change event. The current cell stays at this place
    // afterwards, and later calls that set only a row or only a column rely on that.
    void put(int col, int row, const std::string& v)
    {
        grid.SetCol(col);
        grid.SetRow(row);
        grid.SetValue(v);
    }
    // Returns the shown text, not the stored value: a combo cell holding "1" gives "loam". It
    // moves the current cell too, so an action after it needs its own row and column.
    std::string text(int col, int row)
    {
        grid.SetCol(col);
        grid.SetRow(row);
        return grid.GetText();
    }
    CSpreadSheet3 grid;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(SpreadSheet3Test, DesignTableShapesTheGrid)
{
    EXPECT_EQ(grid.GetMaxCols(), 6);
    EXPECT_EQ(grid.GetMaxRows(), 10);
    // Row 0 is the title row and data rows start at 1. The model instead counts its header
    // sections from 0, so section 2 is labelled "3".
    EXPECT_EQ(text(5, 0), "Porosity");
    EXPECT_EQ(grid.Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Soil Type");
    EXPECT_EQ(grid.Model()->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "3");
    // A column is as wide as the design says (12 characters against 11,
    // both titles short), and never narrower than its title, which would
    // be cut at both ends.
    EXPECT_GT(grid.columnWidth(0), grid.columnWidth(5));
    // Titles are measured in bold, the widest form in which the header may draw them.
    QFont bold = grid.horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    for (int c = 0; c < 6; ++c) {
        const QString title = grid.Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_GT(grid.columnWidth(c), fm.horizontalAdvance(title)) << title.toStdString();
    }
    grid.SetCol(5);
    grid.SetRow(3);
    EXPECT_TRUE(grid.GetLock());
    // Row 3 was never written, so the lock and the colour must come from the column's design.
    EXPECT_EQ(grid.GetBackColor(), 0x808080u);
    // Colours keep red in the lowest byte: 0xFFFF80 is blue FF, green FF, red 80. Pure red is
    // therefore 255.
    EXPECT_EQ(QColorFromWin(0xFFFF80), QColor(0x80, 0xFF, 0xFF)); // light cyan
    EXPECT_EQ(WinFromQColor(QColor(255, 0, 0)), 255u);
}

// The design's width of 27 counts average characters of the normal font. That does not guarantee
// room for a 25-character title in bold, so the header must grow to the measured text, with the
// design's width as its lower bound.
TEST(SpreadSheet3RowHeaders, ALongRowHeaderFitsWhenItsRowIsCurrentAndDrawnBold)
{
    const std::string longest = "Max. Air Temp +/- Degrees";
    GridDesign d{3, {{"Jan", CellFormat::Float(2, 0, 100), 7}}};
    d.rowHeaderWidth = 27;
    CSpreadSheet3 grid;
    grid.ApplyDesign(d);
    grid.Core().setRowHeader(1, "Precip (%)");
    grid.Core().setRowHeader(2, longest);
    QFont bold = grid.verticalHeader()->font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(QString::fromStdString(longest));
    EXPECT_GT(grid.verticalHeader()->width(), text);
    // A short header keeps the width the design asked for.
    grid.Core().setRowHeader(2, "Wind");
    EXPECT_GE(grid.verticalHeader()->width(), int(27 * grid.fontMetrics().averageCharWidth()));
}

TEST_F(SpreadSheet3Test, ModelMapsZeroBasedIndexToOneBasedCellWithSeparateRoles)
{
    put(1, 2, "2");
    put(6, 2, " 3111990");
    GridModel* m = grid.Model();
    // Model index (1, 5) is row 2, column 6, because the model counts from 0 and cells from 1.
    QModelIndex combo = m->index(1, 0), date = m->index(1, 5);
    EXPECT_EQ(GridModel::ColOf(date), 6);
    EXPECT_EQ(GridModel::RowOf(date), 2);
    // Combo items count from 0, so the value "2" is the third item, "clay".
    EXPECT_EQ(m->data(combo, Qt::DisplayRole).toString(), "clay");
    EXPECT_EQ(m->data(combo, GridModel::ValueRole).toString(), "2");
    // Dates are stored month first and shown day first here. The input " 3111990" has a blank for
    // its leading zero: it is kept as 03111990, the 11th of March, and shown as 11/03/1990.
    EXPECT_EQ(m->data(date, Qt::DisplayRole).toString(), "11/03/1990");
    EXPECT_EQ(m->data(date, GridModel::ValueRole).toString(), "03111990");
    EXPECT_FALSE(m->flags(m->index(0, 4)) & Qt::ItemIsEditable); // formula column
    EXPECT_TRUE(m->flags(m->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_EQ(m->rowCount(), 10); // the whole small grid
}

// A view over two million rows would be costly, so the model offers only the rows in use plus
// kSpareRows. An empty long grid shows just the spare rows, a value in row 1500 adds 1500 to them,
// and making row 1999999 active stretches the count until it stops at the grid's limit of 2000000.
TEST_F(SpreadSheet3Test, LongGridShowsDataPlusASparePage)
{
    grid.SetMaxRows(2000000);
    EXPECT_EQ(grid.Model()->rowCount(), GridModel::kSpareRows);
    put(2, 1500, "1");
    EXPECT_EQ(grid.Model()->rowCount(), 1500 + GridModel::kSpareRows);
    grid.SetActiveCell(1, 1999999);
    EXPECT_EQ(grid.GetActiveRow(), 1999999);
    EXPECT_EQ(grid.Model()->rowCount(), 2000000);
    grid.SetTopRow(1000);
    EXPECT_EQ(grid.GetTopRow(), 1000);
}

// With drawing suspended the model keeps reporting its old row count and sends no insert signals,
// so the view is not updated 3000 times. Turning drawing on again must announce everything in a
// single model reset.
TEST_F(SpreadSheet3Test, FillWithDrawingSuspendedCatchesUpOnce)
{
    grid.SetMaxRows(2000000);
    QSignalSpy resets(grid.Model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(grid.Model(), &QAbstractItemModel::rowsInserted);
    grid.SetReDraw(false);
    for (int r = 1; r <= 3000; ++r) {
        grid.SetRow(r);
        grid.SetCol(2);
        grid.SetValue(std::to_string(r));
    }
    // The action deletes the current row. The 3000 filled rows become 2999 and the old row 2 moves
    // up, which is why row 1 shows "2.0" at the end.
    grid.SetRow(1);
    grid.SetAction(CSpreadSheet3::ActionDeleteRow);
    EXPECT_EQ(grid.Model()->rowCount(), GridModel::kSpareRows);
    EXPECT_EQ(inserts.count(), 0);
    grid.SetReDraw(true);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(grid.Model()->rowCount(), 2999 + GridModel::kSpareRows);
    EXPECT_EQ(grid.Model()->data(grid.Model()->cellIndex(2, 1), Qt::DisplayRole).toString(), "2.0");
}

// EditCell stands for a user typing into a cell and returns whether the value was taken. Only the
// one accepted edit may appear in the log, and only three of the four refused ones bring a
// message, since the locked formula cell stays silent.
TEST_F(SpreadSheet3Test, UserEditsFireChangeCodeDoesNot)
{
    Events ev;
    ev.attach(grid);
    put(3, 1, "2.65");
    EXPECT_TRUE(ev.log.empty());
    EXPECT_TRUE(grid.EditCell(4, 1, "1.325"));
    // Typing the grid cannot take is told, naming the column and why; a
    // locked cell, which has no editor, and code's own values are not.
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Bulk Density, row 2: \"9\" was not taken (out of range).\nThe cell keeps its value.")
        .expectMessage(IDOK, "Date, row 1: \"1/1/90\" was not taken (not a date).")
        .expectMessage(IDOK, "Date, row 1: \"31/FEB/2021\" was not taken (not a date).");
    EXPECT_FALSE(grid.EditCell(4, 2, "9"));      // above the limit
    EXPECT_FALSE(grid.EditCell(5, 1, "0.1"));    // formula cell, locked
    EXPECT_FALSE(grid.EditCell(6, 1, "1/1/90")); // not a date of this grid
    EXPECT_FALSE(grid.EditCell(6, 1, "31/FEB/2021"));
    grid.Core().setValue(4, 2, "9");
    EXPECT_EQ(script.messages().size(), 3u);
    EXPECT_EQ(ev.log, std::vector<std::string>{"Change 4,1"});
    // The typed bulk density updates the porosity with no recalculation action: 1 - 1.325 / 2.65 =
    // 0.5, shown with the column's six places.
    EXPECT_EQ(text(5, 1), "0.500000");
}

TEST_F(SpreadSheet3Test, FormulaRecalculatesByAction11)
{
    put(3, 1, "2.65");
    put(4, 1, "1.5");
    // The second value must replace the first in the result. With 1.5 the porosity would be 1 -
    // 1.5 / 2.65 = 0.433962, so a stale result would be noticed.
    put(4, 1, "1.325");
    grid.SetAction(CSpreadSheet3::ActionRecalc);
    EXPECT_EQ(text(5, 1), "0.500000");
}

TEST_F(SpreadSheet3Test, WholeColumnAndRowFormatsAndBlocks)
{
    grid.SetCol(2);
    // Row -1 stands for the whole column, so the new format reaches row 7 without naming it. Its
    // limit is inclusive: 366 is taken and 367 is refused.
    grid.SetRow(-1);
    grid.SetCellFormat(CellFormat::Integer(0, 366, true));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "row 7: \"367\" was not taken (out of range)");
        EXPECT_FALSE(grid.EditCell(2, 7, "367"));
    }
    EXPECT_TRUE(grid.EditCell(2, 7, "366"));
    // Column -1 stands for the whole row. The row stays 4 when the column is then set to 3, so the
    // colour is read back from a single cell of that row.
    grid.SetCol(-1);
    grid.SetRow(4);
    grid.SetBackColor(255);
    grid.SetCol(3);
    EXPECT_EQ(grid.GetBackColor(), 255u);
    // In block mode SetCol and SetRow give one corner and SetCol2 and SetRow2 the opposite one, so
    // the lock covers columns 1 to 2 of rows 8 to 9. Cell (2,9) is then refused, while its
    // neighbour (3,9) still takes a value.
    grid.SetBlockMode(true);
    grid.SetCol(1);
    grid.SetRow(8);
    grid.SetCol2(2);
    grid.SetRow2(9);
    grid.SetLock(true);
    grid.SetBlockMode(false);
    EXPECT_FALSE(grid.EditCell(2, 9, "1"));
    EXPECT_TRUE(grid.EditCell(3, 9, "1"));
}

// Column 2 starts as 10, 20, 30, 40. Deleting row 2 leaves 10, 30, 40, and inserting at row 1
// gives blank, 10, 30, 40. Clearing rows 2 and 3 empties the cells but does not move 40 up from
// row 4.
TEST_F(SpreadSheet3Test, ActionsDeleteInsertAndClear)
{
    for (int r = 1; r <= 4; ++r)
        put(2, r, std::to_string(r * 10));
    grid.SetRow(2);
    grid.SetAction(CSpreadSheet3::ActionDeleteRow);
    EXPECT_EQ(text(2, 2), "30.0");
    EXPECT_EQ(grid.GetDataRowCnt(), 3);
    grid.SetRow(1);
    grid.SetAction(CSpreadSheet3::ActionInsertRow);
    EXPECT_EQ(text(2, 2), "10.0");
    EXPECT_EQ(grid.GetDataRowCnt(), 4);
    grid.SetBlockMode(true);
    grid.SetCol(1);
    grid.SetRow(2);
    grid.SetCol2(6);
    grid.SetRow2(3);
    grid.SetAction(CSpreadSheet3::ActionClear);
    grid.SetBlockMode(false);
    EXPECT_EQ(text(2, 2), "");
    EXPECT_EQ(text(2, 4), "40.0");
    // The count is the last row holding data, not the number of filled rows: only row 4 has a
    // value left, and the answer is still 4.
    EXPECT_EQ(grid.GetDataRowCnt(), 4);
    EXPECT_EQ(grid.GetDataColCnt(), 2);
}

TEST_F(SpreadSheet3Test, SortsByTwoKeysDatesChronologically)
{
    const char* rows[][2] = {{"05/01/1990", "3"}, {"31/12/1989", "2"}, {"05/01/1990", "1"}, {"01/02/1989", "4"}};
    for (int r = 0; r < 4; ++r) {
        put(6, r + 1, rows[r][0]);
        put(2, r + 1, rows[r][1]);
    }
    // Sorts rows 1 to 4 by column 6 ascending, then by column 2 descending. The two rows of 5
    // January 1990 tie on the date, so 3 comes before 1. Comparing the dates as text would fail:
    // stored month first, 01051990 would come ahead of 02011989.
    grid.Sort(1, 1, 6, 4, 6, true, 2, false);
    std::string order;
    for (int r = 1; r <= 4; ++r)
        order += text(2, r) + " ";
    EXPECT_EQ(order, "4.0 2.0 3.0 1.0 ");
    EXPECT_EQ(grid.GetSortOrder(6), 1);
    EXPECT_EQ(grid.GetSortOrder(2), 2);
}

TEST_F(SpreadSheet3Test, ClipboardRoundTripThroughActions)
{
    put(1, 1, "1");
    put(2, 1, "12.5");
    put(6, 1, "01051990");
    grid.SetSelection(1, 1, 6, 1);
    grid.SetAction(CSpreadSheet3::ActionCopy);
    // The copy carries shown text, not stored values: the combo's "1" leaves as "loam" and the
    // date in its day-first form. Empty cells still get their tabs, so the columns line up when
    // pasted.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "loam\t12.5\t\t\t\t05/01/1990\r\n");
    // A single selected cell is enough as the target: the paste spreads right and down from it.
    // Pasted text goes back through each cell's format, so "loam" has to find its combo item
    // again.
    grid.SetSelection(1, 3, 1, 3);
    grid.SetAction(CSpreadSheet3::ActionPaste);
    for (int c : {1, 2, 6})
        EXPECT_EQ(text(c, 3), text(c, 1));
    grid.SetSelection(2, 3, 2, 3);
    grid.SetAction(CSpreadSheet3::ActionCut);
    EXPECT_EQ(text(2, 3), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "12.5\r\n");
    // Outside text: display dates and a bad number (left as it was).
    QGuiApplication::clipboard()->setText("\t7\t2.8\r\nsand\tx\r\n");
    // The first row begins with a tab, so column 1 gets an empty field and 7 lands in column 2. In
    // the second row "x" is no number, so cell (2,6) stays empty while "sand" beside it is still
    // taken.
    grid.SetSelection(1, 5, 1, 5);
    grid.SetAction(CSpreadSheet3::ActionPaste);
    EXPECT_EQ(text(2, 5), "7.0");
    EXPECT_EQ(text(3, 5), "2.800");
    EXPECT_EQ(text(1, 6), "sand");
    EXPECT_EQ(text(2, 6), "");
    grid.SetAction(CSpreadSheet3::ActionDeselect);
    // Block column and row 0 mean that nothing is selected, which differs from -1 for a whole row
    // or column.
    EXPECT_EQ(grid.GetSelBlockCol(), 0);
    EXPECT_EQ(grid.GetSelBlockRow(), 0);
}

TEST_F(SpreadSheet3Test, EachEventFiresWithItsArguments)
{
    Events ev;
    ev.attach(grid);
    grid.SetCol(1);
    grid.SetRow(-1);
    grid.SetCellFormat(CellFormat::Button("Parameters"));
    grid.SetCol(3);
    grid.SetCellFormat(CellFormat::Check());
    // A click in the body reports only the click. A click on the title row selects the column, so
    // BlockSelected comes first, with -1 for its rows, and Click follows with row 0.
    grid.ClickCell(2, 3);
    grid.ClickCell(2, 0);
    grid.DoubleClickCell(4, 0);
    grid.DoubleClickCell(2, 5);
    grid.RightClickCell(2, 5, 100, 200);
    // A push button reports state 0 and changes no value. The check box reports its new state 1
    // and then a Change, because the tick is the cell's value.
    grid.PressButton(1, 4);
    grid.PressButton(3, 4);
    // Shift with Delete must arrive as key 46 and shift state 1, not as Qt's own codes.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
    QApplication::sendEvent(&grid, &del);
    // Unlike a value set by code, a selection made by code does raise its event.
    grid.SetSelection(-1, 2, -1, 4);
    const std::vector<std::string> want = {
        "Click 2,3",
        "BlockSelected 2,-1,2,-1",
        "Click 2,0",
        "DblClick 4,0",
        "DblClick 2,5",
        "RightClick 0,2,5,100,200",
        "ButtonClicked 1,4,0",
        "ButtonClicked 3,4,1",
        "Change 3,4",
        "KeyDown 46,1",
        "BlockSelected -1,2,-1,4",
    };
    EXPECT_EQ(ev.log, want);
    EXPECT_EQ(grid.GetSelBlockCol(), -1);
    EXPECT_EQ(grid.GetSelBlockRow2(), 4);
}

TEST_F(SpreadSheet3Test, LeaveCellCanKeepTheUserInTheCell)
{
    std::vector<std::vector<int>> calls;
    bool refuse = true;
    grid.SetActiveCell(2, 2); // from code: no LeaveCell
    // The handler gets the cell being left, then the one being entered, and can refuse the move
    // through cancel. A refusal must also suppress the click: onClick would otherwise report a
    // cell the user never reached.
    grid.onLeaveCell = [&](int c, int r, int nc, int nr, bool& cancel) {
        calls.push_back({c, r, nc, nr});
        cancel = refuse;
    };
    int clicks = 0;
    grid.onClick = [&](int, int) { ++clicks; };
    grid.ClickCell(3, 5);
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{2, 2, 3, 5}}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(grid.GetActiveCol(), 2);
    EXPECT_EQ(grid.GetActiveRow(), 2);
    refuse = false;
    grid.ClickCell(3, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid.GetActiveCol(), 3);
    EXPECT_EQ(grid.GetActiveRow(), 5);
}

TEST_F(SpreadSheet3Test, EditorsKeepToTheCellType)
{
    Events ev;
    ev.attach(grid);
    QAbstractItemDelegate* d = grid.itemDelegate();
    QStyleOptionViewItem option;
    // Makes editors straight from the delegate, without opening them in the view. They are
    // children of the viewport but owned by the test's pointers, which delete them before the
    // fixture destroys the grid.
    auto edit = [&](int col, int row) {
        return d->createEditor(grid.viewport(), option, grid.Model()->cellIndex(col, row));
    };
    std::unique_ptr<QWidget> combo(edit(1, 1));
    auto* cb = qobject_cast<QComboBox*>(combo.get());
    ASSERT_NE(cb, nullptr);
    // The trailing tab in the combo's list must not add a fourth, empty item.
    EXPECT_EQ(cb->count(), 3);
    cb->setCurrentIndex(2);
    d->setModelData(cb, grid.Model(), grid.Model()->cellIndex(1, 1));
    EXPECT_EQ(grid.Core().value(1, 1), "2");

    std::unique_ptr<QWidget> number(edit(3, 1));
    auto* line = qobject_cast<QLineEdit*>(number.get());
    ASSERT_NE(line, nullptr);
    QString typed = "1e3";
    int pos = 0;
    // Invalid, not Intermediate, is required: a line edit blocks a keystroke only when the
    // validator answers Invalid.
    EXPECT_EQ(line->validator()->validate(typed, pos), QValidator::Invalid);
    typed = "2.6555";
    EXPECT_EQ(line->validator()->validate(typed, pos), QValidator::Invalid); // 3 places at most
    line->setText("2.655");
    d->setModelData(line, grid.Model(), grid.Model()->cellIndex(3, 1));
    EXPECT_EQ(grid.Core().value(3, 1), "2.655");

    std::unique_ptr<QWidget> date(edit(6, 2));
    auto* dl = qobject_cast<QLineEdit*>(date.get());
    ASSERT_NE(dl, nullptr);
    // 2000 is a leap year and 1900 is not, so the same day and month are taken once and refused
    // once. The refused date adds no second Change for column 6.
    dl->setText("29/02/2000");
    d->setModelData(dl, grid.Model(), grid.Model()->cellIndex(6, 2));
    EXPECT_EQ(grid.Core().value(6, 2), "02292000");
    dl->setText("29/02/1900"); // no such day: refused, the cell keeps its date
    d->setModelData(dl, grid.Model(), grid.Model()->cellIndex(6, 2));
    EXPECT_EQ(grid.Core().value(6, 2), "02292000");
    EXPECT_EQ(ev.log, (std::vector<std::string>{"Change 1,1", "Change 3,1", "Change 6,2"}));
}

TEST_F(SpreadSheet3Test, AnEditorClosedUnchangedLeavesTheKeptValue)
{
    Events ev;
    ev.attach(grid);
    grid.Core().setValue(3, 1, "2.65549"); // more places than the cell's three
    QAbstractItemDelegate* d = grid.itemDelegate();
    QStyleOptionViewItem option;
    const QModelIndex at = grid.Model()->cellIndex(3, 1);
    EXPECT_EQ(at.data(Qt::DisplayRole).toString(), "2.655");
    EXPECT_EQ(at.data(GridModel::ValueRole).toString(), "2.65549");
    std::unique_ptr<QWidget> editor(d->createEditor(grid.viewport(), option, at));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    d->setEditorData(line, at);
    EXPECT_EQ(line->text(), "2.655"); // starts from what the cell shows
    // Committing the untouched text must not write it back: the cell would drop from 2.65549 to
    // 2.655 just because the user opened it. Only a text that differs from the starting one is
    // stored and reported.
    d->setModelData(line, grid.Model(), at);
    EXPECT_EQ(grid.Core().value(3, 1), "2.65549");
    EXPECT_TRUE(ev.log.empty());
    line->setText("2.656");
    d->setModelData(line, grid.Model(), at);
    EXPECT_EQ(grid.Core().value(3, 1), "2.656");
    EXPECT_EQ(ev.log, (std::vector<std::string>{"Change 3,1"}));
}

TEST_F(SpreadSheet3Test, APageCanRefuseATypedValueAndTheGridSaysWhy)
{
    // Typed through the in-cell editor the message waits until the editor
    // is done (a box under a committing editor could outlive it); through
    // the gesture it comes at once. Either way the cell keeps its value.
    Events ev;
    ev.attach(grid);
    grid.Core().setValue(3, 1, "2.000");
    // An empty answer accepts the value; any other text refuses it and is the message shown to the
    // user.
    grid.onValidateEdit = [](int col, int, const std::string& text) {
        return col == 3 && text == "3.000" ? std::string("Bulk Density must stay below 3.") : std::string();
    };
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Bulk Density must stay below 3.");
    QAbstractItemDelegate* d = grid.itemDelegate();
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(d->createEditor(grid.viewport(), option, grid.Model()->cellIndex(3, 1)));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    line->setText("3.000");
    d->setModelData(line, grid.Model(), grid.Model()->cellIndex(3, 1));
    // Nothing may be shown while setModelData is still on the stack. The message appears only once
    // events are processed.
    EXPECT_TRUE(script.messages().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(grid.Core().value(3, 1), "2.000");

    script.expectMessage(IDOK, "Bulk Density must stay below 3.");
    EXPECT_FALSE(grid.EditCell(3, 1, "3.000"));
    EXPECT_EQ(script.messages().size(), 2u);
    EXPECT_TRUE(grid.EditCell(3, 1, "2.5"));
    // A typed value is stored with the cell's three places, so "2.5" becomes "2.500".
    EXPECT_EQ(grid.Core().value(3, 1), "2.500");
    EXPECT_EQ(ev.log, (std::vector<std::string>{"Change 3,1"}));
}

// A key that cannot start an edit (here, on a locked cell) stays on its
// cell: it never searches the column and moves to a row starting with it,
// where the next keys would be typed unseen.
TEST_F(SpreadSheet3Test, TypingNeverMovesToAnotherRow)
{
    // Row 1 begins with the same "3" that is typed later, so a keyboard search by the view would
    // jump there.
    grid.Core().setValue(2, 1, "31.0");
    grid.Core().setValue(2, 2, "5.0");
    grid.Core().setLock({2, 4, 2, 4}, true);
    grid.show();
    grid.activateWindow();
    // Keys are sent to the focus widget further down, which exists only while the window is
    // active, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    grid.setCurrentIndex(grid.Model()->cellIndex(2, 4));
    QTest::keyClicks(&grid, "3");
    EXPECT_EQ(grid.currentIndex(), grid.Model()->cellIndex(2, 4));
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.Core().value(2, 1), "31.0");

    // Typing at once after a click on the current cell takes every key.
    const QModelIndex at = grid.Model()->cellIndex(2, 5);
    grid.setCurrentIndex(at);
    // The first key may go to the grid and the following ones to the editor it opens, so the focus
    // is looked up again for each key. Losing the first would leave 5.5 instead of 35.5.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(at).center());
    for (const char c : std::string("35.5")) // each key to whatever has the focus, as typed
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.Core().value(2, 5), "35.5");
    EXPECT_EQ(grid.Core().value(2, 1), "31.0");
}

TEST_F(SpreadSheet3Test, TipTextRequest)
{
    // The show flag decides, not the text: column 3 fills in a text as well, yet the model returns
    // no tooltip for it.
    grid.onTextTipFetch = [](int c, int r, int&, int&, std::string& text, bool& show) {
        show = c == 2;
        text = "cell " + std::to_string(c) + "," + std::to_string(r);
    };
    EXPECT_EQ(grid.Model()->data(grid.Model()->cellIndex(2, 7), Qt::ToolTipRole).toString(), "cell 2,7");
    EXPECT_FALSE(grid.Model()->data(grid.Model()->cellIndex(3, 7), Qt::ToolTipRole).isValid());
}

TEST_F(SpreadSheet3Test, SavesAndLoadsGridFilesAndTabText)
{
    TempDir dir;
    put(1, 1, "1");
    put(2, 1, "30");
    put(6, 1, " 1 51990");
    put(3, 2, "2.65");
    ASSERT_TRUE(grid.SaveToFile(dir.file("ITSpecific.ss2"), false)) << grid.LastError();
    ASSERT_TRUE(grid.SaveTabFile(dir.file("Field1.csv")));
    // The tab file holds shown text and ends at the last row with data, so the ten-row grid gives
    // two lines. Each has five tabs for its six columns, even where the cells are empty.
    EXPECT_EQ(dir.read("Field1.csv"), "loam\t30.0\t\t\t\t05/01/1990\n\t\t2.650\t\t\t\n");

    // This grid gets no design, so the row limit, titles and date format checked below must all
    // come from the loaded file.
    CSpreadSheet3 hidden;
    ASSERT_TRUE(hidden.LoadFromFile(dir.file("ITSpecific.ss2"))) << hidden.LastError();
    EXPECT_EQ(hidden.GetMaxRows(), 10);
    hidden.SetCol(6);
    hidden.SetRow(1);
    EXPECT_EQ(hidden.GetValue(), "01051990");
    EXPECT_EQ(hidden.GetText(), "05/01/1990");
    hidden.SetCol(0 + 5);
    hidden.SetRow(0);
    EXPECT_EQ(hidden.GetText(), "Porosity");
    EXPECT_GT(hidden.columnWidth(0), 0);

    dir.write("foreign.ss2", "SS2\x00\x01 binary");
    EXPECT_FALSE(hidden.LoadFromFile(dir.file("foreign.ss2")));
    EXPECT_NE(hidden.LastError().find("foreign.ss2:1: not a NIVOR2 grid file"), std::string::npos);
    // A failed load must leave the earlier content in place, so the date read from the good file
    // is still there.
    hidden.SetCol(6);
    hidden.SetRow(1);
    EXPECT_EQ(hidden.GetValue(), "01051990");
    EXPECT_FALSE(hidden.LoadFromFile(dir.file("missing.ss2")));
}

TEST(SpreadSheet3Print, CodesOfTheSummaryHeaderAndFooter)
{
    const std::string f1 = "/fn\"Times\"/fz\"24\" /fb1 /fi0 /fu0 /fk0 /fs2";
    const std::string f2 = "/fn\"Times\"/fz\"16\" /fb1 /fi0 /fu0 /fk0 /fs1";
    // Each /n ends a line, so three of them give four lines, the last holding whatever follows the
    // final /n. The line with only /c has no text and stays empty, and the blanks between the font
    // codes must not become text of their own.
    auto lines = ParsePrintCodes(f1 + "/f2/cSummary/n" + f2 + "/f1/cScenario A/n/c/n", 1);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(lines[0].size(), 1u);
    EXPECT_EQ(lines[0][0].text, "Summary");
    EXPECT_EQ(lines[0][0].align, 1);
    EXPECT_EQ(lines[0][0].font.name, "Times");
    EXPECT_EQ(lines[0][0].font.size, 24);
    EXPECT_TRUE(lines[0][0].font.bold);
    EXPECT_EQ(lines[1][0].font.size, 16);
    EXPECT_TRUE(lines[2].empty());
    // The second argument is the page number that /p inserts. It joins the text before it in one
    // piece, giving "Page #3".
    auto footer = ParsePrintCodes("/cPage #/p", 3);
    ASSERT_EQ(footer[0].size(), 1u);
    EXPECT_EQ(footer[0][0].text, "Page #3");
}

TEST_F(SpreadSheet3Test, PrintsToPdf)
{
    TempDir dir;
    // The grid has ten rows, so from 11 on the values keep overwriting row 10, which ends with
    // 200.
    for (int r = 1; r <= 200; ++r)
        put(2, r > 10 ? 10 : r, std::to_string(r));
    GridPrintSettings s;
    s.header = "/cNIVOR2 Summary/n";
    s.pdfPath = dir.file("summary.pdf");
    ASSERT_TRUE(grid.Print(s)) << grid.LastError();
    // Only the PDF signature at the start is compared, so the page layout is not covered here.
    EXPECT_EQ(dir.read("summary.pdf").substr(0, 4), "%PDF");
}

} // namespace

TEST(SpreadSheet3Check, BoxIsDrawnAndClickedWhereItsCellAlignsIt)
{
    CSpreadSheet3 grid;
    ApplyGridDesign(grid.Core(), GridDesign{3, {{"Left", CellFormat::Check(), 20, CellAlign::Left},
                                                {"Centred", CellFormat::Check(), 20, CellAlign::Center}}});
    grid.resize(500, 200);
    grid.show();
    QApplication::processEvents();
    // Clicks dx pixels from the middle of the cell and returns the stored value: "1" ticked, "0"
    // unticked again, "" never touched.
    const auto click = [&](int col, int row, int dx) {
        const QRect cell = grid.visualRect(grid.Model()->cellIndex(col, row));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.center().x() + dx, cell.center().y()));
        return grid.Core().value(col, row);
    };
    // Both columns have the same design width, so this half serves for either. In a cell 200
    // pixels wide, 4 - halfWidth is -96, a point just inside the left edge.
    const int halfWidth = grid.visualRect(grid.Model()->cellIndex(2, 1)).width() / 2;
    // Centred: a click in the middle ticks, a click at the left edge does not.
    EXPECT_EQ(click(2, 1, 0), "1");
    EXPECT_EQ(click(2, 1, 0), "0");
    // Row 2 is still untouched, so an empty value proves that the click missed the box.
    EXPECT_EQ(click(2, 2, 4 - halfWidth), "");
    // Left: as the style places it.
    EXPECT_EQ(click(1, 1, 0), "");
    // About 12 pixels in from the left edge lies on the left-aligned box, while the middle of the
    // same cell did nothing.
    EXPECT_EQ(click(1, 1, 12 - halfWidth), "1");
}
