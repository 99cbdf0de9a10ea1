/*
 * Shows the parameters of the chosen crops in a grid and writes the edited texts back to the
 * management record. OnInitDialog builds the grid from a copy of the record with defaults filled
 * in and ends by keeping the grid's whole text; OnOK compares the grid with that text to tell
 * whether there is anything to store. Grid column c + 1, entry c of m_crops and element c of a
 * row's record array are the same crop, so the three must keep one order.
 */
#include "crops/cropparameters.h"

#include "crops/cropparameterrows.h"
#include "platform/gridcontrol.h"
#include "platform/griddesign.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"
#include "shared/strformat.h"

#include <memory>

namespace {

const DialogTemplate kCropParameters{
    "Crop Parameters",
    {
        {IDC_STATIC, Ctl::Static,
         "NOTE:  Enter site specific parameters for generic crop module.\n Only stomatal resistance applies when DSSAT "
         "crops are used. \n OMBER parameters and P model parameters",
         Sty::MultiLine},
        {IDOK, Ctl::Button, "OK"},
        {IDCANCEL, Ctl::Button, "Cancel"},
        {IDHELP, Ctl::Button, "Help", Sty::Disabled},
    },
};

constexpr int kVisibleRows = 12;

GridDesign CropGridDesign(int crops)
{
    GridDesign d{1 + kCropParameterRows, {}};
    for (int c = 0; c < crops; ++c)
        d.columns.push_back({nivor::StrFormat("Crop %d", c + 1), CellFormat::Text(), 36});
    d.rowHeaderWidth = 52;
    return d;
}

CellFormat RowFormat(const CropParameterRow& row)
{
    return row.integer ? CellFormat::Integer(row.min, row.max) : CellFormat::Float(row.decimals, row.min, row.max);
}

// Every digit the float needs: the row's format shows its decimals, and an
// edit elsewhere stores this cell's text again.
std::string Shown(float v)
{
    return FloatToRoundTripStr(v);
}

} // namespace

CCropParameters::CCropParameters(CMasterm& management, const std::string& selectedCrops, QWidget* parent)
    : CDialog(IDD, kCropParameters, parent), m_management(management), m_selectedCrops(selectedCrops)
{
}

CSpreadSheet3& CCropParameters::Grid() const
{
    return *GetGridControl(*this, IDC_GRID);
}

bool CCropParameters::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_crops = CropParameterCrops(m_selectedCrops);
    const int n = int(m_crops.size());
    CSpreadSheet3* grid = CreateGridControl(*this, IDC_GRID, CropGridDesign(n));
    // Width follows the crops but stays between one and four columns' worth: 2 crops ask for 2 *
    // 250 + 420 = 920, none count as one (670), and 4 or more stay at 1420.
    grid->setMinimumSize(std::min(4, std::max(1, n)) * 250 + 420, 24 * (kVisibleRows + 1) + 8);
    m_menu.Attach(this, grid);
    GridCore& g = grid->Core();
    g.setRowHeader(1, "Reference Crop");
    for (int r = 2; r <= 1 + kCropParameterRows; ++r) {
        const CropParameterRow& row = CropParameterAtGridRow(r);
        g.setRowHeader(r, row.header);
        // Without crops the range would run from column 1 back to column 0, so no format is set.
        if (n > 0)
            g.setFormat({1, r, n, r}, RowFormat(row));
    }
    // The defaults are shown, not stored: a look at the dialog changes nothing.
    const auto shown = std::make_unique<CMasterm>(m_management);
    ApplyCropParameterDefaults(*shown, m_crops);
    for (int c = 0; c < n; ++c) {
        const int col = c + 1;
        g.setValue(col, 1, m_crops[std::size_t(c)]);
        g.setLock({col, 1, col, 1}, true);
        const bool generic = IsGenericCropEntry(m_crops[std::size_t(c)]);
        for (int r = 2; r <= 1 + kCropParameterRows; ++r) {
            const CropParameterRow& row = CropParameterAtGridRow(r);
            if (row.genericOnly && !generic) {
                g.setValue(col, r, "");
                g.setLock({col, r, col, r}, true);
                g.setBackColor({col, r, col, r}, kLockedColor);
            } else {
                g.setValue(col, r, Shown(row.field(*shown)[c]));
            }
        }
    }
    // Taken after the last cell is filled; taken earlier, the filling itself would look like an
    // edit to OnOK.
    m_opened = g.tabText();
    return true;
}

void CCropParameters::OnOK()
{
    GridCore& g = Grid().Core();
    if (g.tabText() == m_opened) {
        EndDialog(IDOK); // nothing edited: the record keeps its values, zeros included
        return;
    }
    // Locked cells go along as empty texts. Leaving them out would shift the later rows, as
    // element k must be grid row k + 2.
    std::vector<std::vector<std::string>> values(m_crops.size());
    for (std::size_t c = 0; c < m_crops.size(); ++c)
        for (int r = 2; r <= 1 + kCropParameterRows; ++r)
            values[c].push_back(g.value(int(c) + 1, r));
    const CropParameterCheck check = StoreCropParameters(m_management, values);
    if (!check.ok) {
        // Resets just the first offending crop and keeps the dialog open. A second crop with the
        // same trouble is reported at the next OK.
        g.setValue(check.crop + 1, kLeafWaterPotentialRow, Shown(kDefaultLeafWaterPotential));
        NivorMessageBox(this, "Error!\nLeaf Water Potential Must Be Negative\nSet to -100", "NIVOR2",
                        MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
