/*
 * Shows the monthly weather modifiers in a grid and writes them back on OK. OnInitDialog builds
 * the grid, sets the limits of each row and fills the cells through m_shown; OnOK reads the same
 * cells through the same object, so both loops must address cells and record alike.
 */
#include "input/drivingvariablespage.h"

#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasters.h"

namespace {

const DialogTemplate kDrivingAdjustments{
    "Driving Variable Adjustments",
    {
        {IDC_STATIC, Ctl::Static,
         "For temperature, enter values to be added to daily data (range -100 to 100 C) (def:0)\nFor all others, "
         "enter a % change that is multiplied against daily data (range 0% to 2000%) def:100%)",
         Sty::MultiLine, Cell(1, 0)},
    }};

GridDesign DrivingGridDesign()
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    GridDesign d{kDrivingRows, {}};
    // This format only starts the columns off: OnInitDialog replaces it row by row, because the
    // limits depend on the row.
    for (const char* m : kMonths)
        d.columns.push_back({m, CellFormat::Float(2, 0, kMaxWhatIfPercent), 7, CellAlign::Right});
    d.rowHeaderWidth = 27;
    return d;
}

} // namespace

CMyPropertyPage16::CMyPropertyPage16(CMasters& settings) : CPropertyPage(IDD, kDrivingAdjustments), m_settings(settings) {}

CSpreadSheet3* CMyPropertyPage16::Grid() const { return m_grid.data(); }

bool CMyPropertyPage16::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_GRID, DrivingGridDesign(), Cell(0, 0));
    m_grid->setMinimumSize(820, 200);
    GridCore& g = m_grid->Core();
    for (int r = 1; r <= kDrivingRows; ++r) {
        g.setRowHeader(r, DrivingRowNames()[std::size_t(r - 1)]);
        double min = 0, max = 0;
        DrivingRowLimits(r, min, max);
        g.setFormat({1, r, kDrivingMonths, r}, CellFormat::Float(2, min, max));
        // Cells take the column first and count from 1, while metmod takes the row first and
        // counts from 0: March in row 2 is cell (3, 2) and metmod[1][2].
        for (int m = 1; m <= kDrivingMonths; ++m)
            m_shown.Show(g, m, r, m_settings.metmod[r - 1][m - 1]);
    }
    // A typed value is something for Apply to take.
    m_grid->onChange = [this](int, int) { SetModified(); };
    return true;
}

void CMyPropertyPage16::OnOK()
{
    // Without a grid nothing was shown or edited, so the record stays as it is.
    if (!m_grid)
        return;
    const GridCore& g = m_grid->Core();
    for (int r = 1; r <= kDrivingRows; ++r)
        for (int m = 1; m <= kDrivingMonths; ++m)
            m_shown.Read(g, m, r, m_settings.metmod[r - 1][m - 1]);
}
