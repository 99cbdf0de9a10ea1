/*
 * Shows a crop's per-phase values in three grids, one row per phase and one column per phase list
 * or organ, and stores the edits on OK. OnInitDialog creates the grids and sets their rows from
 * the phase count before FillGrids writes the cells. OnOK reads the cells back as text into a copy
 * of the crop, which replaces the original only when all three grids pass. The dialog keeps just a
 * pointer, so the caller's crop must stay valid while it is open; its phase count is not changed
 * here.
 */
#include "crops/hermesphases.h"

#include "platform/gridcontrol.h"
#include "platform/griddesign.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "shared/checkednumbers.h"
#include "shared/convert.h"

#include <algorithm>
#include <tuple>

namespace {

// Column c + 1 of the grid shows PhaseList(c), so these headings must stay in the order of that
// function's lists.
const char* const kPhaseHeaders[kHermesPhaseLists] = {
    "Develop phase temperature sum",
    "Base temperature in the phase",
    "Vernalisation requirements (days)",
    "Day length requirements (hours)",
    "Base day length in the phase (hours)",
    "Drought stress starts below AT/PT",
    "Critical air content in topsoil ",
    "Specific leaf area (m2/m2/kg)",
    "Root N-content at end of phase",
    "Kc factor for PET at end of phase",
    "Growth stage at end of phase 1=Edate 2=Adate 3=MDate",
};

GridDesign PhaseGridDesign()
{
    GridDesign d{10, {}};
    for (const char* h : kPhaseHeaders)
        d.columns.push_back({h, CellFormat::Text(), 14});
    return d;
}

GridDesign OrganGridDesign()
{
    GridDesign d{10, {}};
    for (const char* organ : {"Roots", "Leaves", "Stems", "Ears", "Other"})
        d.columns.push_back({organ, CellFormat::Text(), 9});
    return d;
}

DialogTemplate BuildTemplate()
{
    return DialogTemplate{"Development Phase Definitions", {
        {IDC_STATIC, Ctl::GroupBox, "Development Phase Parameters", 0, At(10, 10, 1160, 300)},
        {IDC_STATIC, Ctl::GroupBox, "Partitioning at end of development phase", 0, At(10, 320, 575, 300)},
        {IDC_STATIC, Ctl::GroupBox, "Death rate at end of development phase", 0, At(595, 320, 575, 300)},
        {IDOK, Ctl::Button, "OK", 0, At(900, 630, 120, 32)},
        {IDCANCEL, Ctl::Button, "Cancel", 0, At(1040, 630, 120, 32)},
    }, 1180, 672};
}

void FillColumn(GridCore& grid, int col, const std::vector<float>& values, int rows)
{
    // Values beyond the grid's rows are not shown, and rows beyond the values are left untouched.
    // Data rows count from 1, hence i + 1 below.
    const int n = std::min<int>(rows, int(values.size()));
    // The value whole, in the digits that give the float back: OK reads the
    // cells again, and an untouched cell must store what the crop held.
    for (int i = 0; i < n; ++i)
        grid.setValue(col, i + 1, FloatToRoundTripStr(values[std::size_t(i)]));
}

// Rows 1..rows of a column; false with `error` when a cell is no number.
bool TakeColumn(const GridCore& grid, int col, int rows, std::vector<float>& out, std::string& error)
{
    std::vector<float> values;
    for (int row = 1; row <= rows; ++row) {
        const std::string text = grid.value(col, row);
        float v = 0;
        // A cell that is empty or holds only blanks and tabs is stored as 0, not refused.
        if (text.find_first_not_of(" \t") != std::string::npos) {
            const NumberStatus status = ParseFloat(text, v);
            if (status != NumberStatus::Ok) {
                error = grid.header(col) + ", phase " + std::to_string(row) + ": " + DescribeNumberProblem(status, text);
                return false;
            }
        }
        values.push_back(v);
    }
    out = std::move(values);
    return true;
}

bool TakeOrganGrid(const GridCore& grid, std::vector<std::vector<float>>& lists, std::string& error)
{
    const int m = grid.dataColCount();
    // Without data columns the crop's lists stay as they are. Otherwise the result has one list
    // per column, each as long as the grid has rows, so an organ that had no list gets one of
    // zeros if its cells are left empty.
    if (m < 1)
        return true;
    std::vector<std::vector<float>> taken(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k)
        if (!TakeColumn(grid, k + 1, grid.dataRowCount(), taken[std::size_t(k)], error))
            return false;
    lists = std::move(taken);
    return true;
}

} // namespace

CHERMES_DevelopmentPhases::CHERMES_DevelopmentPhases(CHERMESCrop* crop, QWidget* parent)
    : CDialogEx(IDD, BuildTemplate(), parent), m_crop(crop)
{
}

bool CHERMES_DevelopmentPhases::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // A crop with 0 phases still gets one row, and a count above 999 is cut to 999. FillGrids
    // repeats this clamp, and the two must agree or it would fill rows the grids do not have.
    const int rows = std::clamp(m_crop->m_nPhases, 1, kMaxHermesPhases);
    for (auto [id, design, place] : {std::tuple{int(IDC_PHASE_GRID), PhaseGridDesign(), At(20, 34, 1140, 266)},
                                     std::tuple{int(IDC_PARTITION_GRID), OrganGridDesign(), At(20, 344, 555, 266)},
                                     std::tuple{int(IDC_DEATH_GRID), OrganGridDesign(), At(605, 344, 555, 266)}}) {
        CSpreadSheet3* grid = CreateGridControl(*this, id, design, place);
        grid->SetMaxRows(rows);
        if (id == IDC_PHASE_GRID)
            WrapGridHeaders(*grid, 4);
    }
    FillGrids();
    return true;
}

void CHERMES_DevelopmentPhases::FillGrids()
{
    const int rows = std::clamp(m_crop->m_nPhases, 1, kMaxHermesPhases);
    GridCore& phases = GetGridControl(*this, IDC_PHASE_GRID)->Core();
    for (int c = 0; c < kHermesPhaseLists; ++c)
        FillColumn(phases, c + 1, m_crop->PhaseList(c), rows);
    GridCore& partition = GetGridControl(*this, IDC_PARTITION_GRID)->Core();
    GridCore& death = GetGridControl(*this, IDC_DEATH_GRID)->Core();
    for (int k = 0; k < kHermesOrgans; ++k) {
        // A crop can have fewer organ lists than the grid has columns, and a default-constructed
        // one has none; those columns are not filled.
        if (k < int(m_crop->m_vvPartitioning.size()))
            FillColumn(partition, k + 1, m_crop->m_vvPartitioning[std::size_t(k)], rows);
        if (k < int(m_crop->m_vvDeathRate.size()))
            FillColumn(death, k + 1, m_crop->m_vvDeathRate[std::size_t(k)], rows);
    }
}

void CHERMES_DevelopmentPhases::OnOK()
{
    // Everything is taken into a copy, so a refused cell changes nothing.
    CHERMESCrop crop = *m_crop;
    std::string error;
    const GridCore& phases = GetGridControl(*this, IDC_PHASE_GRID)->Core();
    const int n = phases.dataRowCount();
    bool ok = true;
    // The loop and the && chain below stop at the first bad cell, so `error` still names that cell
    // when it is shown.
    for (int c = 0; c < kHermesPhaseLists && ok; ++c)
        ok = TakeColumn(phases, c + 1, n, crop.PhaseList(c), error);
    ok = ok && TakeOrganGrid(GetGridControl(*this, IDC_PARTITION_GRID)->Core(), crop.m_vvPartitioning, error);
    ok = ok && TakeOrganGrid(GetGridControl(*this, IDC_DEATH_GRID)->Core(), crop.m_vvDeathRate, error);
    // Returning without EndDialog keeps the dialog open with its entries, so the user can correct
    // the cell.
    if (!ok) {
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    *m_crop = std::move(crop);
    EndDialog(IDOK);
}
