/*
 * Edits a scenario's quick turf in a dialog with a preset list, one edit field per turf value and
 * a grid of cuttings. OnInitDialog creates the grid, loads the presets and, outside add mode, the
 * scenario's file, then keeps the whole state as text in m_opened. Choosing a preset refills
 * fields and cuttings through ShowTurf, just as loading does. OnOK compares the state with
 * m_opened, sorts, checks the fields and then the cuttings, asks about unread lines and writes
 * last, so a refused value leaves the file untouched. RunQuickTurfEditor opens the dialog through
 * RunQuickEditorInAddMode, which decides whether it is an addition.
 */
#include "crops/qckturfedit.h"

#include "crops/customcrop.h"
#include "crops/plnameupdate.h"
#include "platform/controls_lists.h"
#include "platform/gridcontrol.h"
#include "platform/griddesign.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "platform/unreadprompt.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <utility>

namespace {

// Same order as the values of a cutting line in the file: entry c heads grid column c + 1 and
// names that value in OnOK's error message.
const char* const kCutHeaders[kCuttingValues] = {
    "Cut Day (DOY)", "Total Seasonal Nitrogen Uptake (kg/ha)", "Height of Turf at Cutting (cm)",
    "Leaf Area Index at Cutting", "Stover after Cutting (kg/ha)", "C:N Ratio of Stover Material",
    "Dead Roots after Cutting (kg/ha)", "C:N Ratio of Dead Roots"};

DialogTemplate BuildTemplate()
{
    DialogTemplate t{"Edit Quick Turf Parameters", {
        {IDC_STATIC, Ctl::Static, "Turf Preset:", 0, At(10, 12, 110, 22)},
        {CQckTurfEdit::IDC_PRESET, Ctl::Combo, "", Sty::DropDownList | Sty::Sorted, At(120, 10, 390, 26)},
        {CQckTurfEdit::IDC_ADD, Ctl::Button, "Add Cutting", 0, At(10, 470, 140, 32)},
        {CQckTurfEdit::IDC_DELETE, Ctl::Button, "Delete Cutting", 0, At(160, 470, 140, 32)},
        {IDOK, Ctl::Button, "Save", 0, At(700, 470, 120, 32)},
        {IDCANCEL, Ctl::Button, "Cancel", 0, At(830, 470, 120, 32)},
    }, 960, 512};
    // One label and edit field per turf value, 30 units apart. The fifth field (i = 4) starts at
    // 46 + 120 = 166 and ends at 190, just above the grid that OnInitDialog puts at 210.
    for (int i = 0; i < kTurfValues; ++i) {
        t.controls.push_back({IDC_STATIC, Ctl::Static, kTurfFields[std::size_t(i)].label, 0, At(10, 48 + i * 30, 400, 22)});
        t.controls.push_back({CQckTurfEdit::kFieldIds[i], Ctl::Edit, "", 0, At(420, 46 + i * 30, 90, 24)});
    }
    return t;
}

// Copies the grid's data rows as text, unparsed, so that sorting can move half-filled rows without
// losing what was typed. Grid rows and columns count from 1, the returned vectors from 0.
std::vector<std::vector<std::string>> DataRows(const GridCore& g)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= g.dataRowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 1; c <= kCuttingValues; ++c)
            row.push_back(g.value(c, r));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

CQckTurfEdit::CQckTurfEdit(std::string scenarioFolder, std::string databaseFolder, bool addMode, QWidget* parent)
    : CDialogEx(IDD, BuildTemplate(), parent),
      m_scenarioFolder(std::move(scenarioFolder)),
      m_databaseFolder(std::move(databaseFolder)),
      m_addMode(addMode)
{
    OnSelChange(IDC_PRESET, [this] { OnPresetSelected(); });
    OnClicked(IDC_ADD, [this] { OnAddCutting(); });
    OnClicked(IDC_DELETE, [this] { OnDeleteCutting(); });
}

// Dereferences the control without a check, so it may be called only once OnInitDialog has created
// the grid.
CSpreadSheet3& CQckTurfEdit::Grid() const { return *GetGridControl(*this, IDC_GRID); }

bool CQckTurfEdit::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    GridDesign design{1, {}};
    for (const char* h : kCutHeaders)
        design.columns.push_back({h, CellFormat::FloatNoLimits(2), 11});
    CSpreadSheet3* grid = CreateGridControl(*this, IDC_GRID, design, At(10, 210, 940, 250));
    WrapGridHeaders(*grid, 3);
    // Sorting whenever a cell is left keeps the rows in day order while the user types; a row
    // whose day is still blank sinks below the dated ones.
    grid->onLeaveCell = [this](int, int, int, int, bool&) { SortCuttings(); };

    std::string bytes;
    // A preset file that cannot be read leaves the list empty, and the editor still opens for
    // typing values by hand.
    if (nivor::ReadFileBytes(nivor::ResolvePathNoCase(nivor::JoinPath(m_databaseFolder, kQuickTurf.presetFile)),
                             bytes).ok)
        m_presets = ParseQuickPresets(bytes);
    auto* combo = GetDlgItemAs<CComboBox>(IDC_PRESET);
    // The first entry is shown whole, the others are cut to 33 characters. The id must survive the
    // cut, because OnPresetSelected finds the preset by it.
    for (std::size_t i = 0; i < m_presets.size(); ++i)
        combo->AddString(i == 0 ? m_presets[i].idLine : m_presets[i].idLine.substr(0, 33));
    // Starting state for the two early returns below: add mode, and a scenario file that cannot be
    // read.
    m_opened = EditorState();
    if (m_addMode)
        return true;

    const std::string path = nivor::ResolvePathNoCase(nivor::JoinPath(m_scenarioFolder, kQuickTurf.dataFile));
    if (!nivor::ReadFileBytes(path, bytes).ok)
        return true;
    QuickTurf turf;
    std::string error;
    std::vector<std::string> warnings;
    if (!ParseQuickTurfFile(bytes, path, turf, error, warnings)) {
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONERROR);
        // Closing here keeps a file that could not be parsed from being replaced by a save from an
        // empty editor.
        EndDialog(IDCANCEL);
        return true;
    }
    // A file that names no turf entry falls back on the scenario's crop name list, from which
    // TurfFromPlname picks the entry in the turf id range.
    if (turf.chosen.empty()) {
        std::string list, err;
        std::vector<std::string> entries;
        if (nivor::ReadFileBytes(nivor::ResolvePathNoCase(nivor::JoinPath(m_scenarioFolder, kPlnameFile)), list).ok &&
            ParsePlname(list, kPlnameFile, entries, err))
            turf.chosen = TurfFromPlname(entries);
    }
    if (!turf.chosen.empty())
        combo->SetCurSel(combo->FindString(-1, turf.chosen));
    ShowTurf(turf);
    // Taken again after the preset and the values are shown, so that loading does not count as an
    // edit.
    m_opened = EditorState();
    // Kept for OnOK, which passes it to AskBeforeSideFileSave before the file is replaced.
    m_unread = {kQuickTurf.dataFile, "value line", "value lines", LinesWithWarnings(warnings),
                warnings.empty() ? std::string() : warnings.front()};
    if (!warnings.empty()) {
        std::string text;
        for (const std::string& w : warnings)
            text += w + "\n";
        NivorMessageBox(this, text + "The missing values read as 0.", "NIVOR2", MB_OK | MB_ICONWARNING);
    }
    return true;
}

// States are compared as plain text, so a value changed and then typed back exactly as it was
// counts as no edit.
std::string CQckTurfEdit::EditorState() const
{
    std::string state = std::to_string(GetDlgItemAs<CComboBox>(IDC_PRESET)->GetCurSel());
    for (int id : kFieldIds)
        state += "\n" + GetDlgItemText(id);
    return state + "\n" + Grid().Core().tabText();
}

void CQckTurfEdit::ShowTurf(const QuickTurf& turf)
{
    for (int i = 0; i < kTurfValues; ++i)
        SetDlgItemText(kFieldIds[i], QuickReal(turf.turf[std::size_t(i)]));
    CSpreadSheet3& grid = Grid();
    // Cleared first so that no cell of a longer earlier list remains. A turf without cuttings
    // still gets one blank row to type in.
    grid.Core().clear(GridBlock{});
    grid.SetMaxRows(std::max<int>(1, int(turf.cuttings.size())));
    for (std::size_t r = 0; r < turf.cuttings.size(); ++r)
        for (int c = 0; c < kCuttingValues; ++c)
            grid.Core().setValue(c + 1, int(r) + 1, QuickReal(turf.cuttings[r][std::size_t(c)]));
}

void CQckTurfEdit::OnPresetSelected()
{
    auto* combo = GetDlgItemAs<CComboBox>(IDC_PRESET);
    const int sel = combo->GetCurSel();
    // The list is sorted, so its index says nothing about the position in m_presets; the id at the
    // start of the entry's text is looked up instead. No selection gives id 0, which changes
    // nothing.
    const int id = sel < 0 ? 0 : CropId(combo->GetLBText(sel));
    if (id == 0)
        return;
    Grid().SetMaxRows(1);
    const QuickPreset* preset = FindPreset(m_presets, id);
    if (!preset)
        return;
    QuickTurf turf;
    std::vector<std::string> warnings;
    // A preset line carries one cutting without a day, so the grid ends up with a single row on
    // day 1.
    ParseTurfPreset(preset->valueLine, std::string(kQuickTurf.presetFile) + ":" + std::to_string(preset->valueLineNumber),
                    turf, warnings);
    ShowTurf(turf);
}

void CQckTurfEdit::SortCuttings()
{
    // Sorts a text copy and writes it back over the same rows. The count does not change, so no
    // old row is left behind. The free function needs its "::" because this method hides the name.
    GridCore& g = Grid().Core();
    std::vector<std::vector<std::string>> rows = DataRows(g);
    ::SortCuttings(rows);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kCuttingValues; ++c)
            g.setValue(c + 1, int(r) + 1, rows[r][std::size_t(c)]);
}

void CQckTurfEdit::OnAddCutting()
{
    // Sorting first moves a row without a day to the end, so looking at the day of the last row is
    // enough to refuse another one.
    SortCuttings();
    CSpreadSheet3& grid = Grid();
    const int last = grid.GetMaxRows();
    if (grid.Core().value(1, last).empty()) {
        NivorMessageBox(this, "You must fill the last cutting in the list\nbefore adding a new cutting", "NIVOR2",
                        MB_OK);
        return;
    }
    if (last >= kMaxCuttings)
        return;
    grid.SetMaxRows(last + 1);
    // The new row repeats the previous cutting's values from column 2 on. The day is not copied,
    // since it is what tells the cuttings apart and the user has to enter it.
    for (int c = 2; c <= kCuttingValues; ++c)
        grid.Core().setValue(c, last + 1, grid.Core().value(c, last));
}

void CQckTurfEdit::OnDeleteCutting()
{
    CSpreadSheet3& grid = Grid();
    const int r1 = grid.GetSelBlockRow(), r2 = grid.GetSelBlockRow2();
    if (r1 == 0 && r2 == 0 && grid.GetSelBlockCol() == 0) {
        NivorMessageBox(this, "You must first select which cuttings to delete\nclick on Row number to select", "NIVOR2",
                        MB_OK);
        return;
    }
    // A selection that includes no numbered row, or a grid down to its last row, means removing
    // the whole turf: the data file is deleted after a question, not just a row.
    if (r1 < 1 || r2 < 1 || grid.GetMaxRows() < 2) {
        if (AskBeforeDestroying(this, "Deleting the last plant will\nremove quickturf from this scenario\n\n"
                                      "Do you wish to delete quickturf?",
                                "NIVOR2", MB_YESNO, IDYES, "Delete Quickturf") != IDYES)
            return;
        // One that stays keeps the cuttings, and the editor stays open.
        if (const nivor::FileResult gone = nivor::RemoveIfPresent(nivor::JoinPath(m_scenarioFolder, kQuickTurf.dataFile));
            !gone.ok) {
            NivorMessageBox(this, "The quick turf could not be deleted:\n" + gone.error, "NIVOR2", MB_OK | MB_ICONERROR);
            return;
        }
        EndDialog(IDCANCEL);
        return;
    }
    if (AskBeforeDestroying(this, "Ok to clear cutting data?", "NIVOR2", MB_YESNO, IDYES, "Delete Rows") != IDYES)
        return;
    // The block's two ends may come in either order, so the smaller row goes first.
    grid.Core().deleteRows(std::min(r1, r2), std::max(r1, r2));
    grid.SetMaxRows(std::max(1, grid.GetMaxRows() - 1));
}

// Parses all fields before checking ranges and stops at the first problem, with a message naming
// the field. On false, `values` may be partly filled and must not be used.
bool CQckTurfEdit::ReadFields(std::array<float, kTurfValues>& values)
{
    for (int i = 0; i < kTurfValues; ++i) {
        const std::string text = GetDlgItemText(kFieldIds[i]);
        const NumberStatus status = ParseFloat(text, values[std::size_t(i)]);
        if (status != NumberStatus::Ok) {
            NivorMessageBox(this, std::string(kTurfFields[std::size_t(i)].label) + ": " +
                                      DescribeNumberProblem(status, text), "NIVOR2", MB_OK | MB_ICONERROR);
            return false;
        }
    }
    if (const std::string range = CheckTurfValues(values); !range.empty()) {
        NivorMessageBox(this, range, "NIVOR2", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void CQckTurfEdit::OnOK()
{
    // Compared before the sort below, which could itself change the grid's text and make an
    // untouched file look edited.
    if (EditorState() == m_opened) {
        // Nothing changed: the file stays byte for byte.
        EndDialog(IDOK);
        return;
    }
    SortCuttings();
    QuickTurf turf;
    // The fields are checked before anything is written.
    if (!ReadFields(turf.turf))
        return;
    const GridCore& g = Grid().Core();
    int rowNumber = 0;
    for (const auto& row : DataRows(g)) {
        ++rowNumber;
        std::array<float, kCuttingValues> values{};
        for (int c = 0; c < kCuttingValues; ++c) {
            const std::string& text = row[std::size_t(c)];
            // A blank cell keeps the 0 from the initialisation; other text has to parse. Row
            // numbers in the message match the screen because the grid was sorted just before.
            const NumberStatus st = text.empty() ? NumberStatus::Ok : ParseFloat(text, values[std::size_t(c)]);
            if (st != NumberStatus::Ok) {
                NivorMessageBox(this, "Cutting " + std::to_string(rowNumber) + ", \"" + kCutHeaders[c] +
                                          "\": " + DescribeNumberProblem(st, text), "NIVOR2",
                                MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
        turf.cuttings.push_back(values);
    }
    // Values the file held that read as 0 are replaced only when the user agrees.
    if (AskBeforeSideFileSave(this, m_unread, true) == SaveStep::StayOpen)
        return;
    if (turf.cuttings.empty()) {
        EndDialog(IDOK);
        return;
    }
    auto* combo = GetDlgItemAs<CComboBox>(IDC_PRESET);
    // With nothing selected the entry is written empty.
    const std::string chosen = combo->GetCurSel() < 0 ? std::string() : combo->GetLBText(combo->GetCurSel());
    const std::string path = nivor::ResolvePathNoCase(nivor::JoinPath(m_scenarioFolder, kQuickTurf.dataFile));
    // Read again at save time because WriteQuickTurfFile carries the file's own comment lines over
    // into the new text.
    std::string old;
    nivor::ReadFileBytes(path, old);
    const nivor::FileResult w = nivor::WriteFileAtomic(path, WriteQuickTurfFile(old, chosen, turf));
    // A failed write keeps the dialog open, so the edits are not lost.
    if (!w.ok) {
        NivorMessageBox(this, "The quick turf was not saved:\n" + w.error, "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

// IDOK is the result that keeps a template copied for an addition; any other result removes it.
// `problem` is shown afterwards, whether the editor never opened or the template could not be
// removed.
int RunQuickTurfEditor(const std::string& scenarioFolder, const WorkbenchDirs& dirs)
{
    const auto open = [&](bool addMode) {
        CQckTurfEdit dlg(scenarioFolder, dirs.database, addMode);
        return dlg.DoModal();
    };
    std::string problem;
    const int result = RunQuickEditorInAddMode(kQuickTurf, scenarioFolder, dirs.startup, IDOK, open, problem);
    if (!problem.empty())
        NivorMessageBox(nullptr, problem, "NIVOR2", MB_OK | MB_ICONERROR);
    return result;
}
