/*
 * Runs the dialog that turns measured rows into a weather file, a snow file and a breakpoint file.
 * Verify and Create share one remembered check: its result, the grid it ran on, that grid's change
 * count and the rows it read. Create repeats the check only when the grid or its count differs,
 * then asks for a path, writes the remembered rows, copies the snow template and opens the
 * breakpoint dialog. The base name taken from the chosen path ties the three steps together, so it
 * must be set before the last two.
 */
#include "weather/metcreatedlg.h"

#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"
#include "weather/brkcreatedlg.h"
#include "weather/measuredgrids.h"
#include "weather/metcreate.h"
#include "weather/metgridview.h"
#include "weather/metsavechooser.h"

#include <string_view>
#include <vector>
#include <utility>

using nivor::StrFormat;

namespace {

const char* kCaption = "NIVOR2-MetFileCreator";
const char* kHelp = "Click on a data cell to enter new data.\nNOTE: date must be in padded DD/MM/YYYY format if "
                    "copying from outside.";

// The two data grids are not in this template; they are made when the dialog is initialised and
// placed in the row below these controls.
DialogTemplate CreateTemplate()
{
    using D = CCreateMetFile;
    return {kCaption,
            {
                {IDC_STATIC, Ctl::GroupBox, "Obs. Type", 0, Cell(0, 0)},
                {D::IDC_DAILY, Ctl::Radio, "Daily", Sty::Group, Cell(1, 0)},
                {D::IDC_HOURLY, Ctl::Radio, "Hourly", 0, Cell(2, 0)},
                {D::IDC_VERIFY, Ctl::Button, "Verify Data", 0, Cell(3, 0)},
                {IDOK, Ctl::Button, "Create", Sty::DefPush, Cell(4, 0)},
                {IDCANCEL, Ctl::Button, "Cancel", 0, Cell(5, 0)},
                {D::IDC_HELP_TEXT, Ctl::Static, "Explain how to work it here", Sty::MultiLine, Cell(0, 1, 1, 3)},
                {IDC_STATIC, Ctl::GroupBox, "Notes About Weather Data (Optional)", 0, Cell(1, 1, 1, 3)},
                {D::IDC_NOTE, Ctl::Edit, "", Sty::MultiLine, Cell(2, 1, 4, 3)},
            }};
}

} // namespace

CCreateMetFile::CCreateMetFile(std::string metDir, std::string startupDir, QWidget* parent)
    : CDialog(IDD, CreateTemplate(), parent), m_startupDir(std::move(startupDir)), m_metDir(std::move(metDir))
{
    OnClicked(IDC_DAILY, [this] { OnDaily(); });
    OnClicked(IDC_HOURLY, [this] { OnHourly(); });
    OnClicked(IDC_VERIFY, [this] { OnVerifyData(); });
}

bool CCreateMetFile::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both grids take the same layout cell, so exactly one may be visible at a time;
    // ShowDailyOrHourly sees to that and has to run before the dialog is first shown.
    m_gridDaily = CreateGridControl(*this, IDC_DAILY_GRID, CreatedDailyMetGridDesign(), Cell(6, 0, 1, 4));
    m_gridHourly = CreateGridControl(*this, IDC_HOURLY_GRID, CreatedHourlyMetGridDesign(), Cell(6, 0, 1, 4));
    for (CSpreadSheet3* grid : {m_gridDaily.data(), m_gridHourly.data()}) {
        grid->setMinimumSize(980, 420);
        WrapGridHeaders(*grid, 4);
        m_gridCommands.Attach(this, grid);
    }
    ShowDailyOrHourly(true);
    SetDlgItemText(IDC_HELP_TEXT, kHelp);
    ReserveCheckProgressRoom(*this, IDC_HELP_TEXT);
    return true;
}

bool CCreateMetFile::IsDaily() const { return IsDlgButtonChecked(IDC_DAILY) != 0; }

// Only the radio buttons and the visibility change. Nothing is cleared here, neither the hidden
// grid's rows nor the remembered check.
void CCreateMetFile::ShowDailyOrHourly(bool daily)
{
    CheckRadioButton(IDC_DAILY, IDC_HOURLY, daily ? IDC_DAILY : IDC_HOURLY);
    ShowItem(IDC_DAILY_GRID, daily);
    ShowItem(IDC_HOURLY_GRID, !daily);
}

void CCreateMetFile::OnVerifyData()
{
    if (IsDaily())
        ValidateDailyMetGrid();
    else
        ValidateHourlyMetGrid();
}

bool CCreateMetFile::ValidateDailyMetGrid() { return ValidateGrid(*m_gridDaily, true); }

bool CCreateMetFile::ValidateHourlyMetGrid() { return ValidateGrid(*m_gridHourly, false); }

// Both kinds share one remembered check, so verifying one grid replaces what was known of the
// other. The rows the check reads go straight into m_checkedRows, which is what gets written
// later.
bool CCreateMetFile::ValidateGrid(CSpreadSheet3& grid, bool daily)
{
    SpreadsheetCellPainter painter(grid);
    SpreadsheetCells cells(grid.Core());
    const MetCheckProgress progress = CheckProgressInto(*this, IDC_HELP_TEXT);
    const int rows = grid.GetDataRowCnt();
    const MetGridCheckOptions options = CreatedMetCheckOptions();
    const MetGridCheckResult r = daily ? CheckDailyGrid(cells, rows, painter, progress, options, &m_checkedRows)
                                       : CheckHourlyGrid(cells, rows, painter, progress, options, &m_checkedRows);
    m_bValidated = r.ok;
    m_verifiedGrid = &grid;
    // Taken after the check has run, so that anything the check itself did to the grid does not
    // count as a later change by the user.
    m_verifiedGeneration = grid.Core().generation();
    // The grid and its count are kept for a failed check too. Create on the same unchanged grid
    // then stops at m_bValidated without running the check again.
    if (!r.ok)
        m_checkedRows = MetGridRecords{}; // nothing to write from
    return r.ok;
}

bool CCreateMetFile::SaveMetFile()
{
    const bool daily = IsDaily();
    // An empty grid of the chosen kind would make a file without a day in it.
    if ((daily ? m_gridDaily : m_gridHourly)->GetDataRowCnt() <= 0) {
        NivorMessageBox(this, "No data entered.\n Please enter data to create a meteorology file.", kCaption,
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::string chosen =
        ChooseMetSavePath(this, m_metDir,
                          daily ? "NIVOR2 Meteorology Files (*.MET)|*.MET||" : "NIVOR2 Meteorology Files (*.HMT)|*.HMT||",
                          daily ? "MET" : "HMT");
    if (chosen.empty())
        return false;
    // The snow file and the breakpoint dialog are named from this, and both come after a
    // successful save.
    m_strBaseName = MetBaseName(chosen);
    return daily ? WriteDailyMetFile(chosen) : WriteHourlyMetFile(chosen);
}

bool CCreateMetFile::WriteDailyMetFile(const std::string& path) { return WriteMetFile(path, true); }

bool CCreateMetFile::WriteHourlyMetFile(const std::string& path) { return WriteMetFile(path, false); }

bool CCreateMetFile::WriteMetFile(const std::string& path, bool daily)
{
    CSpreadSheet3& grid = daily ? *m_gridDaily : *m_gridHourly;
    const MetKind kind = daily ? MetKind::Daily : MetKind::Hourly;
    // The rows as the last check read them: what changed since is checked
    // first, and a grid that fails its check is not written.
    const bool checked = m_bValidated && &grid == m_verifiedGrid && grid.Core().generation() == m_verifiedGeneration;
    if (!checked && !ValidateGrid(grid, daily))
        return false;
    std::vector<std::string> pieces;
    int undated = 0;
    // The note is read at this moment and not with the check, so editing it after verifying needs
    // no new check.
    if (!BuildCreatedMetLines(kind, m_checkedRows, GetDlgItemText(IDC_NOTE), pieces, undated)) {
        grid.SetTopRow(undated);
        NivorMessageBox(this, StrFormat("Row %d has no date.\nNothing has been saved.", undated), kCaption,
                        MB_OK | MB_ICONERROR);
        return false;
    }
    // The views point into the strings of pieces, which must stay alive and unchanged until the
    // write returns.
    const nivor::FileResult w = nivor::WriteFileAtomic(
        path, std::vector<std::string_view>(pieces.begin(), pieces.end()), nivor::FileSync::Durable);
    if (!w.ok) {
        NivorMessageBox(this, "Unable to save " + path + "\n" + w.error + "\nNothing has been saved.", kCaption,
                        MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// The base handler is not called, so a failed check or a cancelled save leaves the dialog open
// with the data still in it.
void CCreateMetFile::OnOK() { OnCreateFiles(); }

void CCreateMetFile::OnCreateFiles()
{
    // What the user verified is not verified again unless changed since.
    CSpreadSheet3* grid = IsDaily() ? m_gridDaily.data() : m_gridHourly.data();
    // Switching from a verified daily grid to the hourly one fails the first comparison, so the
    // hourly rows get their own check and the daily result is not used for them.
    if (grid != m_verifiedGrid || grid->Core().generation() != m_verifiedGeneration)
        OnVerifyData();
    if (!m_bValidated || !SaveMetFile())
        return;
    CopySnowTemplate();
    // The kind is passed as 0 for daily and 1 for hourly, the same numbers as the flag in record 1
    // of the weather file.
    CBrkCreatefrommetrain breakpoints(m_metDir, true, m_strBaseName, IsDaily() ? 0 : 1);
    // Cancelling here takes nothing back: the weather file is already on disk, so the user is only
    // warned and this dialog still closes with IDOK.
    if (breakpoints.DoModal() == IDCANCEL)
        NivorMessageBox(this, "Warning:\nNIVOR2 must have a storm breakpoint file to run.", kCaption,
                        MB_OK | MB_ICONWARNING);
    EndDialog(IDOK);
}

// Returns nothing because no outcome here stops the creation: whether the user keeps the old file,
// the template is absent or the copy fails, the breakpoint step follows.
void CCreateMetFile::CopySnowTemplate()
{
    const std::string snow = nivor::JoinPath(m_metDir, m_strBaseName + ".SNO");
    // A snow file of that name (in any case) holds the user's own snowpack
    // parameters: replaced only when the user says so.
    const std::string existing = nivor::FindPathNoCase(snow);
    // MB_DEFBUTTON2 makes No the default, so pressing Enter without reading keeps the user's file.
    if (!existing.empty() &&
        AskBeforeDestroying(this,
                            "The snow file " + nivor::PathName(existing) +
                                " already exists.\nReplace it with the default snow parameters?",
                            kCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDYES, "Replace") != IDYES)
        return;
    // A missing template only means no snow file.
    const std::string from = nivor::FindPathNoCase(nivor::JoinPath(m_startupDir, "NIVOR2MetData.SNO"));
    if (from.empty())
        return;
    // Replacing goes to the name as found on disk. If "farm.sno" exists and the new name is
    // "Farm.SNO", the copy goes over "farm.sno"; otherwise a file system that tells case apart
    // would end up with two snow files.
    const std::string to = existing.empty() ? snow : existing;
    if (const nivor::FileResult r = nivor::CopyOneFile(from, to, true); !r.ok)
        NivorMessageBox(this,
                        "The snow file " + to + " was not made:\n" + r.error +
                            (existing.empty() ? std::string() : "\nThe old snow file is kept.") +
                            "\nNIVOR2 must have a snow file to run.",
                        kCaption, MB_OK | MB_ICONWARNING);
}
