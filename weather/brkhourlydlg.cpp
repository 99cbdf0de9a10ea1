#include "weather/brkhourlydlg.h"

#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"
#include "weather/brkfromgrid.h"
#include "weather/brknormalize.h"
#include "weather/measuredgrids.h"
#include "weather/metgridview.h"
#include "weather/metsavechooser.h"

using nivor::StrFormat;

namespace {

const char* kCaption = "NIVOR2-BreakPoint FileCreator";
const char* kCreationError = "Error in Breakpoint file creation process";

DialogTemplate HourlyTemplate()
{
    using D = CBrkPointFromHourly;
    return {"Create Breakpoint From Hourly Rainfall",
            {
                {D::IDC_HELP_TEXT, Ctl::Static, "", Sty::MultiLine, Cell(0, 0, 1, 4)},
                {IDC_STATIC, Ctl::GroupBox, "Storm Intensities", 0, Cell(2, 0, 1, 4)},
                {IDC_STATIC, Ctl::Static, "Minimum", 0, Cell(3, 0)},
                {D::IDC_MIN_INTENSITY, Ctl::Edit, "", 0, Cell(3, 1)},
                {IDC_STATIC, Ctl::Static, "Maximum", 0, Cell(3, 2)},
                {D::IDC_MAX_INTENSITY, Ctl::Edit, "", 0, Cell(3, 3)},
                {D::IDC_VERIFY, Ctl::Button, "Verify", 0, Cell(4, 0)},
                {IDOK, Ctl::Button, "OK", Sty::DefPush, Cell(4, 2)},
                {IDCANCEL, Ctl::Button, "Cancel", 0, Cell(4, 3)},
            }};
}

} // namespace

CBrkPointFromHourly::CBrkPointFromHourly(QWidget* parent) : CDialog(IDD, HourlyTemplate(), parent)
{
    OnClicked(IDC_VERIFY, [this] { OnVerify(); });
}

bool CBrkPointFromHourly::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_HELP_TEXT, "Hourly Breakpoint datafile creator.\nNote: dates must be in padded DD/MM/YYYY format");
    m_gridRain = CreateGridControl(*this, IDC_GRID, HourlyRainGridDesign(), Cell(1, 0, 1, 4));
    m_gridRain->setMinimumSize(420, 420);
    WrapGridHeaders(*m_gridRain, 3);
    m_gridRainCommands.Attach(this, m_gridRain);
    SetDlgItemText(IDC_MIN_INTENSITY, "0.1");
    SetDlgItemText(IDC_MAX_INTENSITY, "10.0");
    return true;
}

bool CBrkPointFromHourly::ValidateHourlyGrid()
{
    SpreadsheetCellPainter painter(*m_gridRain);
    SpreadsheetCells cells(m_gridRain->Core());
    const MetCheckProgress progress = CheckProgressInto(*this, IDC_HELP_TEXT);
    return CheckHourlyRainGrid(cells, m_gridRain->GetDataRowCnt(), painter, progress).ok;
}

bool CBrkPointFromHourly::WriteBrkFromHourlyGrid(const std::string& path)
{
    SpreadsheetCells cells(m_gridRain->Core());
    const std::vector<BrkPointStorms> storms = HourlyRainGridStorms(cells, m_gridRain->GetDataRowCnt());
    const std::string text = BuildBrkText(BrkHeaderLines(BrkLayout::FromGrid), BrkLayout::FromGrid, storms);
    return nivor::WriteFileAtomic(path, text).ok;
}

bool CBrkPointFromHourly::ReadStorms(const std::string& path)
{
    const BrkReadResult r = ReadBrkFile(path, m_vecStorms);
    if (!r.opened)
        return false;
    if (!r.ok)
        NivorMessageBox(this, r.message, "NIVOR2", MB_OK);
    return true;
}

void CBrkPointFromHourly::OnOK()
{
    const int rows = m_gridRain->GetDataRowCnt();
    if (rows <= 0) {
        NivorMessageBox(this, "No data entered.\n Please enter data to create a meteorology file.", kCaption,
                        MB_OK | MB_ICONWARNING);
        return;
    }
    if (!ValidateHourlyGrid())
        return;
    const int undated = FirstUndatedRainRow(SpreadsheetCells(m_gridRain->Core()), rows);
    if (undated > 0) {
        m_gridRain->SetTopRow(undated);
        NivorMessageBox(this, StrFormat("Row %d has no date.\nNothing has been saved.", undated), kCaption,
                        MB_OK | MB_ICONERROR);
        return;
    }
    const std::string chosen = ChooseMetSavePath(this, "NIVOR2 Breakpoint Rainfall DataFiles (*.BRK)|*.BRK||", "BRK");
    if (chosen.empty() || !WriteBrkFromHourlyGrid(chosen) || !ReadStorms(chosen)) {
        NivorMessageBox(this, kCreationError, kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    const float minimum = StrToFloat(GetDlgItemText(IDC_MIN_INTENSITY));
    const float maximum = StrToFloat(GetDlgItemText(IDC_MAX_INTENSITY));
    NivorMessageBox(this, kBrkSmoothingNotice, "NIVOR2", MB_OK);
    BrkPointNormalize normalizer(minimum, maximum);
    if (normalizer.NormalizeBrkFile(chosen, m_vecStorms)) {
        EndDialog(IDOK);
        return;
    }
    NivorMessageBox(this,
normalizer.FailureText(),
                    "NIVOR2", MB_OK | MB_ICONWARNING);
}
