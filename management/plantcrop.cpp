/*
 * Shows the plantings of the management record as grid rows and writes them back on Apply.
 * FillGrid turns the record into cell texts through PlantingCellsFrom, then ApplyDependency
 * empties and locks the harvest columns that a row's dependency does not use. FillGrid also keeps
 * two row lists, as shown and as recorded. OnApply sorts the rows, uses those lists to give
 * untouched rows and locked cells their recorded texts again, and hands the result to
 * StorePlantingCells. The lists pair up by index and must be taken after the locking, or cells
 * emptied by it would count as edits.
 */
#include "management/plantcrop.h"

#include "management/practicegrid.h"

#include "management/cutinput.h"
#include "management/plantingrows.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"

#include <utility>

namespace {

// The grid is not part of the template: OnInitDialog places it in the layout row below these two
// items. The button starts hidden and is shown there too.
const DialogTemplate kPlanting{
    "Crop Planting",
    {
        {IDC_STATIC, Ctl::Static,
         "Please enter data for each planting operation in a separate row of the following spread sheet. \n"
         "Crops can be planted in any order (delete FORGMOW.DAT if CUTTING button not working).  ",
         Sty::MultiLine, Cell(0, 0, 1, 5)},
        {CPlantCrop::IDC_CUTTING, Ctl::Button, "CUTTING", Sty::Hidden, Cell(0, 5)},
    }};

// The position of an entry fixes its column number, which the PlantingColumn constants and the
// cell indexes in plantingrows.cpp rely on (column k is cell k-1). Adding or moving a column here
// means changing both of those as well.
GridDesign PlantingGrid(const ScenarioState& state)
{
    // Date bounds as the grid control's own first, then the weather period's.
    const CellFormat date = CellFormat::Date(state.gridDateMin.empty() ? "01011300" : state.gridDateMin,
                                             state.gridDateMax.empty() ? "01013000" : state.gridDateMax);
    // The lower bound of -99 lets the "not given" mark itself pass the range check of the four
    // transplanting columns.
    const CellFormat transplant0 = CellFormat::Integer(-99, 999999);
    const CellFormat transplant1 = CellFormat::Float(1, -99, 999999);
    return GridDesign{
        kMaxPlantings,
        {
            {"Reference Crop", CellFormat::Combo(state.selectedCrops), 16},
            {"Date of Planting (dd/MON/yyyy)", date, 13, CellAlign::Center},
            {"Planting Density (#seeds/ha)", CellFormat::Float(0, 0, 999999999), 11},
            {"Row Spacing (cm)", CellFormat::Float(0, 1, 10000), 8},
            {"Planting Depth (cm)", CellFormat::Float(1, 1, 30), 8},
            {"Method of Planting", CellFormat::Combo(kPlantingMethods), 13},
            {"Emergence (#days after planting)", transplant0, 10},
            {"Init Plant Material @ Transplanting (kg/ha)", transplant1, 12},
            {"Sprout Length @ Transplanting (cm)", transplant1, 11},
            {"Plant Age @Tranplanting (days)", transplant0, 11},
            {"Harvest Dependency", CellFormat::Combo(kHarvestDependencies), 13},
            {"Growth   Stage Dependency (0..1)", CellFormat::Float(2, 0, 1), 10},
            {"Growth   Class    Dependency (1-7)", CellFormat::Integer(1, 7), 10},
            {"Threshold %    (0..100)", CellFormat::Float(1, 0, 100), 10},
            {"Date of Harvest (dd/MON/yyyy)", date, 13, CellAlign::Center},
            {"Stubble Height (cm)", CellFormat::Float(1, 0, 999), 9},
            {"Harvest Efficiency (0..1)", CellFormat::Float(2, 0, 1), 10},
            {"Harvest Type", CellFormat::Combo(kHarvestTypes), 20},
            {"Soil Water @Planting (cm/100cm soil)", CellFormat::Integer(0, 100), 11},
            {"Plant Window  (#days after date)", CellFormat::Integer(0, 45), 10},
        }};
}

} // namespace

// The record and the state are held by reference, so both must outlive the page. The directory is
// kept as the page's own string.
CPlantCrop::CPlantCrop(ScenarioRecords& records, std::string scenarioDir, const ScenarioState& state)
    : CPropertyPage(IDD, kPlanting), m_management(records.masterm), m_scenarioDir(std::move(scenarioDir)),
      m_state(state)
{
}

bool CPlantCrop::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_GRID, PlantingGrid(m_state), Cell(1, 0, 1, 6));
    // Narrower than a 1024x600 screen's sheet: the grid scrolls its
    // columns itself, and the page's Cutting button stays in sight.
    m_grid->setMinimumSize(900, 420);
    WrapGridHeaders(*m_grid, 4);
    m_grid->onChange = [this](int col, int row) { OnChangeGrid(col, row); };
    m_grid->onDblClick = [this](int col, int row) { OnDblClickGrid(col, row); };
    m_commands.Attach(this, m_grid);
    ShowItem(IDC_CUTTING, true);
    OnClicked(IDC_CUTTING, [this] { OnCutting(); });
    // Comes last because it works on the grid made above; OnSetActive fills the same grid again on
    // each visit.
    FillGrid();
    return true;
}

bool CPlantCrop::OnSetActive()
{
    // The crop list or the record may have changed since the last visit;
    // the grid itself is made once.
    if (m_grid) {
        FillGrid();
        m_grid->SetActiveCell(1, 1);
    }
    return CPropertyPage::OnSetActive();
}

// Rewrites rows 1 to the number of recorded plantings, then renews both row lists that OnApply
// compares against. This is the one place where those lists are set.
void CPlantCrop::FillGrid()
{
    GridCore& g = m_grid->Core();
    g.setFormat({kColCrop, -1, kColCrop, -1}, CellFormat::Combo(m_state.selectedCrops));
    const std::vector<PlantingCells> rows = PlantingCellsFrom(m_management);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = int(i) + 1;
        // Cells locked by the row's earlier dependency take the record's values too.
        g.setLock({kColGrowthStage, row, kColHarvestDate, row}, false);
        g.setRowValues(row, std::vector<std::string>(rows[i].begin(), rows[i].end()));
        // Needs the row's values in place, since it reads the dependency from the text that column
        // 11 now shows.
        ApplyDependency(row);
    }
    // Read back from the grid, not copied from the rows above, so the cells just emptied are empty
    // here while m_recordRows still holds their values. For a "Harvest Date" row with a recorded
    // growth stage of 0.5, column 12 is empty here and "0.5" there, which is how OnApply can put
    // it back.
    m_shownRows = ReadPracticeRows(g);
    m_recordRows.clear();
    for (const PlantingCells& r : rows)
        m_recordRows.emplace_back(r.begin(), r.end());
}

// Works from the displayed list text, as the cell's value is the entry number. For "Growth Class"
// columns 12 and 15 are emptied and locked while 13 and 14 stay open. An unknown text returns
// false and leaves values and locks as they were.
bool CPlantCrop::ApplyDependency(int row)
{
    GridCore& g = m_grid->Core();
    const int dependency = HarvestDependencyOfText(g.displayText(kColDependency, row));
    if (dependency == 0)
        return false;
    // All four columns are opened first so that no lock of the former dependency stays behind.
    // Going from "Harvest Date" to "Growth Class", columns 13 and 14 were locked and must become
    // editable.
    g.setLock({kColGrowthStage, row, kColHarvestDate, row}, false);
    for (int col : InapplicableHarvestColumns(dependency)) {
        g.clear({col, row, col, row});
        g.setLock({col, row, col, row}, true);
    }
    return true;
}

// Marks the page modified for any change, then handles the columns that affect others in the same
// row. Row 0 and below are not data rows and stop there.
void CPlantCrop::OnChangeGrid(int col, int row)
{
    SetModified(true);
    if (row <= 0)
        return;
    GridCore& g = m_grid->Core();
    if (col == kColMethod) {
        // Whatever the method, its transplanting values start as not given.
        for (int c = kColEmergence; c <= kColPlantAge; ++c)
            g.setValue(c, row, "-99");
    } else if (col == kColDependency) {
        if (!ApplyDependency(row))
            NivorMessageBox(this, "Incorrect Selection of Dependency", "NIVOR Error", MB_OK | MB_ICONERROR);
    } else if (col >= kColGrowthStage && col <= kColHarvestDate) {
        // Empties a value again that has landed in a harvest column the row's dependency does not
        // use.
        ApplyDependency(row);
    }
}

// Sorts the data rows over all columns, so each planting stays together with its harvest. For the
// planting date the harvest date column is passed as second key; other keys pass 0, meaning none.
// The page is marked modified even when there are fewer than two rows to sort.
void CPlantCrop::SortRows(int keyCol)
{
    const int rows = m_grid->GetDataRowCnt();
    if (rows > 1)
        m_grid->Sort(1, 1, m_grid->GetMaxCols(), rows, keyCol, true, keyCol == kColPlantingDate ? kColHarvestDate : 0,
                     true);
    SetModified(true);
}

void CPlantCrop::OnDblClickGrid(int col, int row)
{
    // Row 0 is the header row; columns below 1 hold no planting field to sort by.
    if (row == 0 && col >= 1)
        SortRows(col);
}

bool CPlantCrop::OnApply()
{
    if (!m_grid)
        return CPropertyPage::OnApply();
    // Must run before the rows are read, because the record keeps the plantings in the order they
    // are handed over.
    SortRows(kColPlantingDate);
    const GridCore& g = m_grid->Core();
    std::vector<GridRow> cells;
    // Blank rows between data rows are read too, so that index r-1 stays grid row r. Both the lock
    // lookup below and the row number in a refusal message depend on that.
    for (int r = 1; r <= g.dataRowCount(); ++r) {
        GridRow c;
        for (int col = 1; col <= kPlantingCols; ++col)
            c.push_back(g.value(col, r));
        cells.push_back(std::move(c));
    }
    std::vector<PlantingCells> rows;
    // The predicate is called with row first, while the grid's isLocked takes the column first,
    // hence the swapped arguments.
    for (const GridRow& c : UntouchedAsStored(std::move(cells), m_shownRows, m_recordRows,
                                                      [&g](int r, int c) { return g.isLocked(c, r); })) {
        PlantingCells p;
        for (std::size_t k = 0; k < p.size() && k < c.size(); ++k)
            p[k] = c[k];
        rows.push_back(std::move(p));
    }
    std::string message;
    // On a refusal the record is unchanged, and the base class's OnApply is not reached.
    if (!StorePlantingCells(rows, m_management, message)) {
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return CPropertyPage::OnApply();
}

void CPlantCrop::OnCutting()
{
    CCUTInput dlg(m_management, m_scenarioDir, m_state, m_state.install.startup, nullptr);
    dlg.DoModal();
}
