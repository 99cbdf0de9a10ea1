/*
 * Builds a small dialog with a grid in it and checks that the grid acts as one of the dialog's
 * controls: found by its id, placed by layout cell or by coordinates, and gone once the window is
 * destroyed. The grid only comes into being while the dialog initialises, so each test calls
 * InitForTest before touching it. The header tests compare pixel heights with the font's line
 * spacing, so they hold for any font size.
 */
#include "platform/gridcontrol.h"

#include "platform/dialog.h"
#include "platform/griddesign.h"
#include "platform/spreadsheet3.h"

#include "layoutchecks.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

const GridDesign kDesign{5, {{"Depth (cm)", CellFormat::Integer(0, 3000), 8}, {"Particle Density (g/cc)"}}};

class GridDialog : public CDialog {
public:
    GridDialog(const DialogTemplate& t, Place place) : CDialog(191, t), m_place(place) {}
    bool OnInitDialog() override
    {
        // Created ahead of the base call, so the grid is already there when the base class
        // initialises the dialog.
        grid = CreateGridControl(*this, 1453, kDesign, m_place);
        return CDialog::OnInitDialog();
    }
    // A QPointer turns null by itself when its widget is deleted, so it can still be read after
    // DestroyWindow.
    QPointer<CSpreadSheet3> grid;

private:
    Place m_place;
};

} // namespace

TEST(GridControl, IsADialogControlShapedByItsDesign)
{
    GridDialog dlg(DialogTemplate{"Grid", {{1409, Ctl::Combo, "", 0, Cell(0, 0)}}}, Cell(1, 0, 1, 2));
    ASSERT_TRUE(dlg.InitForTest());
    ASSERT_NE(dlg.grid, nullptr);
    EXPECT_EQ(GetGridControl(dlg, 1453), dlg.grid.data());
    EXPECT_EQ(dlg.GetDlgItem(1453)->widget(), dlg.grid.data());
    // 1409 is the combo: an id of another kind of control gives null, not a wrongly cast pointer.
    EXPECT_EQ(GetGridControl(dlg, 1409), nullptr);
    EXPECT_EQ(dlg.grid->GetMaxRows(), 5);
    EXPECT_EQ(dlg.grid->Core().header(2), "Particle Density (g/cc)");

    // In the automatic layout's cell it was given.
    auto* layout = dlg.layout()->findChild<QGridLayout*>();
    ASSERT_NE(layout, nullptr);
    int row = -1, col = -1, rowSpan = 0, colSpan = 0;
    layout->getItemPosition(layout->indexOf(dlg.grid.data()), &row, &col, &rowSpan, &colSpan);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(colSpan, 2);

    // Long titles wrap; their texts stay.
    WrapGridHeaders(*dlg.grid, 3);
    EXPECT_TRUE(dlg.grid->horizontalHeader()->defaultAlignment() & Qt::TextWordWrap);
    EXPECT_GT(dlg.grid->horizontalHeader()->height(), 3 * dlg.grid->fontMetrics().lineSpacing());

    // Destroyed with the window's other controls.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.grid, nullptr);
}

TEST(GridControl, AbsolutePlaceSetsTheGeometry)
{
    GridDialog dlg(DialogTemplate{"Grid", {}, 400, 300}, At(10, 20, 300, 200));
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.grid->geometry(), QRect(10, 20, 300, 200));
}

TEST(GridControl, WrappedHeaderGrowsToItsLongestTitle)
{
    // Narrow columns under long titles: two lines would cut the first and
    // last lines of the centred titles.
    GridDialog dlg(DialogTemplate{"Grid", {}, 400, 300}, At(10, 20, 300, 200));
    ASSERT_TRUE(dlg.InitForTest());
    dlg.grid->ApplyDesign(GridDesign{3, {{"Fraction of Growing Season at Peak N Uptake", CellFormat::Text(), 10},
                                         {"Depth (cm)", CellFormat::Text(), 8},
                                         // A word wider than its column: the column grows to it.
                                         {"Concentration", CellFormat::Text(), 3}}});
    // The 2 is no upper bound: the height checked below exceeds three lines.
    WrapGridHeaders(*dlg.grid, 2);
    ExpectHeaderTitlesFit(*dlg.grid);
    EXPECT_GT(dlg.grid->horizontalHeader()->height(), 3 * dlg.grid->fontMetrics().lineSpacing());
}
