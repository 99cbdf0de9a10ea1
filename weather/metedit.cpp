#include "weather/metedit.h"

#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/screenfit.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"
#include "platform/unreadprompt.h"
#include "resources/nivorresources.h"
#include "runs/plotfiledisplay.h"
#include "runs/plotrequest.h"
#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "shared/strformat.h"
#include "weather/editorgrids.h"
#include "weather/metfile.h"
#include "weather/metgridcheck.h"
#include "weather/metgridrows.h"
#include "weather/metgridview.h"
#include "weather/metrecordsview.h"

#include <QLayout>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

using nivor::StrFormat;

namespace {

const char* kCaption = "NIVOR2";
const char* kInstructions = "Click on data cell and enter a new value\nClick on row number or column title to "
                            "select\nDouble click on columns title to Plot data";

enum : int { ID_STAT_MIN = 32898, ID_STAT_MAX = 32899, ID_STAT_AVERAGE = 32900, ID_STAT_STDDEV = 32901 };
constexpr int kStatisticsMenu = 210;
// A grid for a file that does not exist yet: a year of days, a month of hours.
constexpr int kNewDailyRows = 366;
constexpr int kNewHourlyRows = 24 * 31;

const MetEditorLayout kDailyLayout{CMetEdit::IDD,         MetKind::Daily,          "Edit/Verify Meteorology Datafile",
                                   CMetEdit::IDC_GRID,    CMetEdit::IDC_INSERT_DAY, CMetEdit::IDC_DELETE,
                                   CMetEdit::IDC_VERIFY,  CMetEdit::IDC_SAVE_AS,    CMetEdit::IDC_COUNT,
                                   "NIVOR98 Daily Meteorology Files (*.MET)|*.MET||", "MET", 2};
const MetEditorLayout kHourlyLayout{CHrlyMetEdit::IDD,        MetKind::Hourly,           "Hourly Meteorology Data",
                                    CHrlyMetEdit::IDC_GRID,   CHrlyMetEdit::IDC_INSERT_DAY, CHrlyMetEdit::IDC_DELETE,
                                    CHrlyMetEdit::IDC_VERIFY, CHrlyMetEdit::IDC_SAVE_AS, CHrlyMetEdit::IDC_COUNT,
                                    "NIVOR98 Hourly Meteorology Files (*.HMT)|*.HMT||", "HMT", 3};

DialogTemplate EditorTemplate(const MetEditorLayout& l)
{
    return {l.caption,
            {
                {CWeatherEditor::IDC_INSTRUCTIONS, Ctl::Static, kInstructions, Sty::MultiLine, Cell(0, 0, 1, 6)},
                {l.countId, Ctl::Static, "", Sty::MultiLine, Cell(2, 0)},
                {l.insertId, Ctl::Button, "Insert Day", 0, Cell(2, 1)},
                {l.deleteId, Ctl::Button, "Delete", 0, Cell(2, 2)},
                {l.verifyId, Ctl::Button, "Verify Data", 0, Cell(2, 3)},
                {l.saveAsId, Ctl::Button, "Save As", 0, Cell(2, 4)},
                {IDOK, Ctl::Button, "Save", Sty::DefPush},
                {IDCANCEL, Ctl::Button, "Cancel"},
            }};
}

// The grid is the part that scrolls: as tall as the screen leaves room
// for, up to kTallestGrid, with the row of Insert Day, Delete, Verify Data,
// Save As and the count of days below it in sight (on a 1024x600 screen a
// grid of its full height pushed them below the fold).
constexpr int kTallestGrid = 460;
constexpr int kLeastGrid = 200;

void FitGridToScreen(CDialog& dlg, QWidget& grid)
{
    QLayout* layout = dlg.layout();
    const int room = ScreenRoom(&dlg).height();
    if (!layout || room <= 0)
        return;
    grid.setMinimumHeight(kTallestGrid);
    layout->activate();
    const int rest = layout->totalMinimumSize().height() - kTallestGrid;
    grid.setMinimumHeight(std::clamp(room - rest, kLeastGrid, kTallestGrid));
}

// The backup serves Cancel alone. One that stays does no harm: it is a
// copy of what was opened, named for it, and the next open replaces it.
void DropBackup(const std::string& backup)
{
    (void)nivor::DeleteOneFile(backup);
}

} // namespace

CWeatherEditor::CWeatherEditor(const MetEditorLayout& layout, std::string path, QWidget* parent)
    : CDialog(layout.idd, EditorTemplate(layout), parent), m_layout(layout), m_strPath(std::move(path))
{
    OnClicked(layout.insertId, [this] { OnInsertDay(); });
    OnClicked(layout.deleteId, [this] { OnDelete(); });
    OnClicked(layout.verifyId, [this] { OnVerifyData(); });
    OnClicked(layout.saveAsId, [this] { OnSaveAs(); });
}

CMetEdit::CMetEdit(std::string path, QWidget* parent) : CWeatherEditor(kDailyLayout, std::move(path), parent) {}

// An hourly file read from nowhere is still an hourly file.
CHrlyMetEdit::CHrlyMetEdit(std::string path, QWidget* parent)
    : CWeatherEditor(kHourlyLayout, std::move(path), parent)
{
    m_nKindFlag = 1;
}

bool CWeatherEditor::OnInitDialog()
{
    if (m_layout.kind == MetKind::Daily)
        m_nKindFlag = 0;
    CDialog::OnInitDialog();
    const bool daily = m_layout.kind == MetKind::Daily;
    m_gridData = CreateGridControl(*this, m_layout.gridId,
                                   daily ? DailyMetGridDesign(kNewDailyRows) : HourlyMetGridDesign(kNewHourlyRows),
                                   Cell(1, 0, 1, 6));
    m_gridData->setMinimumSize(980, kTallestGrid);
    WrapGridHeaders(*m_gridData, 4);
    m_gridData->onBlockSelected = [this](int c1, int r1, int c2, int r2) { OnBlockSelected(c1, r1, c2, r2); };
    m_gridData->onClick = [this](int col, int row) { OnGridClick(col, row); };
    m_gridData->onRightClick = [this](int type, int col, int row, int x, int y) {
        ShowColumnStatistics(type, col, row, x, y);
    };
    m_gridData->onDblClick = [this](int col, int row) { PlotColumn(col, row); };

    const int read = LoadMetFile();
    if (read < 0) {
        // Refused: nothing to edit, and the file on disk was never touched.
        m_refused = true;
        if (m_backupMade)
            DropBackup(m_openedPath + ".backup");
        EndDialog(IDCANCEL);
        return false;
    }
    m_nRowCount = read;
    m_nDayCount = m_nRowCount / 24;
    ShowTotal();
    SetWindowText(std::string("Edit/Verify Meteorology Datafile:") + "  " + nivor::PathName(m_strPath));
    m_strFolder = nivor::PathFolder(m_strPath);
    SetDlgItemText(IDC_INSTRUCTIONS, kInstructions);
    ReserveCheckProgressRoom(*this, IDC_INSTRUCTIONS);
    FitGridToScreen(*this, *m_gridData);
    // From here on the grid holds what the file holds.
    m_cleanGeneration = m_gridData->Core().generation();
    return true;
}

int CWeatherEditor::LoadMetFile()
{
    const std::string& path = m_strPath;
    m_openedPath = path;
    m_openedExisting = nivor::PathExists(path);
    m_backupMade = false;
    nivor::FileResult backup{false, {}};
    // The backup serves Cancel only: a save replaces the file whole and
    // durably, so after a crash the file is as opened or as saved, and the
    // backup need not wait for the disk.
    if (m_openedExisting)
        m_backupMade = (backup = nivor::CopyOneFile(path, path + ".backup", true, nivor::TargetName::Existing,
                                                    nivor::FileSync::NoSync))
                           .ok;
    auto read = std::make_shared<MetFileData>();
    const MetReadResult r = ReadMetFile(path, m_layout.kind, *read);
    const MetFileData& data = *read;
    if (r.missing)
        return 0;
    if (!r.ok) {
        NivorMessageBox(this, r.error + "\n\nThe file cannot be edited; it has not been changed.", kCaption,
                        MB_OK | MB_ICONERROR);
        return -1;
    }
    if (!m_backupMade)
        NivorMessageBox(this,
                        "No backup copy of " + path + " could be made:\n" + backup.error +
                            "\nThe file can still be edited: Save writes it whole or not at all, and Cancel leaves "
                            "it as it is.",
                        kCaption, MB_OK | MB_ICONWARNING);
    if (!r.notice.empty())
        NivorMessageBox(this, r.notice, kCaption, MB_OK | MB_ICONINFORMATION);
    const std::string warning = Pre1900Warning(data);
    if (!warning.empty())
        NivorMessageBox(this, warning, kCaption, MB_OK | MB_ICONWARNING);

    const int records = data.RecordCount();
    // Records fill rows in file order; a file with gaps leaves empty rows at
    // the end, and a file whose dates run backwards still keeps every record.
    FormatGrid(m_layout.kind == MetKind::Daily ? std::max(data.DaySpan(), records) : records);
    m_gridData->SetReDraw(false);
    // Rows show the records as read; their texts are made when looked at.
    m_records = std::make_unique<MetRecordsView>(read);
    m_records->Show(m_gridData->Core());
    m_gridData->SetReDraw(true);
    const std::vector<std::string> mismatches = DateMismatchMessages(data);
    for (const std::string& m : mismatches)
        NivorMessageBox(this, m, kCaption, MB_OK | MB_ICONERROR);
    m_record1Pending = !mismatches.empty();

    int d, m, y;
    data.FirstDate(d, m, y);
    m_nFirstJulianDay = JulianDayNumber(d, m, y);
    m_nKindFlag = data.record1.flag == 1 ? 1 : 0;
    return records;
}

void CWeatherEditor::FormatGrid(int rows) { m_gridData->SetMaxRows(std::max(rows, 1)); }

int CWeatherEditor::RowsInUse() const
{
    return m_gridData ? std::max(m_nRowCount, m_gridData->GetDataRowCnt()) : 0;
}

void CWeatherEditor::ShowTotal()
{
    m_nDayCount = m_nRowCount / 24;
    const int total = m_layout.kind == MetKind::Daily ? m_nRowCount : m_nDayCount;
    SetDlgItemText(m_layout.countId, StrFormat("Total\nDays:%d", total));
}

void CWeatherEditor::OnGridClick(int col, int row)
{
    // A click on a row number or a column title selects: the selection's
    // label stays.
    if (col < 1 || row < 1)
        return;
    ShowTotal();
    SetDlgItemText(m_layout.deleteId, "Delete");
    SetDlgItemText(IDC_INSTRUCTIONS, kInstructions);
}

void CWeatherEditor::OnBlockSelected(int col1, int row1, int col2, int row2)
{
    if (col1 == -1 && col2 == -1) {
        SetDlgItemText(m_layout.countId, StrFormat("Selected\nDays:%d", row2 - row1 + 1));
        SetDlgItemText(m_layout.deleteId, "Delete Days");
    } else {
        SetDlgItemText(m_layout.countId, StrFormat("Selected\nCols:%d", col2 - col1 + 1));
        SetDlgItemText(m_layout.deleteId, "Clear Cols");
    }
}

void CWeatherEditor::RewriteDates()
{
    GridCore& g = m_gridData->Core();
    if (m_nFirstJulianDay <= 0) {
        // A new file: the days count from the date typed in row 1.
        m_nFirstJulianDay = MetDateCellJulianDay(g.value(1, 1));
        if (m_nFirstJulianDay <= 0)
            return;
    }
    const int perDay = m_layout.kind == MetKind::Daily ? 1 : 24;
    for (int r = 1; r <= m_nRowCount; ++r)
        g.setValue(1, r, MetDateCellFromJulianDay(m_nFirstJulianDay + (r - 1) / perDay));
}

void CWeatherEditor::OnInsertDay()
{
    const int r1 = m_gridData->GetSelBlockRow(), r2 = m_gridData->GetSelBlockRow2();
    if (r1 < 1 || r2 < r1)
        return;
    const int n = r2 - r1 + 1;
    m_nRowCount += n;
    // Room first: rows pushed past the grid's end would be lost.
    m_gridData->SetMaxRows(std::max(m_gridData->GetMaxRows() + n, m_nRowCount));
    m_gridData->Core().insertRows(r1, n);
    RewriteDates();
    ShowTotal();
}

void CWeatherEditor::OnDelete()
{
    const int c1 = m_gridData->GetSelBlockCol(), c2 = m_gridData->GetSelBlockCol2();
    const int r1 = m_gridData->GetSelBlockRow(), r2 = m_gridData->GetSelBlockRow2();
    if (c1 == 0 && c2 == 0 && r1 == 0 && r2 == 0) {
        NivorMessageBox(this, "You must first select which days or columns to delete", kCaption, MB_OK);
        return;
    }
    GridCore& g = m_gridData->Core();
    if (c1 == -1 && c2 == -1) {
        if (r1 < 1 || AskBeforeDestroying(this, "Ok to delete rows?", kCaption, MB_YESNO, IDYES, "Delete Rows") != IDYES)
            return;
        g.deleteRows(r1, r2);
        m_nRowCount = std::max(0, m_nRowCount - (r2 - r1 + 1));
        m_gridData->SetMaxRows(std::max({1, m_nRowCount, g.dataRowCount()}));
        m_gridData->SetAction(CSpreadSheet3::ActionDeselect);
        RewriteDates();
        ShowTotal();
        SetDlgItemText(m_layout.deleteId, "Delete");
    } else if (c1 > 1 && c2 > 1) {
        if (AskBeforeDestroying(this, "Ok to clear column data?", kCaption, MB_YESNO, IDYES, "Clear Columns") != IDYES)
            return;
        g.clear({c1, -1, c2, -1});
    }
}

bool CWeatherEditor::ValidateGrid()
{
    // The check only paints: a grid that held the file's data still does.
    const bool clean = m_gridData->Core().generation() == m_cleanGeneration;
    SpreadsheetCellPainter painter(*m_gridData);
    SpreadsheetCells cells(m_gridData->Core(), m_records.get());
    const MetCheckProgress progress = CheckProgressInto(*this, IDC_INSTRUCTIONS);
    const int rows = RowsInUse();
    const bool daily = m_layout.kind == MetKind::Daily;
    const MetGridCheckOptions options;
    const MetGridCheckResult r = daily ? CheckDailyGrid(cells, rows, painter, progress, options, &m_checkedRows)
                                       : CheckHourlyGrid(cells, rows, painter, progress, options, &m_checkedRows);
    if (rows <= 0)
        SetDlgItemText(IDC_INSTRUCTIONS, "Data Successfully Validated");
    m_verifiedGeneration = m_gridData->Core().generation();
    if (clean)
        m_cleanGeneration = m_verifiedGeneration;
    m_verifiedOk = r.ok;
    m_verifiedProblem = r.firstMessage;
    return r.ok;
}

void CWeatherEditor::OnVerifyData() { ValidateGrid(); }

bool CWeatherEditor::BuildFileText(std::vector<std::string>& pieces)
{
    const GridCore& g = m_gridData->Core();
    const int rows = RowsInUse();
    if (rows <= 0) {
        NivorMessageBox(this, "There are no data rows to save.\nNothing has been saved.", kCaption,
                        MB_OK | MB_ICONERROR);
        return false;
    }
    int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
    ParseMetDateCell(g.value(1, 1), d1, m1, y1);
    ParseMetDateCell(g.value(1, rows), d2, m2, y2);
    const MetRecord1 r1 = Record1FromDates(d1, m1, y1, d2, m2, y2, m_nKindFlag);

    // Comments come from the file now named, when there is one.
    std::string previous;
    const bool hasPrevious = ReadMetFileHead(m_strPath, previous).ok;
    const bool daily = m_layout.kind == MetKind::Daily;
    std::string out = nivor::JoinLines(MetHeaderLines(hasPrevious ? &previous : nullptr, m_layout.kind, r1),
                                       nivor::LineEnd::CRLF);
    std::string().swap(previous);
    // The rows as the last check read them for the file: Save checks what
    // changed since the user's check before it writes.
    if (g.generation() != m_verifiedGeneration ||
        (daily ? m_checkedRows.daily.size() : m_checkedRows.hourly.size()) != static_cast<std::size_t>(rows))
        ValidateGrid();
    if (m_checkedRows.undatedRow != 0) {
        NivorMessageBox(this, StrFormat("Row %d has no date.\nNothing has been saved.", m_checkedRows.undatedRow),
                        kCaption, MB_OK | MB_ICONERROR);
        m_gridData->SetTopRow(m_checkedRows.undatedRow);
        return false;
    }
    pieces = daily ? DailyMetLines(m_checkedRows.daily) : HourlyMetLines(m_checkedRows.hourly);
    pieces.insert(pieces.begin(), std::move(out));
    return true;
}

void CWeatherEditor::OnOK() { Save(false); }

void CWeatherEditor::Save(bool toNewName)
{
    // A file that does not exist yet is saved as ever (or told it has no rows).
    const bool edited = m_gridData->Core().generation() != m_cleanGeneration || m_record1Pending ||
                        !nivor::PathExists(m_strPath);
    nivor::UnreadRecords allRead; // the reader takes all of a file or none of it
    allRead.file = nivor::PathName(m_strPath);
    if (!toNewName && AskBeforeSideFileSave(this, allRead, edited) == SaveStep::LeaveFile) {
        // Nothing to write: the file stays byte for byte as it was opened.
        nivor::DeleteTempFiles(m_strFolder);
        if (FinishSaveOfOpenedFile())
            EndDialog(IDOK);
        return;
    }
    // What the user verified is not checked again unless changed since.
    const bool valid =
        m_gridData->Core().generation() == m_verifiedGeneration ? m_verifiedOk : ValidateGrid();
    // Asked before anything is written: No leaves the file as it is.
    if (!valid && AskBeforeDestroying(this,
                                      "The data for " + m_strPath +
                                          " has errors (marked in the grid); the first:\n" + m_verifiedProblem +
                                          "\n\nSave it with these errors?\nNo leaves the file as it is, so that you "
                                          "can correct the marked cells first.",
                                      kCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDYES,
                                      "Save With Errors") != IDYES)
        return;
    std::vector<std::string> pieces;
    if (!BuildFileText(pieces))
        return;
    const nivor::FileResult written = nivor::WriteFileAtomic(
        m_strPath, std::vector<std::string_view>(pieces.begin(), pieces.end()), nivor::FileSync::Durable);
    if (!written.ok) {
        NivorMessageBox(this,
                        "Unable to save " + m_strPath + "\n" + written.error +
                            "\nThe file has not been changed; your edits are still here.",
                        kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // The file now holds what the grid shows.
    m_cleanGeneration = m_gridData->Core().generation();
    m_checkedRows = MetGridRecords{};
    m_record1Pending = false;
    nivor::DeleteTempFiles(m_strFolder);
    // Saved under another name (a Save As): the editor stays open.
    if (FinishSaveOfOpenedFile())
        EndDialog(IDOK);
}

bool CWeatherEditor::FinishSaveOfOpenedFile()
{
    if (m_strPath != m_openedPath || !m_openedExisting)
        return false;
    // A backup left behind is only a copy of what was opened; Cancel is no longer offered.
    if (m_backupMade)
        DropBackup(m_openedPath + ".backup");
    m_backupMade = false;
    return true;
}

void CWeatherEditor::OnSaveAs()
{
    FileRequest request;
    request.save = true;
    request.title = "Save As";
    request.filter = m_layout.saveAsFilter;
    request.defaultExt = m_layout.saveAsExt;
    request.initialDir = m_strFolder;
    request.initialName = m_strPath.substr(0, 259);
    request.overwritePrompt = true;
    request.owner = this;
    const std::string chosen = ChooseSaveFile(request);
    if (!chosen.empty()) {
        m_strPath = chosen;
        SetWindowText(std::string("Edit/Verify Meteorology Datafile:") + "  " + nivor::PathName(m_strPath));
    }
    Save(!chosen.empty());
}

void CWeatherEditor::OnCancel()
{
    if (m_refused) {
        EndDialog(IDCANCEL);
        return;
    }
    nivor::DeleteTempFiles(m_strFolder);
    const std::string backup = m_openedPath + ".backup";
    // A file that still holds its backup's bytes is not copied over: a new
    // modification time would mark every scenario using it out of date.
    std::string now, kept;
    if (m_backupMade && nivor::ReadFileBytes(m_openedPath, now).ok && nivor::ReadFileBytes(backup, kept).ok &&
        now == kept) {
        DropBackup(backup);
        EndDialog(IDCANCEL);
        return;
    }
    if (m_backupMade && m_strPath == m_openedPath) {
        const nivor::FileResult restored = nivor::CopyOneFile(backup, m_strPath, true);
        if (!restored.ok) {
            NivorMessageBox(this,
                            "Unable to restore " + m_strPath + " from " + backup + "\n" + restored.error +
                                "\nThe backup has been kept.",
                            kCaption, MB_OK | MB_ICONERROR);
            EndDialog(IDCANCEL);
            return;
        }
        DropBackup(backup);
    }
    EndDialog(IDCANCEL);
}

void CWeatherEditor::ApplyClipboardAction(int row, int col, int action)
{
    CSpreadSheet3& grid = *m_gridData;
    const int c1 = grid.GetSelBlockCol(), c2 = grid.GetSelBlockCol2();
    const int r1 = grid.GetSelBlockRow(), r2 = grid.GetSelBlockRow2();
    const bool block = !(c1 == 0 && c2 == 0 && r1 == 0 && r2 == 0);
    if (block) {
        if (c1 == -1 && c2 == -1) {
            grid.SetSelection(-1, r1, -1, r2);
        } else if (c1 > 1 && c2 > 1) {
            grid.SetSelection(c1, 1, c2, std::max(1, RowsInUse()));
        } else if (action != CSpreadSheet3::ActionCopy) {
            // Cut or paste over the dates of some rows only would break the
            // day-by-day order the file depends on.
            return;
        }
    } else {
        grid.SetSelection(col, row, col, row);
    }
    grid.SetAction(action);
}

void CWeatherEditor::ShowColumnStatistics(int clickType, int col, int row, int x, int y)
{
    if (clickType != 0 || col <= 1)
        return;
    PopupRequest request;
    request.menuId = kStatisticsMenu;
    request.items = PopupMenuItems(kStatisticsMenu);
    request.x = x;
    request.y = y;
    request.owner = this;
    const int command = CurrentPrompter().popupMenu(request);
    MetStatistic which;
    switch (command) {
    case ID_GRID_CUT:
        return ApplyClipboardAction(row, col, CSpreadSheet3::ActionCut);
    case ID_GRID_COPY:
        return ApplyClipboardAction(row, col, CSpreadSheet3::ActionCopy);
    case ID_GRID_PASTE:
        return ApplyClipboardAction(row, col, CSpreadSheet3::ActionPaste);
    case ID_STAT_MIN: which = MetStatistic::Minimum; break;
    case ID_STAT_MAX: which = MetStatistic::Maximum; break;
    case ID_STAT_AVERAGE: which = MetStatistic::Average; break;
    case ID_STAT_STDDEV: which = MetStatistic::StdDev; break;
    default:
        return;
    }
    // The column from row 1 down to its first empty cell.
    const GridCore& g = m_gridData->Core();
    std::vector<double> values;
    for (int r = 1; r <= g.dataRowCount(); ++r) {
        const std::string text = g.value(col, r);
        if (text.empty())
            break;
        double v = 0;
        if (ParseLeadingDouble(text, v) != NumberStatus::Ok)
            v = 0;
        values.push_back(v);
    }
    NivorMessageBox(this, MetColumnStatisticText(which, col, values), kCaption, MB_OK);
}

void CWeatherEditor::PlotColumn(int col, int row)
{
    if (row != 0 || col < m_layout.firstPlotColumn)
        return;
    const GridCore& g = m_gridData->Core();
    const std::string heading = g.header(col);
    const int points = m_nRowCount;
    int day, month, year;
    JulianDayToDate(m_nFirstJulianDay, &day, &month, &year);
    const int firstDay = DayOfYear(day, month, year);

    std::vector<float> y(static_cast<std::size_t>(std::max(points, 0)));
    std::vector<float> x(y.size());
    const bool hourly = m_layout.kind == MetKind::Hourly;
    for (int i = 0; i < points; ++i) {
        y[i] = StrToFloatNoCheck(g.displayText(col, i + 1));
        // Hours count as fractions of their day on the day axis.
        x[i] = hourly ? static_cast<float>(firstDay) + static_cast<float>(i) / 24.0f
                      : static_cast<float>(firstDay + i);
    }
    // A project-level tool: its column files go beside the weather file it
    // edits, where its Save and Cancel remove them, never into a scenario.
    for (const auto& [index, values] : {std::pair{1, &y}, std::pair{0, &x}}) {
        const std::string file = nivor::JoinPath(m_strFolder, PlotDataFileName(index));
        const StoreResult w = WriteBinaryBlock(file, values->data(), values->size() * sizeof(float));
        if (!w.ok) {
            NivorMessageBox(this, w.message + "\n" + file + "\nThe column cannot be plotted.", kCaption,
                            MB_OK | MB_ICONERROR);
            return;
        }
    }

    // The chart is named after the weather file's folder.
    CPlotFileDisplay display(this, m_strFolder, nivor::PathName(m_strFolder));
    QVSubPlotInfo& info = display.m_request.info;
    info.is3D = 0;
    info.plotType = 1;
    info.dataColumn = points;
    info.seriesCount[0] = 1;
    info.seriesColumns[0][0] = 1;
    info.startValue = year;
    info.calendarAxis = 1;
    SetPlotText(info.title, heading);
    SetPlotText(info.xLabel, "Days");
    SetPlotText(info.yLabel, heading);
    SetPlotText(info.caption, heading);
    display.m_request.columns = {"DAYS", heading};
    display.AddPlotDataFile(0);
    display.AddPlotDataFile(1);
    display.OpenChartWindow();
}
