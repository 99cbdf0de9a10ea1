/*
 * Edits the scenario's canopy.dat as a grid of dated rows plus a use flag. OnInitDialog reads the
 * file, fills the grid and records its state as text; OnOK compares against that text, then sorts,
 * validates and writes or deletes the file. What could not be read is kept in m_unread from
 * opening to saving, so that the user is asked before a save replaces it. Each refusal in OnOK
 * leaves the dialog open with the edits still in the grid.
 */
#include "input/observeddata.h"

#include "input/canopyfile.h"
#include "shared/griddate.h"
#include "platform/ddx.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "platform/unreadprompt.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariostate.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"

#include <QLayout>

#include <algorithm>

using OD = CObservedData;

namespace {

const DialogTemplate kObserved{
    "Observed Plant Data",
    {
        {IDC_STATIC, Ctl::Static,
         "Observed Plant data is required below when not running a crop model in NIVOR2 and choosing to run the "
         "omber module.",
         Sty::MultiLine},
        {OD::IDC_USE_FILE, Ctl::CheckBox, "Use Canopy File in Simulation"},
        {OD::IDC_DELETE_ALL, Ctl::Button, "Delete All"},
        {OD::IDC_DELETE_ENTRY, Ctl::Button, "Delete Entry", Sty::SameRow | Sty::Hidden | Sty::Disabled},
        {IDOK, Ctl::Button, "Save Data"},
        {IDCANCEL, Ctl::Button, "Cancel"},
    }};

GridDesign CanopyGrid(const ScenarioState& state)
{
    const CellFormat value = CellFormat::Float(3, -999.999, 999.999);
    GridDesign d{kMaxCanopyRows,
                 {{"Date (dd/mmm/yyyy)", CellFormat::Date(state.gridDateMin, state.gridDateMax), 13, CellAlign::Center}}};
    // These headings must keep the order of CanopyRow::values, because loading and saving match
    // them by position: values[0] is column 2, just after the date.
    for (const char* h : {"Plant Canopy Height (m)", "Leaf Width  (cm)", "Live Crop Biomass (kg/m2)", "LAI",
                          "Rooting Depth (m)", "Standing Residue Height (m)", "Standing Residue Diameter (cm)",
                          "Standing Residue Biomass (kg/m2)", "Standing Stem Area Index",
                          "Flat Residue Biomass (kg/m2)"})
        d.columns.push_back({h, value, 10});
    return d;
}

} // namespace

CObservedData::CObservedData(std::string scenarioDir, const ScenarioState& state, std::string startupDir,
                             QWidget* parent)
    : CDialog(IDD, kObserved, parent), m_scenarioDir(std::move(scenarioDir)), m_state(state),
      m_startupDir(std::move(startupDir))
{
}

std::string CObservedData::CanopyPath() const { return nivor::JoinPath(m_scenarioDir, "canopy.dat"); }

bool CObservedData::OnInitDialog()
{
    CanopyFile file;
    file.useFlag = 0;
    const std::string path = nivor::FindPathNoCase(CanopyPath());
    std::string text, error;
    int unread = 0;
    // A missing file is no error: the grid opens empty, the flag is 0 and nothing counts as
    // unread.
    if (!path.empty()) {
        const nivor::FileResult read = nivor::ReadFileBytes(path, text);
        if (!read.ok) {
            error = read.error;
            unread = nivor::kWholeFileUnread;
        } else if (!ReadCanopy(text, "canopy.dat", file, error, &unread) && unread == nivor::kWholeFileUnread) {
            // If nothing was usable, whatever the parser had stored is dropped. After a partial
            // failure the rows it did read stay and are shown, with the unread count kept for the
            // prompts.
            file = CanopyFile{};
            file.useFlag = 0;
        }
    }
    m_unread = {"canopy.dat", "row", "rows", unread, error};
    // Set before the base call so that the check box opens with the file's flag.
    m_useFile = file.useFlag;
    CDialog::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_GRID, CanopyGrid(m_state));
    // Narrower than a 1024x600 screen: the grid scrolls its columns itself.
    m_grid->setMinimumSize(900, 360);
    WrapGridHeaders(*m_grid, 4);
    // The note above the grid wraps at the dialog's width: the least height
    // is the one at that width, else the dialog opens a line short and the
    // grid is laid over Save Data and Cancel.
    if (QLayout* l = layout(); l && l->hasHeightForWidth()) {
        l->activate();
        setMinimumHeight(std::max(minimumHeight(), l->totalHeightForWidth(l->totalMinimumSize().width())));
    }
    for (std::size_t i = 0; i < file.rows.size(); ++i) {
        const CanopyRow& r = file.rows[i];
        // The date cell takes digits only, month first: 7 March 2020 becomes 03072020.
        std::vector<std::string> cells{nivor::StrFormat("%.2d%.2d%.4d", r.month, r.day, r.year)};
        for (float v : r.values)
            cells.push_back(FloatToRoundTripStr(v));
        // Grid rows start at 1 because row 0 is the header.
        m_grid->Core().setRowValues(int(i) + 1, cells);
    }
    m_grid->onDblClick = [this](int col, int row) {
        // Only a double click on a column header sorts. Such an order does not reach the file,
        // since OnOK sorts by date again.
        if (row == 0 && col >= 1)
            m_grid->Sort(1, 1, m_grid->GetMaxCols(), m_grid->GetDataRowCnt(), col, true);
    };
    OnClicked(IDC_DELETE_ALL, [this] {
        if (AskBeforeDestroying(this, "Ok to Clear All your data", "NIVOR2", MB_YESNO, IDYES, "Clear All") == IDYES)
            m_grid->Core().clearAll();
    });
    OnClicked(IDC_DELETE_ENTRY, [this] {
        const int r1 = m_grid->GetSelBlockRow(), r2 = m_grid->GetSelBlockRow2();
        // The range test comes before the question, so a missing selection or one that includes
        // the header asks and deletes nothing.
        if (r1 >= 1 && r2 >= r1 && AskBeforeDestroying(this, "Ok to delete rows?", "NIVOR2", MB_YESNO, IDYES, "Delete Rows") == IDYES)
            m_grid->Core().deleteRows(r1, r2);
    });
    // Taken once the grid is filled, so any reformatting by the cells is already in the text and
    // does not pass for an edit.
    m_opened = OpenedState();
    ShowUnreadOnOpen(this, m_unread, false);
    // Dates outside the period only bring a notice here, so that the user can still open and
    // correct them; OnOK refuses them.
    if (!CanopyDatesInPeriod(file.rows, m_state.gridDateMin, m_state.gridDateMax))
        NivorMessageBox(this, " Your dates are out of bounds from your MetData file", "NIVOR2", MB_OK);
    return true;
}

std::string CObservedData::OpenedState() const
{
    // Joins the flag and the grid's text, so a change to either one counts as an edit.
    return std::to_string(m_useFile) + "\n" + m_grid->Core().tabText();
}

void CObservedData::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_USE_FILE, m_useFile);
    DDV_MinMaxInt(pDX, m_useFile, 0, 1);
}

void CObservedData::OnOK()
{
    if (!UpdateData(true))
        return;
    GridCore& g = m_grid->Core();
    // Must come after UpdateData, which refreshes m_useFile, and before the sort below, which
    // could itself change the text.
    const bool edited = OpenedState() != m_opened;
    if (!edited) {
        // Nothing changed: the file stays byte for byte, read in full or not.
        EndDialog(IDOK);
        return;
    }
    const int rows = g.dataRowCount();
    // Sorting precedes validation, so the row number in the message about a missing date matches
    // what the user now sees.
    if (rows > 1)
        m_grid->Sort(1, 1, g.maxCols(), rows, 1, true);
    CanopyFile file;
    file.useFlag = m_useFile;
    for (int r = 1; r <= rows; ++r) {
        const std::string date = g.value(1, r);
        CanopyRow row;
        if (!ParseGridDate(date, row.day, row.month, row.year)) {
            NivorMessageBox(this, nivor::StrFormat("Row %d needs a date.", r), "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Value 0 sits in column 2, hence the offset.
        for (int c = 0; c < kCanopyValues; ++c)
            row.values[std::size_t(c)] = StrToFloat(g.value(c + 2, r));
        file.rows.push_back(row);
    }
    const std::string existing = nivor::FindPathNoCase(CanopyPath());
    // An empty grid skips the period check, as it has no dates and leads to deletion instead.
    if (!file.rows.empty() && !CanopyDatesInPeriod(file.rows, m_state.gridDateMin, m_state.gridDateMax)) {
        NivorMessageBox(this, " Your dates are out of bounds! \nCannot save invalid dates.", "NIVOR2", MB_OK);
        return;
    }
    // Asked after the checks, so the user is not questioned about a save that would be refused,
    // and before the first step that alters the disk.
    if (AskBeforeSideFileSave(this, m_unread, true) == SaveStep::StayOpen)
        return;
    // No rows means no file: an existing one is deleted, and the next opening starts with the flag
    // at 0.
    if (file.rows.empty()) {
        if (!existing.empty()) {
            const nivor::FileResult deleted = nivor::DeleteOneFile(existing);
            if (!deleted.ok) {
                NivorMessageBox(this, deleted.error, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
        EndDialog(IDOK);
        return;
    }
    std::string templ;
    std::vector<std::string> comments;
    // The comment lines come from the copy in the startup directory. That copy is optional: if it
    // is missing or unreadable, the data is written with an empty comment list.
    const std::string templPath = nivor::FindPathNoCase(nivor::JoinPath(m_startupDir, "canopy.dat"));
    if (!templPath.empty() && nivor::ReadFileBytes(templPath, templ).ok)
        comments = CommentLinesOf(templ);
    // Reuses the path found on disk, so a file named in another letter case is replaced and does
    // not gain a second one beside it.
    const nivor::FileResult written =
        nivor::WriteFileAtomic(existing.empty() ? CanopyPath() : existing, FormatCanopy(file, comments));
    if (!written.ok) {
        NivorMessageBox(this, written.error, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
