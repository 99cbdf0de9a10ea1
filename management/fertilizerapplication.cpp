/*
 * Runs the fertiliser page: a grid with one application to a row, in which the chosen timing and
 * method decide which other cells can be edited. The rows are filled from the management record on
 * opening, and LockPass then sets locks to match them. Afterwards OnChangeGrid and OnLeaveCellGrid
 * adjust the locks and the BMP options button as the user works. The timing governs the offset and
 * split columns; the method governs the nitrogen and BMP columns.
 */
#include "management/fertilizerapplication.h"

#include "management/fertbmp.h"
#include "management/fertilizerrows.h"
#include "management/operationdate.h"
#include "management/practicegrid.h"
#include "platform/griddesign.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"

#include <QSizePolicy>

using FA = CFertilizerApplication;

namespace {

const DialogTemplate kFertilization{
    "Fertilization",
    {
        {IDC_STATIC, Ctl::Static, "Enter information for controlling fertilizer application.", 0, Cell(0, 0)},
        {FA::IDC_BMP_OPTIONS, Ctl::Button, "BMP options", 0, Cell(0, 1)},
    }};

// The column order must agree with the kFert column numbers used below. The two BMP columns start
// out locked, so a new row opens ready for ordinary methods.
GridDesign FertilizerGrid(const std::string& selectedCrops)
{
    const CellAlign c = CellAlign::Center;
    const CellFormat amount = CellFormat::Float(2, 0, 1000);
    return GridDesign{kMaxFertilizerRows,
                      {
                          {"Reference Crop", CropColumnFormat(selectedCrops), 16},
                          {"Timing of Application", CellFormat::Combo(kFertilizerTimingList), 16},
                          {"Date Offset for Applicaton", CellFormat::Integer(0, kMaxOffsetDays), 13, c},
                          {"Method of Application", CellFormat::Combo(kFertilizerMethodList), 18},
                          {"NO3-N      (kg/ha)", amount, 9, c},
                          {"NH4-N      (kg/ha)", amount, 9, c},
                          {"Urea-N     (kg/ha)", amount, 9, c},
                          {"Minimum Days Between Split Applications", CellFormat::Integer(0, 100), 14, c},
                          {"Proportion for Starter (0...1)", CellFormat::Float(3, 0, 1), 12, c},
                          {"Maximum Amount N for Each Split    (kg/ha)", amount, 15, c},
                          {"Chemical Application Option for BMPs", CellFormat::Combo(kBmpChemicalList), 15, CellAlign::Default, true, kLockedShade},
                          {"BMP Application Options", CellFormat::Combo(kBmpPlacementList), 18, CellAlign::Default, true, kLockedShade},
                          {"P Applied (kg/ha)", CellFormat::Float(2, 0, 5000), 9, c},
                      }};
}

void Empty(GridCore& g, int c1, int c2, int row)
{
    for (int c = c1; c <= c2; ++c) {
        // A code outside the list shows no choice already and is kept.
        if (g.format(c, row).kind == CellKind::Combo && g.displayText(c, row).empty())
            continue;
        g.setValue(c, row, "");
    }
}

// Tested by the text shown, so the string must match the entry in the method list letter for
// letter.
bool IsBmpRow(const GridCore& g, int row)
{
    return g.displayText(kFertMethod, row) == "BMP Options";
}

} // namespace

CFertilizerApplication::CFertilizerApplication(ScenarioRecords& records, const ScenarioState& state)
    : CPracticePage(records, state, IDD, kFertilization, kMaxFertilizerRows, kFertOffset) {}

int CFertilizerApplication::StoredCount() const { return m_records.masterm.FertilizerCount(); }
const int32_t* CFertilizerApplication::StoredCrops() const { return m_records.masterm.ifpl; }
std::vector<GridRow> CFertilizerApplication::RecordRows() const { return FertilizerRowsFrom(m_records.masterm); }

int CFertilizerApplication::StoreRows(const std::vector<GridRow>& rows)
{
    return StoreFertilizerRows(rows, m_records.masterm);
}

bool CFertilizerApplication::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CreatePracticeGrid(IDC_GRID, FertilizerGrid(m_state.selectedCrops), Cell(1, 0, 1, 2));
    m_grid->onLeaveCell = [this](int col, int row, int, int, bool&) { OnLeaveCellGrid(col, row); };
    OnClicked(IDC_BMP_OPTIONS, [this] { OnBmpOptions(); });
    // The button comes and goes with the row worked on: it keeps its own
    // size and its room, so the grid below never jumps.
    if (QWidget* button = GetDlgItem(IDC_BMP_OPTIONS)->widget()) {
        QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }

    FillPracticeRows(m_grid->Core(), FertilizerRowsFrom(m_records.masterm), kFertOffset, [](const GridRow& r) {
        return CodeOf(r, kFertTiming) == kSpecificDateTiming;
    }, m_state);
    // Hidden first because LockPass does not touch the button when the record has no applications.
    ShowItem(IDC_BMP_OPTIONS, false);
    LockPass();
    return true;
}

// Sets the locks for the rows just filled, reading the cells rather than the record, so it has to
// run after FillPracticeRows. The row count comes from the record, and the blank rows below are
// left alone.
void CFertilizerApplication::LockPass()
{
    GridCore& g = m_grid->Core();
    for (int row = 1; row <= m_records.masterm.FertilizerCount(); ++row) {
        // The cell holds a 0-based list index and the timing codes start at 1: index 2 is code 3.
        // Timings below the split code have no use for the split columns, which are emptied and
        // locked.
        if (StrToInt(g.value(kFertTiming, row)) + 1 < kSplitTiming) {
            Empty(g, kFertSplitDays, kFertSplitMax, row);
            LockCells(g, kFertSplitDays, kFertSplitMax, row, true);
        }
        if (!IsBmpRow(g, row)) {
            LockCells(g, kFertNitrate, kFertUrea, row, false);
            Empty(g, kFertBmpChemical, kFertBmpMethod, row);
            LockCells(g, kFertBmpChemical, kFertBmpMethod, row, true);
            ShowItem(IDC_BMP_OPTIONS, false);
            continue;
        }
        // The pass ends at the first BMP row: rows after it keep the
        // grid's opening set-up.
        LockCells(g, kFertNitrate, kFertUrea, row, true);
        LockCells(g, kFertBmpChemical, kFertBmpMethod, row, false);
        ShowItem(IDC_BMP_OPTIONS, true);
        Empty(g, kFertNitrate, kFertUrea, row);
        break;
    }
}

// Makes the nitrogen amounts and the BMP choices exclusive: a BMP row has the amounts locked and
// the BMP columns open, any other row the reverse. The empty flag clears the BMP choices too, but
// only when the row is not a BMP row.
void CFertilizerApplication::ApplyMethodRule(int row, bool empty)
{
    GridCore& g = m_grid->Core();
    const bool bmp = IsBmpRow(g, row);
    LockCells(g, kFertNitrate, kFertUrea, row, bmp);
    if (!bmp && empty)
        Empty(g, kFertBmpChemical, kFertBmpMethod, row);
    LockCells(g, kFertBmpChemical, kFertBmpMethod, row, !bmp);
    ShowItem(IDC_BMP_OPTIONS, bmp);
}

void CFertilizerApplication::OnChangeGrid(int col, int row)
{
    SetModified();
    if (row <= 0)
        return;
    GridCore& g = m_grid->Core();
    if (col == kFertTiming) {
        // Starts from locked, so that only the two timings named below open the split columns
        // again.
        LockCells(g, kFertSplitDays, kFertSplitMax, row, true);
        const std::string timing = g.displayText(kFertTiming, row);
        if (timing == "Specific Date") {
            SetOffsetCell(g, kFertOffset, row, true, OffsetFill::WeatherStart, m_state);
            Empty(g, kFertSplitDays, kFertSplitMax, row);
        } else {
            SetOffsetCell(g, kFertOffset, row, false, OffsetFill::Empty, m_state);
            if (timing == "Split Applications" || timing == "Chlorophyll Meter")
                LockCells(g, kFertSplitDays, kFertSplitMax, row, false);
        }
    }
    // Only a change of the method itself can clear the BMP choices; a change in another cell of a
    // BMP row just renews its locks, and in other rows it hides the button.
    if (col == kFertMethod)
        ApplyMethodRule(row, true);
    else if (IsBmpRow(g, row))
        ApplyMethodRule(row, false);
    else
        ShowItem(IDC_BMP_OPTIONS, false);
}

// Moving about the grid passes false, so it brings the button and the locks into line without
// clearing a cell. Positions below 1 are not data cells.
void CFertilizerApplication::OnLeaveCellGrid(int col, int row)
{
    if (col < 1 || row < 1)
        return;
    ApplyMethodRule(row, false);
}

void CFertilizerApplication::OnBmpOptions()
{
    // The dialog works on the same record as the page and writes to it on its own OK, so its
    // result needs no check here.
    CFertBmp dlg(m_records.masterm);
    dlg.DoModal();
}
