/*
 * Runs the breakpoint-storm editor and the small box asking for its intensity bounds. One dialog
 * holds three views, storms, points and new storm, and ShowGroup shows one at a time. The storm
 * grid is the working copy: ReadBrkFile fills it, EditStormBreakpoints copies one row into the
 * point grid, OnSavePoints writes it back, and Save turns the rows into file text. Entering the
 * point view depends on m_nCurrentRow, m_strDateValue, m_nEditingExisting and the two keys
 * m_lowerKey and m_upperKey being set first, since ValidateStorms and OnSavePoints read them
 * later.
 */
#include "weather/brkedit.h"

#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/unreadprompt.h"
#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "weather/brkeditrows.h"
#include "weather/brknormalize.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

using nivor::StrFormat;

namespace {

const char* kCaption = "NIVOR2";
const char* kStormHint = "Click on row number and select to edit data points ";
const char* kPointHint = "Click on data cell and enter a new value\nClick on row number or column title to select";
// The new-storm view's: the storms' hint speaks of rows it does not show.
const char* kFirstStormHint = "Enter information for the first storm event ";
const char* kNewStormHint = "Enter the new storm's date, then Continue";

DialogTemplate BoundsTemplate()
{
    return {"Smooth Abnormal Intensity",
            {
                {IDC_STATIC, Ctl::Static,
                 "Minimum and Maximum precitipation rainfall intensities. (OK to continue, Cancel to return)",
                 Sty::MultiLine},
                {IDC_STATIC, Ctl::Static, "Min. Intensity\n(0.1 cm/hr default)", Sty::MultiLine},
                {CGetIntensityBounds::IDC_MIN, Ctl::Edit, "", Sty::SameRow},
                {IDC_STATIC, Ctl::Static, "Max. Intensity\n(10.0 cm/hr default)", Sty::MultiLine},
                {CGetIntensityBounds::IDC_MAX, Ctl::Edit, "", Sty::SameRow},
                {IDOK, Ctl::Button, "OK", Sty::DefPush},
                {IDCANCEL, Ctl::Button, "Cancel"},
            }};
}

// Holds the controls of all three views at once. Grid rows 1, 9 and 10 are left empty here because
// OnInitDialog puts the storm, point and new-storm grids there.
DialogTemplate EditorTemplate()
{
    using E = CBrkEdit;
    return {"Edit BreakPoint Data",
            {
                {E::IDC_HINT, Ctl::Static, "", Sty::MultiLine, Cell(0, 0, 1, 4)},
                {E::IDC_COUNTS, Ctl::Static, "", Sty::MultiLine, Cell(0, 4)},
                // Storm group.
                {E::IDC_EDIT_STORM, Ctl::Button, "Edit Storm Breakpoints", 0, Cell(2, 0)},
                {E::IDC_INSERT_STORM, Ctl::Button, "Insert Storm Above", 0, Cell(2, 1)},
                {E::IDC_APPEND_STORM, Ctl::Button, "Append Storm Below", 0, Cell(2, 2)},
                {E::IDC_DELETE_STORM, Ctl::Button, "Delete Storm", 0, Cell(2, 3)},
                {E::IDC_SMOOTH, Ctl::Button, " Smooth Abnormal\n Intensity", 0, Cell(2, 4)},
                {E::IDC_SAVE_AS, Ctl::Button, "Save As", 0, Cell(3, 0)},
                // Point group.
                {E::IDC_DATE_LABEL, Ctl::Static, "Date", 0, Cell(4, 0)},
                {E::IDC_DATE, Ctl::Edit, "", Sty::ReadOnly, Cell(4, 1)},
                {E::IDC_POINT_COUNT_LABEL, Ctl::Static, "# of points", 0, Cell(4, 2)},
                {E::IDC_POINT_COUNT, Ctl::Edit, "", Sty::ReadOnly, Cell(4, 3)},
                {E::IDC_DURATION_LABEL, Ctl::Static, "Storm Duration (min)", 0, Cell(5, 0)},
                {E::IDC_DURATION, Ctl::Edit, "", Sty::ReadOnly, Cell(5, 1)},
                {E::IDC_TOTAL_RAIN_LABEL, Ctl::Static, "Total Amount of Rain (in)", 0, Cell(5, 2)},
                {E::IDC_TOTAL_RAIN, Ctl::Edit, "", Sty::ReadOnly, Cell(5, 3)},
                {E::IDC_INSERT_POINT, Ctl::Button, "Insert Point Above", 0, Cell(6, 0)},
                {E::IDC_DELETE_POINTS, Ctl::Button, "Delete", 0, Cell(6, 1)},
                {E::IDC_CLEAR_ALL, Ctl::Button, "Clear All", 0, Cell(6, 2)},
                {E::IDC_VERIFY, Ctl::Button, "Verify Data", 0, Cell(6, 3)},
                {E::IDC_POINTS_SAVE, Ctl::Button, "Save", 0, Cell(7, 0)},
                {E::IDC_POINTS_CANCEL, Ctl::Button, "Cancel", 0, Cell(7, 1)},
                // New-storm group.
                {E::IDC_CONTINUE, Ctl::Button, "Continue", 0, Cell(8, 0)},
                {E::IDC_NEW_CANCEL, Ctl::Button, "Cancel", 0, Cell(8, 1)},
                {IDOK, Ctl::Button, "Save", Sty::DefPush},
                {IDCANCEL, Ctl::Button, "Cancel"},
            }};
}

// Each view's controls are listed by hand for ShowGroup. A new control belongs in one of these
// three lists, or it stays visible in every view, as the hint and the counts do on purpose of
// their absence here. IDOK and IDCANCEL are in the storm list, so the dialog's own Save and Cancel
// are hidden while points or a new storm are being entered.
const int kStormControls[] = {CBrkEdit::IDC_EDIT_STORM, CBrkEdit::IDC_INSERT_STORM, CBrkEdit::IDC_APPEND_STORM,
                              CBrkEdit::IDC_DELETE_STORM, CBrkEdit::IDC_SMOOTH, CBrkEdit::IDC_SAVE_AS, IDOK,
                              IDCANCEL};
const int kPointControls[] = {CBrkEdit::IDC_DATE_LABEL, CBrkEdit::IDC_POINT_COUNT_LABEL,
                              CBrkEdit::IDC_DURATION_LABEL, CBrkEdit::IDC_TOTAL_RAIN_LABEL, CBrkEdit::IDC_DATE,          CBrkEdit::IDC_POINT_COUNT,   CBrkEdit::IDC_DURATION,
                              CBrkEdit::IDC_TOTAL_RAIN,    CBrkEdit::IDC_INSERT_POINT,  CBrkEdit::IDC_DELETE_POINTS,
                              CBrkEdit::IDC_CLEAR_ALL,     CBrkEdit::IDC_VERIFY,        CBrkEdit::IDC_POINTS_SAVE,
                              CBrkEdit::IDC_POINTS_CANCEL};
const int kNewStormControls[] = {CBrkEdit::IDC_CONTINUE, CBrkEdit::IDC_NEW_CANCEL};

// The column order is a contract with the rest of the code, which reads by number: 1 date, 2 point
// count, 5 start key, 6 end key. Point j follows with its depth in column 2j+5 and its time in
// column 2j+6, so the first point sits in columns 7 and 8. The keys need at least four decimals,
// because one minute counts as 0.0001.
GridDesign StormDesign()
{
    GridDesign d{1,
                 {{"Date", CellFormat::Date("01011900", "12312300", DateForm::DayMonthYear), 12},
                  {"# of Points", CellFormat::Integer(0, kBrkMaxGridPoints), 8},
                  {"Start Time (min)", CellFormat::Float(0, 0, 2880), 8},
                  {"Total Rain (in)", CellFormat::Float(3, 0, 100), 8},
                  {"Start Key", CellFormat::Float(5, 0, 99999999.99999), 16},
                  {"End Key", CellFormat::Float(5, 0, 99999999.99999), 16}}};
    return d;
}

// Time comes first here, while a storm row holds depth before time; EditStormBreakpoints and
// OnSavePoints swap the two.
GridDesign PointDesign()
{
    return {10,
            {{"Time (min)", CellFormat::FloatNoLimits(2), 12}, {"Amount of Rain (in)", CellFormat::FloatNoLimits(3), 14}}};
}

// As wide as its longest line, "Enter Starting Number of Breakpoints", in
// a proportional font.
GridDesign NewStormDesign() { return {3, {{"Enter Storm Date", CellFormat::Text(), 44}}}; }

// Gives the month-first digits that the date cells take as value and limits, whatever order they
// display: 31 December 2199 becomes "12312199".
std::string DateValueOfJulianDay(int jd)
{
    int d = 0, m = 0, y = 0;
    JulianDayToDate(jd, &d, &m, &y);
    return StrFormat("%02d%02d%04d", m, d, y);
}

// Returns 0 for a text that is no date, so a caller comparing days gets 0 rather than an error.
int JulianDayOfValue(const std::string& value)
{
    int d = 0, m = 0, y = 0;
    return ParseStormDateValue(value, d, m, y) ? JulianDayNumber(d, m, y) : 0;
}

// Turns the stored month-first value into day/month/year for reading, so "12312199" shows as
// "31/12/2199". A text that does not parse is shown unchanged.
std::string DisplayedDate(const std::string& value)
{
    int d = 0, m = 0, y = 0;
    return ParseStormDateValue(value, d, m, y) ? StrFormat("%02d/%02d/%04d", d, m, y) : value;
}

} // namespace

// ---- bounds dialog ---------------------------------------------------------

CGetIntensityBounds::CGetIntensityBounds(QWidget* parent) : CDialog(IDD, BoundsTemplate(), parent) {}

// The texts match the defaults named in the template's labels; change both together.
bool CGetIntensityBounds::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MIN, "0.1");
    SetDlgItemText(IDC_MAX, "10.0");
    return true;
}

// A refused entry returns without EndDialog, so the box stays open with the typed texts. m_min and
// m_max are set only once both numbers have passed, and the caller reads them only after IDOK.
void CGetIntensityBounds::OnOK()
{
    float lo = 0, hi = 0;
    if (ParseFloat(GetDlgItemText(IDC_MIN), lo) != NumberStatus::Ok ||
        ParseFloat(GetDlgItemText(IDC_MAX), hi) != NumberStatus::Ok) {
        NivorMessageBox(this, "Please enter numbers for both intensities", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // Written as a negated "less than" so that equal bounds are refused, and also a NaN, for which
    // every comparison is false.
    if (!(lo < hi)) {
        NivorMessageBox(this, "Error: the maximum intensity must be greater than the minimum intensity", kCaption,
                        MB_OK | MB_ICONERROR);
        return;
    }
    m_min = lo;
    m_max = hi;
    EndDialog(IDOK);
}

// ---- editor ----------------------------------------------------------------

CBrkEdit::CBrkEdit(std::string path, QWidget* parent)
    : CDialog(IDD, EditorTemplate(), parent), m_strPath(std::move(path))
{
    // These two keys stand in for a neighbour where a storm has none before or after it, so the
    // range checks need no special case for the first and last storm.
    m_farPastKey = FarPastMomentKey();
    m_farFutureKey = FarFutureMomentKey();
    // The handlers capture this and use the grids, which exist only from OnInitDialog on; they run
    // on clicks, after that. A selected row goes before the active one. The column argument is a
    // filler that EditStormBreakpoints ignores.
    OnClicked(IDC_EDIT_STORM, [this] { EditStormBreakpoints(1, m_storms->GetSelBlockRow() > 0 ? m_storms->GetSelBlockRow() : m_storms->GetActiveRow()); });
    OnClicked(IDC_INSERT_STORM, [this] { OnInsertStormAbove(); });
    OnClicked(IDC_APPEND_STORM, [this] { OnAppendStormBelow(); });
    OnClicked(IDC_DELETE_STORM, [this] { OnDeleteStorm(); });
    OnClicked(IDC_SMOOTH, [this] { OnSmoothAbnormalIntensity(); });
    OnClicked(IDC_SAVE_AS, [this] { OnSaveAs(); });
    OnClicked(IDC_INSERT_POINT, [this] { OnInsertPointAbove(); });
    OnClicked(IDC_DELETE_POINTS, [this] { OnDeletePoints(); });
    OnClicked(IDC_CLEAR_ALL, [this] { OnClearAll(); });
    OnClicked(IDC_VERIFY, [this] { OnVerifyData(); });
    OnClicked(IDC_POINTS_SAVE, [this] { OnSavePoints(); });
    OnClicked(IDC_POINTS_CANCEL, [this] { OnPointsCancel(); });
    OnClicked(IDC_CONTINUE, [this] { OnContinue(); });
    OnClicked(IDC_NEW_CANCEL, [this] { OnNewStormCancel(); });
}

bool CBrkEdit::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_storms = CreateGridControl(*this, IDC_STORMS, StormDesign(), Cell(1, 0, 1, 5));
    m_storms->setMinimumSize(900, 300);
    m_points = CreateGridControl(*this, IDC_POINTS, PointDesign(), Cell(9, 0, 1, 5));
    m_points->setMinimumSize(400, 300);
    m_newStorm = CreateGridControl(*this, IDC_NEW_STORM, NewStormDesign(), Cell(10, 0, 1, 5));
    m_storms->onDblClick = [this](int col, int row) { EditStormBreakpoints(col, row); };
    m_storms->onClick = [this](int, int) { ShowStormCount(); };
    // A plain click drops back to the totals and the neutral button text that a block selection
    // had replaced.
    m_points->onClick = [this](int, int) {
        SetDlgItemText(IDC_COUNTS, StrFormat("Total\nPoints:%d", m_points->GetDataRowCnt()));
        SetDlgItemText(IDC_DELETE_POINTS, "Delete");
        UpdatePointsSummary();
    };
    // A column value of -1 at both ends means that whole rows are selected. The button text
    // follows the same test as OnDeletePoints, so it names what the click will do: rows 3 to 5
    // give "Selected Points:3" and "Delete Points".
    m_points->onBlockSelected = [this](int c1, int r1, int c2, int r2) {
        if (c1 == -1 && c2 == -1) {
            SetDlgItemText(IDC_COUNTS, StrFormat("Selected\nPoints:%d", r2 - r1 + 1));
            SetDlgItemText(IDC_DELETE_POINTS, "Delete Points");
        } else {
            SetDlgItemText(IDC_COUNTS, StrFormat("Selected\nCols:%d", c2 - c1 + 1));
            SetDlgItemText(IDC_DELETE_POINTS, "Clear Cols");
        }
    };

    SetWindowText("Edit/Create BreakPoint Datafile:  " + nivor::PathName(m_strPath));
    m_strFolder = nivor::PathFolder(m_strPath);
    m_nStormCount = 0;
    ShowGroup(Group::Storms);
    ReadBrkFile();
    // With no storm read, whether the file is new, empty or unreadable from its first storm, the
    // user starts in the new-storm view instead of facing an empty list.
    if (m_nStormsRead == 0) {
        OnInsertStormAbove();
    } else {
        ShowStormCount();
        SetDlgItemText(IDC_HINT, kStormHint);
    }
    // Taken last, after the rows have been filled in, so that loading does not count as an edit.
    // Save compares against this number.
    m_cleanGeneration = m_storms->Core().generation();
    return true;
}

// Switches the visible view and records it in m_group. It changes no grid contents, so callers
// fill in hints, counts and cells themselves.
void CBrkEdit::ShowGroup(Group g)
{
    m_group = g;
    struct Part {
        Group group;
        const int* ids;
        std::size_t count;
        CSpreadSheet3* grid;
    };
    const Part parts[] = {{Group::Storms, kStormControls, std::size(kStormControls), m_storms},
                          {Group::Points, kPointControls, std::size(kPointControls), m_points},
                          {Group::NewStorm, kNewStormControls, std::size(kNewStormControls), m_newStorm}};
    // The group leaving goes before the one coming is shown: never both at
    // once, which would stretch the window to hold the two.
    for (bool showing : {false, true})
        for (const Part& p : parts) {
            // The first pass handles only the groups other than g and hides them; the second
            // handles only g and shows it.
            if ((p.group == g) != showing)
                continue;
            for (std::size_t k = 0; k < p.count; ++k)
                if (CWnd* w = GetDlgItem(p.ids[k]))
                    w->ShowWindow(showing ? SW_SHOW : SW_HIDE);
            if (p.grid)
                p.grid->setVisible(showing);
        }
    // Each group takes the room it needs, not the largest one shown before.
    FitToShownControls();
}

// Counts rows that hold data, not the rows the grid has room for, and gives 0 before OnInitDialog
// has made the grid.
int CBrkEdit::StormRows() const { return m_storms ? m_storms->GetDataRowCnt() : 0; }

void CBrkEdit::ShowStormCount() { SetDlgItemText(IDC_COUNTS, StrFormat("Total\nStorms:%d", StormRows())); }

// Reads a moment key, a Julian day number plus 0.0001 for each minute, so that storms can be
// compared as plain numbers. A cell that holds no number gives 0, which OnInsertStormAbove treats
// as "no usable key".
double CBrkEdit::RowKey(int row, int col) const
{
    double key = 0;
    if (ParseDouble(m_storms->Core().value(col, row), key) != NumberStatus::Ok)
        return 0;
    return key;
}

void CBrkEdit::WriteStormRow(int row, const BrkPointStorms& storm)
{
    const std::vector<std::string> texts = StormRowTexts(storm);
    GridCore& g = m_storms->Core();
    // The grid is widened to the longest storm met so far and never narrowed here. A storm of 20
    // points needs columns up to 2*20+6 = 46.
    if (g.maxCols() < static_cast<int>(texts.size()))
        m_storms->SetMaxCols(static_cast<int>(texts.size()));
    if (g.maxRows() < row)
        m_storms->SetMaxRows(row);
    // The row is emptied before it is filled, so that no points of a longer earlier storm stay
    // behind: going from 8 points to 5 would otherwise leave columns 17 to 22 in place.
    g.clear({-1, row, -1, row});
    g.setRowValues(row, texts);
}

// Loads the file into the storm grid and returns the number of storms read, 0 when the file cannot
// be opened. The storms are also kept in m_stormsAsRead, which the smoothing uses as its input.
int CBrkEdit::ReadBrkFile()
{
    std::vector<BrkPointStorms> storms;
    std::string bytes;
    m_stormsAsRead.clear();
    m_unreadTail.clear();
    if (!nivor::ReadFileBytes(m_strPath, bytes).ok)
        return m_nStormsRead = 0;
    const BrkReadResult r = ReadBrkText(bytes, nivor::PathName(m_strPath), storms);
    // Everything from the first unreadable place on is kept as raw bytes, and Save hands it on to
    // be written back. The clamp matters because substr throws when its start lies past the end of
    // the string.
    if (!r.ok)
        m_unreadTail = bytes.substr(std::min(r.unreadFrom, bytes.size()));
    m_storms->SetReDraw(false);
    for (const BrkPointStorms& s : storms) {
        ++m_nStormCount;
        WriteStormRow(m_nStormCount, s);
        m_stormsAsRead.push_back(s);
    }
    // Drawing is switched on again before the message appears, so the storms that were read are
    // visible behind it.
    m_storms->SetReDraw(true);
    if (!r.ok)
        NivorMessageBox(this,
                        r.message + StrFormat("\n\nThe storms from line %d on are not shown. Saving keeps them, as "
                                              "they are, at the end of %s.",
                                              r.unreadLine, nivor::PathName(m_strPath).c_str()),
                        kCaption, MB_OK);
    m_nStormsRead = static_cast<int>(m_stormsAsRead.size());
    return m_nStormsRead;
}

// Recomputes the read-only fields from the point grid; each handler that changes points calls it.
void CBrkEdit::UpdatePointsSummary()
{
    const GridCore& g = m_points->Core();
    const int n = g.dataRowCount();
    SetDlgItemText(IDC_POINT_COUNT, StrFormat("%d", n));
    if (n < 1) {
        SetDlgItemText(IDC_DURATION, "0");
        SetDlgItemText(IDC_TOTAL_RAIN, StrFormat("%f", 0.0));
        return;
    }
    // Depths are running totals, so the last row alone gives the storm's rain, and the duration is
    // the last time minus the first: points at 30 and 150 minutes give 120.
    const int first = BrkMinutes(StrToFloatNoCheck(g.value(1, 1)));
    const int last = BrkMinutes(StrToFloatNoCheck(g.value(1, n)));
    SetDlgItemText(IDC_DURATION, StrFormat("%d", last - first));
    SetDlgItemText(IDC_TOTAL_RAIN, StrFormat("%f", static_cast<double>(StrToFloatNoCheck(g.value(2, n)))));
}

void CBrkEdit::EditStormBreakpoints(int, int row)
{
    if (row < 1 || row > StormRows())
        return;
    const GridCore& s = m_storms->Core();
    int count = 0;
    // Checked before the view changes, so a bad count leaves the user in the storm list. The count
    // also bounds the loop below and the columns it reads.
    if (ParseIntInRange(s.value(2, row), count, 0, kBrkMaxGridPoints) != NumberStatus::Ok) {
        NivorMessageBox(this,
                        StrFormat("Storm %d holds \"%s\" breakpoints; a storm holds 0 to %d.", row,
                                  s.value(2, row).c_str(), kBrkMaxGridPoints),
                        kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    ShowGroup(Group::Points);
    m_nCurrentRow = row;
    m_strDateValue = s.value(1, row);
    SetDlgItemText(IDC_DATE, DisplayedDate(m_strDateValue));
    GridCore& p = m_points->Core();
    p.clearAll();
    // At least one row is kept, so a storm with a count of 0 still offers a row to type in.
    m_points->SetMaxRows(std::max(count, 1));
    for (int j = 1; j <= count; ++j) {
        p.setValue(1, j, FloatToStr(StrToFloatNoCheck(s.value(2 * j + 6, row))));
        p.setValue(2, j, FloatToStr(StrToFloatNoCheck(s.value(2 * j + 5, row))));
    }
    UpdatePointsSummary();
    SetDlgItemText(IDC_COUNTS, StrFormat("Total\nPoints:%d", count));
    SetDlgItemText(IDC_HINT, kPointHint);
    // The edited storm must fit between its neighbours: after the end key of the row above and
    // before the start key of the row below. ValidateStorms passes both limits to the point
    // checks.
    m_lowerKey = row == 1 ? m_farPastKey : RowKey(row - 1, 6);
    m_upperKey = row >= StormRows() ? m_farFutureKey : RowKey(row + 1, 5);
    // Tells OnSavePoints to overwrite row m_nCurrentRow rather than insert a new one there.
    m_nEditingExisting = 1;
}

// Runs the checks on the point grid and returns whether they passed. The grid is rewritten with
// the checked points in either case, so after a refusal the user goes on from the tidied list.
bool CBrkEdit::ValidateStorms()
{
    GridCore& g = m_points->Core();
    std::vector<StormPoint> points;
    const int n = g.dataRowCount();
    for (int r = 1; r <= n; ++r)
        points.push_back({StrToFloatNoCheck(g.value(1, r)), StrToFloatNoCheck(g.value(2, r))});
    int day = 0, month = 0, year = 0;
    (void)ParseStormDateValue(m_strDateValue, day, month, year);
    const StormPointCheck r = CheckStormPoints(points, day, month, year, m_lowerKey, m_upperKey);
    // The grid shows the points as the checks left them: sorted, flat points gone.
    const int rows = g.maxRows();
    // The row counts are taken before this clears the grid. The grid then shrinks by the number of
    // points dropped: 10 rows with 6 points, one of them removed, leave 9 rows.
    g.clearAll();
    m_points->SetMaxRows(std::max<int>(rows - (n - static_cast<int>(r.points.size())), 1));
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        g.setValue(1, static_cast<int>(i) + 1, FloatToStr(r.points[i].time));
        g.setValue(2, static_cast<int>(i) + 1, FloatToStr(r.points[i].depth));
    }
    UpdatePointsSummary();
    if (!r.ok)
        NivorMessageBox(this, r.message, kCaption, MB_OK);
    return r.ok;
}

void CBrkEdit::OnSavePoints()
{
    // A refusal keeps the point view open, with the storm grid untouched.
    if (!ValidateStorms())
        return;
    ShowGroup(Group::Storms);
    const GridCore& g = m_points->Core();
    if (m_nEditingExisting == 0) {
        // A new storm first gets one more grid row, so that the storms pushed down have room. For
        // an appended storm m_nCurrentRow is one past the last, so nothing needs to move.
        m_storms->SetMaxRows(std::max(m_storms->GetMaxRows(), StormRows()) + 1);
        m_storms->Core().insertRows(m_nCurrentRow, 1);
    }
    int day = 0, month = 0, year = 0;
    (void)ParseStormDateValue(m_strDateValue, day, month, year);
    std::vector<float> pairs;
    for (int r = 1; r <= g.dataRowCount(); ++r) {
        pairs.push_back(StrToFloatNoCheck(g.value(2, r)));
        pairs.push_back(StrToFloatNoCheck(g.value(1, r)));
    }
    if (pairs.size() < 2)
        return; // the checks let no storm of fewer than two points through
    // Count, total and flag are worked out before the call below, because that call moves pairs
    // away and the order in which arguments are evaluated is not fixed. The last pair is depth,
    // then time, so the total is the second value from the end.
    const int count = static_cast<int>(pairs.size() / 2);
    const float total = pairs[pairs.size() - 2];
    // The flag marks a storm whose last time lies beyond one day of 1440 minutes: 1440 gives 0,
    // 1441 gives 1.
    const int flag = BrkMinutes(pairs[pairs.size() - 1]) > 1440 ? 1 : 0; // as the file gets it
    WriteStormRow(m_nCurrentRow,
                  BrkPointStorms(year, DayOfYear(day, month, year), count, flag, total, std::move(pairs)));
    ShowStormCount();
    SetDlgItemText(IDC_HINT, kStormHint);
}

// Nothing has to be undone: the storm grid changes only in OnSavePoints, so leaving the view drops
// the point edits, and a storm not yet saved has no row.
void CBrkEdit::OnPointsCancel()
{
    ShowGroup(Group::Storms);
    ShowStormCount();
    SetDlgItemText(IDC_HINT, kStormHint);
}

// Removes whole rows or empties whole columns, depending on the selection; four zeros mean that
// nothing is selected. The summary is refreshed at the end because either one can change the last
// point.
void CBrkEdit::OnDeletePoints()
{
    const int c1 = m_points->GetSelBlockCol(), c2 = m_points->GetSelBlockCol2();
    const int r1 = m_points->GetSelBlockRow(), r2 = m_points->GetSelBlockRow2();
    if (c1 == 0 && c2 == 0 && r1 == 0 && r2 == 0) {
        NivorMessageBox(this, "You must first select which days or columns to delete", kCaption, MB_OK);
        return;
    }
    GridCore& g = m_points->Core();
    if (c1 == -1 && c2 == -1 && r1 >= 1) {
        if (AskBeforeDestroying(this, "Ok to delete break points?", kCaption, MB_YESNO, IDYES, "Delete Points") != IDYES)
            return;
        g.deleteRows(r1, r2);
        // The grid gives up as many rows as were deleted but keeps at least one. The selection is
        // then dropped, since it would point at rows that have moved or gone.
        m_points->SetMaxRows(std::max(1, m_points->GetMaxRows() - (r2 - r1 + 1)));
        m_points->SetAction(CSpreadSheet3::ActionDeselect);
    } else if (c1 > 1 && c2 > 1) {
        if (AskBeforeDestroying(this, "Ok to clear column data?", kCaption, MB_YESNO, IDYES, "Clear Columns") != IDYES)
            return;
        g.clear({c1, -1, c2, -1});
    }
    UpdatePointsSummary();
}

void CBrkEdit::OnClearAll()
{
    if (AskBeforeDestroying(this, "Ok to Clear All your data", kCaption, MB_YESNO, IDYES, "Clear All") != IDYES)
        return;
    m_points->Core().clearAll();
    UpdatePointsSummary();
}

// Inserts as many empty rows as are selected, above the first of them, or one above the active row
// when there is no selection.
void CBrkEdit::OnInsertPointAbove()
{
    int r1 = m_points->GetSelBlockRow(), r2 = m_points->GetSelBlockRow2();
    if (r1 < 1) {
        r1 = r2 = m_points->GetActiveRow();
        if (r1 < 1)
            return;
    }
    // The limit applies to the grid's rows, empty ones included. With three rows selected and room
    // for one, one row is inserted; with no room, nothing happens.
    const int room = kBrkMaxGridPoints - m_points->GetMaxRows();
    const int n = std::min(r2 - r1 + 1, room);
    if (n <= 0)
        return;
    m_points->SetMaxRows(m_points->GetMaxRows() + n);
    m_points->Core().insertRows(r1, n);
    UpdatePointsSummary();
}

void CBrkEdit::OnDeleteStorm()
{
    // A selected block counts by its first row; one storm is deleted per click.
    const int row = m_storms->GetSelBlockRow() > 0 ? m_storms->GetSelBlockRow() : m_storms->GetActiveRow();
    if (row < 1 || row > StormRows())
        return;
    if (AskBeforeDestroying(this, "Ok to delete Storm events?", kCaption, MB_YESNO, IDYES, "Delete Storm") != IDYES)
        return;
    m_storms->Core().deleteRows(row, row);
    m_storms->SetMaxRows(std::max(1, m_storms->GetMaxRows() - 1));
    m_storms->SetAction(CSpreadSheet3::ActionDeselect);
    ShowStormCount();
}

// Prepares the new-storm view for a storm in front of row r: it sets the target row, the two
// limiting keys and what cell 1 asks for. Between two storms of the same day that is a start
// minute, otherwise a date. No storm row is added until OnSavePoints.
void CBrkEdit::OnInsertStormAbove()
{
    int r = m_storms->GetSelBlockRow() > 0 ? m_storms->GetSelBlockRow() : m_storms->GetActiveRow();
    const int rows = StormRows();
    if (rows == 0)
        r = 1;
    if (r < 1) {
        NivorMessageBox(this, "Must Use APPEND STORM to add first storm row", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    m_nCurrentRow = r;
    GridCore& n = m_newStorm->Core();
    n.clearAll();
    n.setHeader(1, "Enter Storm Date");
    m_startMinuteAsked = false;
    // Sets the allowed range and the preset of the entry cell together, all given as Julian days.
    auto dateCell = [&](int fromJd, int toJd, int presetJd) {
        n.setFormat({1, 1, 1, 1}, CellFormat::Date(DateValueOfJulianDay(fromJd), DateValueOfJulianDay(toJd),
                                                    DateForm::DayMonthYear));
        n.setValue(1, 1, DateValueOfJulianDay(presetJd));
    };
    const int jd1900 = JulianDayNumber(1, 1, 1900);
    if (r > 1) {
        if (r > rows) {
            NivorMessageBox(this, "Only insert storms before other storms\n or at the beginning of the list",
                            kCaption, MB_OK);
            return;
        }
        m_upperKey = RowKey(r, 5);
        if (!(m_upperKey > 0)) {
            NivorMessageBox(this, "Only insert storms before other storms\n or at the beginning of the list",
                            kCaption, MB_OK);
            return;
        }
        const GridCore& s = m_storms->Core();
        const double prevStart = RowKey(r - 1, 5);
        int c = 0;
        (void)ParseIntInRange(s.value(2, r - 1), c, 0, kBrkMaxGridPoints);
        const float lastTime = StrToFloatNoCheck(s.value(2 * c + 6, r - 1));
        // The earliest moment left is one minute after the previous storm's last point, counted
        // from that storm's starting day. A last time of 90 on day 2450000 gives 2450000.0091.
        m_lowerKey = std::floor(prevStart) + (BrkMinutes(lastTime) + 1) * 0.0001;
        const int prevDay = JulianDayOfValue(s.value(1, r - 1)), rowDay = JulianDayOfValue(s.value(1, r));
        if (prevDay == rowDay) {
            int d = 0, m = 0, y = 0;
            JulianDayToDate(rowDay, &d, &m, &y);
            n.setHeader(1, StrFormat("Start Time\n %02d/%02d/%04d (min)", d, m, y));
            // The free minutes lie strictly between the two storms: a previous last time of 90 and
            // a next start at minute 300 offer 91 to 299. When no gap is left, max keeps the range
            // from turning upside down.
            const int from = BrkMinutes(lastTime) + 1, to = MomentKeyMinute(m_upperKey) - 1;
            n.setFormat({1, 1, 1, 1}, CellFormat::Integer(from, std::max(from, to)));
            n.setValue(1, 1, StrFormat("%d", from));
            m_startMinuteAsked = true;
        } else {
            // The storm's day may run from the previous storm's day to the day before the next
            // storm, which is also the preset.
            dateCell(prevDay, rowDay - 1, rowDay - 1);
        }
    } else if (rows > 0) {
        m_upperKey = RowKey(1, 5);
        m_lowerKey = m_farPastKey;
        // In front of the first storm the range is open downwards to 1900 and ends the day before
        // that storm.
        dateCell(jd1900, JulianDayOfValue(m_storms->Core().value(1, 1)) - 1, jd1900);
    } else {
        m_upperKey = m_farFutureKey;
        m_lowerKey = m_farPastKey;
        n.setHeader(1, "Enter 1st Storm Date");
        dateCell(jd1900, JulianDayNumber(31, 12, 2199), jd1900);
    }
    if (m_upperKey > 0) {
        n.setValue(1, 2, "Enter Starting Number of Breakpoints");
        n.setValue(1, 3, "10");
        ShowGroup(Group::NewStorm);
        SetDlgItemText(IDC_HINT, rows == 0 ? kFirstStormHint : kNewStormHint);
    }
}

// Prepares the new-storm view for a storm after the last one. There is no later neighbour, so the
// upper key is the far-future one, and cell 1 always asks for a date.
void CBrkEdit::OnAppendStormBelow()
{
    const int rows = StormRows();
    m_nCurrentRow = rows + 1;
    m_upperKey = m_farFutureKey;
    GridCore& n = m_newStorm->Core();
    n.clearAll();
    n.setHeader(1, "Enter Last Storm Date");
    m_startMinuteAsked = false;
    int fromJd = JulianDayNumber(1, 1, 1900);
    m_lowerKey = m_farPastKey;
    if (rows > 0) {
        const GridCore& s = m_storms->Core();
        int c = 0;
        (void)ParseIntInRange(s.value(2, rows), c, 0, kBrkMaxGridPoints);
        const float lastTime = StrToFloatNoCheck(s.value(2 * c + 6, rows));
        // Works like the lower key for an insertion, but starts from the last storm's end key. Its
        // whole part then becomes the first day offered, and the preset is the day after.
        m_lowerKey = std::floor(RowKey(rows, 6)) + (BrkMinutes(lastTime) + 1) * 0.0001;
        fromJd = static_cast<int>(std::floor(m_lowerKey));
    }
    const int toJd = static_cast<int>(std::floor(m_upperKey)) - 1;
    n.setFormat({1, 1, 1, 1}, CellFormat::Date(DateValueOfJulianDay(fromJd), DateValueOfJulianDay(toJd),
                                                DateForm::DayMonthYear));
    n.setValue(1, 1, DateValueOfJulianDay(rows > 0 ? fromJd + 1 : fromJd));
    n.setValue(1, 2, "Enter Starting Number of Breakpoints");
    n.setValue(1, 3, "10");
    ShowGroup(Group::NewStorm);
    SetDlgItemText(IDC_HINT, rows == 0 ? kFirstStormHint : kNewStormHint);
}

void CBrkEdit::OnContinue()
{
    const std::string value = m_newStorm->Core().value(1, 1);
    int minute = 0;
    // When a start minute was asked for, the cell holds no date, so the day is taken from the
    // whole part of the next storm's start key. Larger numbers fall through and are read as a
    // date.
    if (m_startMinuteAsked && ParseInt(value, minute) == NumberStatus::Ok && minute <= 1440)
        m_strDateValue = DateValueOfJulianDay(static_cast<int>(std::floor(m_upperKey)));
    else
        m_strDateValue = value;
    int d = 0, m = 0, y = 0;
    // Tested before the view changes, so that a missing or unreadable date leaves the entry open
    // for correction.
    if (!ParseStormDateValue(m_strDateValue, d, m, y)) {
        NivorMessageBox(this, "Please enter the storm's date", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    ShowGroup(Group::Points);
    SetDlgItemText(IDC_DATE, DisplayedDate(m_strDateValue));
    m_points->Core().clearAll();
    m_points->SetMaxRows(10);
    UpdatePointsSummary();
    SetDlgItemText(IDC_COUNTS, StrFormat("Total\nPoints:%d", m_points->GetDataRowCnt()));
    SetDlgItemText(IDC_HINT, kPointHint);
    // Tells OnSavePoints to insert a row at m_nCurrentRow instead of overwriting the storm now
    // there.
    m_nEditingExisting = 0;
}

// The row number and keys already set can stay as they are, because each way into the point view
// sets them again.
void CBrkEdit::OnNewStormCancel()
{
    ShowGroup(Group::Storms);
    ShowStormCount();
    SetDlgItemText(IDC_HINT, kStormHint);
}

// Drops the last four characters as the extension, so "Farm.BRK" becomes "Farm_Norm.BRK"; a name
// of four characters or fewer is kept whole. The result goes into the folder of the file the
// dialog was opened with.
std::string CBrkEdit::NormalizedPath() const
{
    const std::string name = nivor::PathName(m_strPath);
    const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
    return nivor::JoinPath(m_strFolder, stem + "_Norm.BRK");
}

void CBrkEdit::OnSmoothAbnormalIntensity()
{
    CGetIntensityBounds bounds(this);
    if (bounds.DoModal() != IDOK)
        return;
    const std::string out = NormalizedPath();
    std::string existing;
    // Being able to read the target is the test for its existence; the user is asked before it is
    // replaced.
    if (nivor::ReadFileBytes(out, existing).ok &&
        AskBeforeDestroying(this,
                            "A normalized breakpoint file for this scenario already exists.\n Do you wish to continue?",
                            kCaption, MB_OKCANCEL | MB_ICONWARNING, IDOK, "Overwrite") != IDOK)
        return;
    BrkPointNormalize normalizer(bounds.GetMinIntensity(), bounds.GetMaxIntensity());
    // The input is the list ReadBrkFile stored, not the rows of the grid. The result goes to a
    // separate file, so neither the grid nor the open file changes.
    if (normalizer.NormalizeBrkFile(out, m_stormsAsRead))
        NivorMessageBox(this, "Normalized the breakpoint File.", kCaption, MB_OK | MB_ICONINFORMATION);
    else
        NivorMessageBox(this, normalizer.FailureText(), kCaption, MB_OK | MB_ICONWARNING);
}

void CBrkEdit::OnSaveAs()
{
    FileRequest request;
    request.save = true;
    request.title = "Save As";
    request.filter = "NIVOR2 Breakpoint Rainfall Files (*.BRK)|*.BRK||";
    request.defaultExt = "BRK";
    request.initialDir = m_strFolder;
    request.initialName = m_strPath.substr(0, 260);
    request.overwritePrompt = true;
    request.owner = this;
    const std::string chosen = ChooseSaveFile(request);
    if (!chosen.empty())
        m_strPath = chosen;
    Save(!chosen.empty());
}

void CBrkEdit::OnOK() { Save(false); }

// Writes the storm grid to m_strPath and closes the dialog on success. A row that cannot be turned
// into a storm, or a failed write, shows a message and keeps the dialog open with the edits.
void CBrkEdit::Save(bool toNewName)
{
    nivor::UnreadRecords allKept; // what could not be read is kept, never dropped
    allKept.file = nivor::PathName(m_strPath);
    // A file that does not exist yet is written as ever.
    const bool edited = m_storms->Core().generation() != m_cleanGeneration || !nivor::PathExists(m_strPath);
    // The question is skipped for a newly chosen name. When the answer is to leave the file, the
    // dialog closes with IDOK and nothing is written.
    if (!toNewName && AskBeforeSideFileSave(this, allKept, edited) == SaveStep::LeaveFile) {
        EndDialog(IDOK);
        return;
    }
    const GridCore& g = m_storms->Core();
    std::vector<BrkPointStorms> storms;
    // All rows are converted before the file is touched, so one bad row stops the save with the
    // old file still whole.
    for (int r = 1; r <= StormRows(); ++r) {
        BrkPointStorms s;
        std::string message;
        if (!StormFromRow([&](int col) { return g.value(col, r); }, r, s, message)) {
            NivorMessageBox(this, message, kCaption, MB_OK | MB_ICONERROR);
            return;
        }
        storms.push_back(std::move(s));
    }
    // The text now on disk goes into building the new one, with a null pointer when there is none,
    // together with the unread tail kept by ReadBrkFile.
    std::string previous;
    const bool hasPrevious = nivor::ReadFileBytes(m_strPath, previous).ok;
    const nivor::FileResult w =
        nivor::WriteFileAtomic(m_strPath,
                               BuildEditedBrkText(hasPrevious ? &previous : nullptr, storms, m_unreadTail));
    if (!w.ok) {
        NivorMessageBox(this,
                        "Unable to save " + m_strPath + "\n" + w.error +
                            "\nThe file has not been changed; your edits are still here.",
                        kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
