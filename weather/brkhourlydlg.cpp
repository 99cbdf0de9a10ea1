/*
 * Hourly rain typed into a grid is saved as a breakpoint file in two passes. OnOK runs the chain:
 * the intensities are read from their fields, the grid is checked, a path is chosen, and the
 * storms are written as they stand, read back into m_vecStorms and then normalised over the same
 * file. A step that fails returns early and leaves the dialog open, so OK can be pressed again.
 * The grid is created in OnInitDialog, and the methods that use it must not run before that.
 */
#include "weather/brkhourlydlg.h"

#include "platform/ddx.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "shared/fileio.h"
#include "shared/strformat.h"
#include "weather/brkfromgrid.h"
#include "weather/brknormalize.h"
#include "weather/measuredgrids.h"
#include "weather/metgridview.h"
#include "weather/metsavechooser.h"
#include "weather/stormintensityfields.h"

#include <utility>

using nivor::StrFormat;

namespace {

const char* kCaption = "NIVOR2-BreakPoint FileCreator";

// Row 1 of the layout is left free for the grid, which OnInitDialog creates in code.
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
                {IDOK, Ctl::Button, "OK", Sty::DefPush, Cell(5, 2)},
                {IDCANCEL, Ctl::Button, "Cancel", 0, Cell(5, 3)},
            }};
}

} // namespace

CBrkPointFromHourly::CBrkPointFromHourly(std::string metDir, QWidget* parent)
    : CDialog(IDD, HourlyTemplate(), parent), m_metDir(std::move(metDir))
{
    OnClicked(IDC_VERIFY, [this] { OnVerify(); });
}

bool CBrkPointFromHourly::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_HELP_TEXT, "Hourly Breakpoint datafile creator.\nNote: dates must be in padded DD/MM/YYYY format");
    ReserveCheckProgressRoom(*this, IDC_HELP_TEXT);
    m_gridRain = CreateGridControl(*this, IDC_GRID, HourlyRainGridDesign(), Cell(1, 0, 1, 4));
    m_gridRain->setMinimumSize(420, 420);
    WrapGridHeaders(*m_gridRain, 3);
    m_gridRainCommands.Attach(this, m_gridRain);
    // These texts repeat the defaults of m_fMinIntensity and m_fMaxIntensity; DoDataExchange does
    // not fill the fields, so they have to be set here.
    SetDlgItemText(IDC_MIN_INTENSITY, "0.1");
    SetDlgItemText(IDC_MAX_INTENSITY, "10.0");
    return true;
}

void CBrkPointFromHourly::DoDataExchange(CDataExchange* pDX)
{
    // Saving only: the fields keep the text they were given ("10.0").
    if (!pDX->m_bSaveAndValidate)
        return;
    // One call takes both fields, since the minimum is also held against the maximum.
    DDX_StormIntensities(pDX, IDC_MIN_INTENSITY, m_fMinIntensity, IDC_MAX_INTENSITY, m_fMaxIntensity);
}

bool CBrkPointFromHourly::ValidateHourlyGrid()
{
    SpreadsheetCellPainter painter(*m_gridRain);
    SpreadsheetCells cells(m_gridRain->Core());
    // Progress and failure texts go to the help text control, so OnOK can return without a message
    // box when the check fails.
    const MetCheckProgress progress = CheckProgressInto(*this, IDC_HELP_TEXT);
    return CheckHourlyRainGrid(cells, m_gridRain->GetDataRowCnt(), painter, progress).ok;
}

// Expects a grid that ValidateHourlyGrid has passed, as the storms are built without further
// checks.
nivor::FileResult CBrkPointFromHourly::WriteBrkFromHourlyGrid(const std::string& path)
{
    SpreadsheetCells cells(m_gridRain->Core());
    const std::vector<BrkPointStorms> storms = HourlyRainGridStorms(cells, m_gridRain->GetDataRowCnt());
    const std::string text = BuildBrkText(BrkHeaderLines(BrkLayout::FromGrid), BrkLayout::FromGrid, storms);
    return nivor::WriteFileAtomic(path, text);
}

bool CBrkPointFromHourly::ReadStorms(const std::string& path)
{
    const BrkReadResult r = ReadBrkFile(path, m_vecStorms);
    if (!r.opened)
        return false;
    // A file that opened but has faults is reported and still counts as read, so OnOK goes on with
    // whatever is in m_vecStorms.
    if (!r.ok)
        NivorMessageBox(this, r.message, "NIVOR2", MB_OK);
    return true;
}

void CBrkPointFromHourly::OnOK()
{
    // The typed intensities first: the focus goes back to a refused one.
    if (!UpdateData(true))
        return;
    const int rows = m_gridRain->GetDataRowCnt();
    if (rows <= 0) {
        NivorMessageBox(this, "No data entered.\n Please enter data to create a meteorology file.", kCaption,
                        MB_OK | MB_ICONWARNING);
        return;
    }
    if (!ValidateHourlyGrid())
        return;
    // Tested apart from the grid check, which compares dates with each other and so can accept a
    // first day that has none.
    const int undated = FirstUndatedRainRow(SpreadsheetCells(m_gridRain->Core()), rows);
    if (undated > 0) {
        m_gridRain->SetTopRow(undated);
        NivorMessageBox(this, StrFormat("Row %d has no date.\nNothing has been saved.", undated), kCaption,
                        MB_OK | MB_ICONERROR);
        return;
    }
    // Cancel in the chooser is the user's own choice: nothing to say.
    const std::string chosen = ChooseMetSavePath(this, m_metDir, "NIVOR2 Breakpoint Rainfall DataFiles (*.BRK)|*.BRK||", "BRK");
    if (chosen.empty())
        return;
    if (const nivor::FileResult w = WriteBrkFromHourlyGrid(chosen); !w.ok) {
        NivorMessageBox(this,
                        "Could not write the breakpoint file " + w.error +
                            "\nNothing has been saved: free space or choose another folder, then press OK again.",
                        kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // The file already exists at this point, so a failure leaves the unsmoothed storms on disk.
    if (!ReadStorms(chosen)) {
        NivorMessageBox(this,
                        "Could not read back the breakpoint file " + chosen +
                            ".\nIt holds the storms before smoothing; press OK again to smooth them.",
                        kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    NivorMessageBox(this, kBrkSmoothingNotice, "NIVOR2", MB_OK);
    BrkPointNormalize normalizer(m_fMinIntensity, m_fMaxIntensity);
    // Writes over the file just saved. The storms are passed by value, so m_vecStorms keeps the
    // unsmoothed ones.
    if (normalizer.NormalizeBrkFile(chosen, m_vecStorms)) {
        NivorMessageBox(this, "The breakpoint file has been saved:\n" + chosen, kCaption, MB_OK | MB_ICONINFORMATION);
        EndDialog(IDOK);
        return;
    }
    // The dialog stays open, and the file keeps the unsmoothed storms, because the normaliser
    // replaces it only when its write succeeds.
    NivorMessageBox(this, normalizer.FailureText(), "NIVOR2", MB_OK | MB_ICONWARNING);
}
