/*
 * Shows the tillage operations in a grid and fills in the cells that follow from a user's choice.
 * OnInitDialog reads the implements first, because their names make up a combo list of the grid,
 * then creates the grid and fills it from the record. After that OnChangeGrid works from two
 * things the page holds: the implements' depths and the residue kind of the crop chosen last. Rows
 * pass between grid and record through TillageRowsFrom and StoreTillageRows.
 */
#include "management/tillageoperations.h"

#include "management/operationdate.h"
#include "management/practicegrid.h"
#include "management/tillagerows.h"
#include "platform/griddesign.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/convert.h"
#include "shared/paths.h"


namespace {

// Holds only the text above the grid; the grid itself is made in OnInitDialog.
const DialogTemplate kTillage{
    "Tillage",
    {
        {IDC_STATIC, Ctl::Static,
         "Enter data for tillage requirements for each crop defined for the current simulation."},
    }};

// The columns must stand in the order of TillageColumn, since the cells are addressed by those
// numbers: the first entry here is column 1, kTillCrop.
GridDesign TillageGrid(const std::string& selectedCrops, const TillTools& tools)
{
    const CellAlign c = CellAlign::Center;
    return GridDesign{kMaxTillageRows,
                      {
                          {"Reference Crop", CropColumnFormat(selectedCrops), 16},
                          {"Timing of Tillage Operation", CellFormat::Combo(kTimingList), 14},
                          {"Offset Date for Operation", CellFormat::Integer(0, kMaxOffsetDays), 13, c},
                          {"Tillage Implement", CellFormat::Combo(TillToolList(tools)), 26},
                          // Whole cm in the file, yet the record keeps a real and a depth
                          // such as 8.5 cm must stay above the secondary-tillage line.
                          {"Average Effective Depth (cm)", CellFormat::Float(1, 0, kMaxTillToolDepth), 10, c},
                          {"Tillage Intensity", CellFormat::Float(3, 0, 2), 9, c},
                          {"Tillage Operation Performed", CellFormat::Combo(kTillageOperationList), 22},
                          {"Manure-P Mix Efficiency", CellFormat::Float(2, 0, 1), 9, c},
                      }};
}

} // namespace

// The last two arguments give the base page its row limit and the column it makes active when a
// row's date is refused.
CTillageOperations::CTillageOperations(ScenarioRecords& records, const ScenarioState& state)
    : CPracticePage(records, state, IDD, kTillage, kMaxTillageRows, kTillOffset) {}

int CTillageOperations::StoredCount() const { return m_records.masterm.TillageCount(); }
const int32_t* CTillageOperations::StoredCrops() const { return m_records.masterm.itpl; }
std::vector<GridRow> CTillageOperations::RecordRows() const { return TillageRowsFrom(m_records.masterm); }

int CTillageOperations::StoreRows(const std::vector<GridRow>& rows)
{
    return StoreTillageRows(rows, m_records.masterm);
}

bool CTillageOperations::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // A missing file lists no implements, without a message; a damaged one
    // is named, with the implements read before the damage.
    const TillToolsRead read = ReadTillTools(nivor::JoinPath(m_state.install.database, "TillTools.qvq"), m_tools);
    if (!read.ok)
        NivorMessageBox(this, read.error, "NIVOR2", MB_OK | MB_ICONWARNING);

    CreatePracticeGrid(IDC_GRID, TillageGrid(m_state.selectedCrops, m_tools), {});
    // The grid must exist by now, as m_grid is null until CreatePracticeGrid has run. CodeOf turns
    // the 0-based combo index of a cell into the record's 1-based code, so this test agrees with
    // the one in TillageRowsFrom.
    FillPracticeRows(m_grid->Core(), TillageRowsFrom(m_records.masterm), kTillOffset, [](const GridRow& r) {
        return CodeOf(r, kTillTiming) >= kSpecificDateTiming;
    }, m_state);
    return true;
}

void CTillageOperations::OnChangeGrid(int col, int row)
{
    // The page counts as modified even when the change is reported for row 0 or below, where no
    // cells are filled.
    SetModified();
    if (row <= 0)
        return;
    GridCore& g = m_grid->Core();
    switch (col) {
    case kTillTiming: {
        // Compares the shown text, so the entry in kTimingList has to keep exactly this wording.
        const bool date = g.displayText(kTillTiming, row) == "Specific Date";
        SetOffsetCell(g, kTillOffset, row, date, date ? OffsetFill::WeatherStart : OffsetFill::Keep, m_state);
        break;
    }
    case kTillCrop:
        // One kind for the page: it holds for every row until a crop is chosen again.
        m_residueKind = ResidueKindOf(g.displayText(kTillCrop, row));
        // The order of choices matters: a crop chosen after the implement replaces the implement's
        // intensity with this plain value, while an implement chosen after the crop puts its table
        // value here.
        g.setValue(kTillIntensity, row, m_residueKind == ResidueKind::Soybean ? "2.00" : "1.00");
        break;
    case kTillImplement: {
        // The cell holds the implement's 0-based place in the list. Index 0 is a real implement,
        // so an empty cell is ruled out separately, and an index beyond the implements read
        // changes nothing.
        const std::string value = g.value(kTillImplement, row);
        const int k = StrToInt(value);
        if (value.empty() || k < 0 || k >= int(m_tools.depths.size()))
            break;
        const int depth = m_tools.depths[std::size_t(k)];
        // Depth, intensity and operation are set together. The first implement with a depth of 20
        // cm gives 20, 0.93 for corn and other residue or 0.96 for soybean, and primary tillage.
        g.setValue(kTillDepth, row, IntToStr(depth));
        g.setValue(kTillIntensity, row, FloatToStr(ImplementIntensity(k, m_residueKind)));
        g.setValue(kTillOperation, row, IntToStr(TillageOperationForDepth(depth)));
        break;
    }
    case kTillDepth:
        // A typed depth changes the operation but keeps the intensity: 8 gives secondary tillage,
        // 8.5 primary.
        g.setValue(kTillOperation, row, IntToStr(TillageOperationForDepth(StrToFloat(g.value(kTillDepth, row)))));
        break;
    default:
        break;
    }
}
