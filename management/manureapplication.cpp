/*
 * Shows the record's manure applications in a 16-column grid and writes them back on apply.
 * ManureRowsFrom and StoreManureRows convert between record and rows, while the CPracticePage base
 * supplies the grid and the storing step. Cell changes pass through OnChangeGrid, which fills in
 * dependent cells. After a successful store the site's pool ratios are checked against the new
 * rows.
 */
#include "management/manureapplication.h"

#include "management/manurerows.h"
#include "management/operationdate.h"
#include "management/practicegrid.h"
#include "platform/griddesign.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"


namespace {

const DialogTemplate kManure{
    "Manure",
    {
        {IDC_STATIC, Ctl::Static,
         "Enter data appropriate for describing each manure application.  Date Offset for Timing will accept \n"
         "either a number of days value or date depending on the Timing of Applicaiton cell selection.",
         Sty::MultiLine},
        {IDC_STATIC, Ctl::Static, "NOTE:  Scroll to right for more input data cells."},
    }};

GridDesign ManureGrid(const std::string& selectedCrops)
{
    const CellAlign c = CellAlign::Center;
    const CellFormat amount = CellFormat::Float(2, 0, 100000);
    const CellFormat ratio = CellFormat::Float(2, 0, 500);
    const CellFormat percent = CellFormat::Float(3, 0, 100);
    // The columns must stand in the order of ManureColumn, which numbers them from 1: the rows and
    // OnChangeGrid address cells by those numbers, so a column moved here alone would put values
    // under the wrong heading.
    return GridDesign{kMaxManureRows,
                      {
                          {"Reference Crop", CropColumnFormat(selectedCrops), 16},
                          {"Source of Manure", CellFormat::Combo(ManureSourceList()), 18},
                          {"Timing of Application", CellFormat::Combo(kTimingList), 14},
                          {"Date Offset for Timing", CellFormat::Integer(0, kMaxOffsetDays), 13, c},
                          {"Method of Application", CellFormat::Combo(kManureMethodList), 18},
                          {"Amount NH4-N (kg/ha)", amount, 10, c},
                          {"Amount Organic Waste (kg/ha)", amount, 10, c},
                          {"Amount Bedding Materials (kg/ha)", amount, 10, c},
                          {"C:N of Bedding, Litter, or Other ", ratio, 10, c},
                          {"C:N of Organic Waste", ratio, 9, c},
                          {"Fraction Carbon in Waste", CellFormat::Float(3, 0, 1), 9, c},
                          {"P Applied (kg/ha)", CellFormat::Float(2, 0, 10000), 9, c},
                          {"WEIP (%)", percent, 8, c},
                          {"WEOP (%)", percent, 8, c},
                          {"Manure WC (%)", percent, 8, c},
                          {"Decay Rate (Slow/Fast Pool Partitioning)", CellFormat::Combo(kManureDecayList), 16},
                      }};
}

} // namespace

CManureApplication::CManureApplication(ScenarioRecords& records, const ScenarioState& state)
    : CPracticePage(records, state, IDD, kManure, kMaxManureRows, kManOffset) {}

int CManureApplication::StoredCount() const { return m_records.masterm.ManureCount(); }
// These are the codes as stored, one higher than the value in the crop cell.
const int32_t* CManureApplication::StoredCrops() const { return m_records.masterm.impl; }
std::vector<GridRow> CManureApplication::RecordRows() const { return ManureRowsFrom(m_records.masterm); }

int CManureApplication::StoreRows(const std::vector<GridRow>& rows)
{
    // Passes on 0 for success or the 1-based row whose date could not be read.
    return StoreManureRows(rows, m_records.masterm);
}

bool CManureApplication::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CreatePracticeGrid(IDC_GRID, ManureGrid(m_state.selectedCrops), {});
    // The same test on the timing code as in ManureRowsFrom, so a row whose offset was written as
    // a date also gets a date cell.
    FillPracticeRows(m_grid->Core(), ManureRowsFrom(m_records.masterm), kManOffset, [](const GridRow& r) {
        return CodeOf(r, kManTiming) >= kSpecificDateTiming;
    }, m_state);
    return true;
}

bool CManureApplication::OnApply()
{
    // Comes before the ratio check, which reads the stored record and not the grid. When storing
    // is refused, the site record is left alone too.
    if (!StorePracticeRows())
        return false;
    // Changes the site record directly; the message reports a change already made and offers no
    // choice.
    const std::string message = LowerPoolRatios(m_records.masterm, m_records.masterp);
    if (!message.empty())
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONWARNING);
    return CPropertyPage::OnApply();
}

void CManureApplication::OnChangeGrid(int col, int row)
{
    // Set before the row test, so a change reported for row 0 marks the page as modified too.
    SetModified();
    if (row <= 0)
        return;
    GridCore& g = m_grid->Core();
    if (col == kManSource) {
        // The cell holds the 0-based position in kManureSources: "3" is Dairy Cattle and puts 16
        // into the waste C:N and 0.4 into the carbon fraction, replacing what was typed there. An
        // empty cell or a number outside the table leaves both as they are.
        const std::string value = g.value(kManSource, row);
        const int source = StrToInt(value);
        if (!value.empty() && source >= 0 && source < int(kManureSources.size())) {
            g.setValue(kManWasteCN, row, FloatToStr(kManureSources[std::size_t(source)].wasteCN));
            g.setValue(kManCarbonFraction, row, FloatToStr(kManureCarbonFraction));
        }
    } else if (col == kManTiming) {
        // Compares the shown text, so this literal must match the entry in kTimingList; renaming
        // one alone would stop the offset cell from becoming a date.
        const bool date = g.displayText(kManTiming, row) == "Specific Date";
        SetOffsetCell(g, kManOffset, row, date, date ? OffsetFill::WeatherStart : OffsetFill::Keep, m_state);
    }
}
