/*
 * Edits a scenario's quick plants or quick trees in a grid with one crop per row; a
 * QuickEditorKind supplies the ids, texts and files that differ. Opening loads the presets into
 * the name drop-down and then the scenario's crops, choosing a preset fills its row, and saving
 * reads the rows back and writes the data file. The name cell holds the index of a drop-down
 * entry, so m_presets, m_items and the cells have to stay in step. Rows deleted in the grid reach
 * the file at the next save, but deleting the last plant removes the file at once.
 */
#include "crops/qckcropedit.h"

#include "crops/customcrop.h"
#include "crops/plnameupdate.h"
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

// The headers follow the grid columns: name, season length, then the thirteen reals in the order
// of QuickCrop::values. Their order must not differ from that, as the grid and the error messages
// look them up by column number.
const QuickEditorKind kQckPlantEdit{
    210, "Edit QckPlnt Parameters", 1077, 1068, "Add Plant", 1472, "Delete Plant", kQuickPlants,
    {"Plant Name", "Length of Growing Season (days)", "Total Seasonal Nitrogen Uptake (kg/ha)",
     "Max Crop Height (cm)", "Max Leaf Area Index", "Stover after Harvest (kg/ha)", "C:N Ratio of Stover Material",
     "Winter Dormant Recovery Date (jdate)", "Max Depth of Roots (cm)", "Root Biomass at Harvest (kg/ha)",
     "C:N Ratio of Root Material", "Initial LAI After Dormancy", "Final LAI at Harvest",
     "Initial Height After Dormancy (cm)", "Fraction of Growing Season at Peak N Uptake "}};

const QuickEditorKind kQckTreeEdit{
    258, "Edit Quick Tree Parameters", 1576, 1572, "Add Tree", 1573, "Delete Tree", kQuickTrees,
    {"Plant Name", "Length of growing season (days)", "Total Seasonal Nitrogen Uptake (kg/ha)", "Tree Height (cm)",
     "Max Leaf Area Index", "Dead Leaves after Harvest (kg/ha)", "C:N Ratio of Dead Leaves",
     "Winter Dormant Recovery Date (jdate)", "Max Depth of Roots (cm)", "Dead Roots after Harvest (kg/ha)",
     "C:N Ratio of Dead Roots", "Initial LAI After Dormancy", "Final LAI at Harvest",
     "Initial Height After Dormancy (cm)", "Fraction of Growing Season at Peak N Uptake"}};

namespace {

DialogTemplate BuildTemplate(const QuickEditorKind& k)
{
    return DialogTemplate{k.caption, {
        {k.addId, Ctl::Button, k.addText, 0, At(10, 330, 140, 32)},
        {k.deleteId, Ctl::Button, k.deleteText, 0, At(160, 330, 140, 32)},
        {IDOK, Ctl::Button, "Save", 0, At(1140, 330, 120, 32)},
        {IDCANCEL, Ctl::Button, "Cancel", 0, At(1270, 330, 120, 32)},
    }, 1400, 372};
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string list;
    for (const std::string& s : items)
        list += s + "\t";
    return list;
}

std::string RightTrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

} // namespace

CQckCropEdit::CQckCropEdit(const QuickEditorKind& kind, std::string scenarioFolder, std::string databaseFolder,
                           bool addMode, QWidget* parent)
    : CDialogEx(kind.dialogId, BuildTemplate(kind), parent),
      m_kind(kind),
      m_scenarioFolder(std::move(scenarioFolder)),
      m_databaseFolder(std::move(databaseFolder)),
      m_addMode(addMode)
{
    OnClicked(kind.addId, [this] { OnAdd(); });
    OnClicked(kind.deleteId, [this] { OnDelete(); });
}

// Dereferences the control made in OnInitDialog, so it must not be called before that.
CSpreadSheet3& CQckCropEdit::Grid() const { return *GetGridControl(*this, m_kind.gridId); }

// Entry 0 is blank, entries 1 to the number of presets are the presets in order, and the extras
// follow. With 10 presets the first extra is entry 11. ShowCrop and ChosenPreset count on this
// layout.
void CQckCropEdit::SetNameItems(const std::vector<std::string>& extra)
{
    m_items = {""};
    for (std::size_t i = 0; i < m_presets.size(); ++i)
        m_items.push_back(RightTrim(i == 0 ? m_presets[i].idLine : m_presets[i].idLine.substr(0, 33)));
    for (const std::string& e : extra)
        m_items.push_back(e);
    GridCore& g = Grid().Core();
    g.setFormat(GridBlock{1, -1, 1, -1}, CellFormat::Combo(Joined(m_items)));
}

bool CQckCropEdit::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    GridDesign design{1, {}};
    design.columns.push_back({m_kind.headers[0], CellFormat::Text(), 24});
    design.columns.push_back({m_kind.headers[1], CellFormat::IntegerNoLimits(), 10});
    for (int c = 2; c < 15; ++c)
        design.columns.push_back({m_kind.headers[c], CellFormat::FloatNoLimits(2), 11});
    CSpreadSheet3* grid = CreateGridControl(*this, m_kind.gridId, design, At(10, 10, 1380, 310));
    WrapGridHeaders(*grid, 4);
    grid->onChange = [this](int col, int row) { OnPresetSelected(col, row); };

    std::string bytes;
    if (nivor::ReadFileBytes(nivor::ResolvePathNoCase(nivor::JoinPath(m_databaseFolder, m_kind.family.presetFile)),
                             bytes).ok)
        m_presets = ParseQuickPresets(bytes);
    SetNameItems({});
    // State of the empty grid, which OnOK compares against in add mode or when no data file is
    // read; a loaded file replaces it below.
    m_opened = grid->Core().tabText();
    if (m_addMode)
        return true;

    const std::string path = nivor::ResolvePathNoCase(nivor::JoinPath(m_scenarioFolder, m_kind.family.dataFile));
    QuickCropFile file;
    std::string error;
    std::vector<std::string> warnings;
    if (!nivor::ReadFileBytes(path, bytes).ok)
        return true;
    if (!ParseQuickCropFile(bytes, path, file, error, warnings)) {
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONERROR);
        // A data file that does not parse closes the editor, so no save can replace it with an
        // empty grid.
        EndDialog(IDCANCEL);
        return true;
    }
    // Entries no preset has stay selectable as they are, so a save keeps them.
    std::vector<std::string> extra;
    for (const QuickCrop& c : file.crops)
        if (!FindPreset(m_presets, CropId(c.idLine)))
            extra.push_back(c.idLine);
    // The extras must be in the list before ShowCrop looks for them. The presets keep their
    // indexes.
    SetNameItems(extra);
    grid->SetMaxRows(std::max<int>(1, int(file.crops.size())));
    for (std::size_t r = 0; r < file.crops.size(); ++r)
        ShowCrop(int(r) + 1, file.crops[r]);
    // Taken after the rows are filled; otherwise an untouched file would count as changed in OnOK.
    m_opened = grid->Core().tabText();
    m_unread = {m_kind.family.dataFile, "value line", "value lines", LinesWithWarnings(warnings),
                warnings.empty() ? std::string() : warnings.front()};
    if (!warnings.empty()) {
        std::string text;
        for (const std::string& w : warnings)
            text += w + "\n";
        NivorMessageBox(this, text + "The missing values read as 0.", "NIVOR2", MB_OK | MB_ICONWARNING);
    }
    return true;
}

void CQckCropEdit::ShowCrop(int row, const QuickCrop& crop)
{
    GridCore& g = Grid().Core();
    // A crop without an id line leaves the name cell alone and fills just columns 2 to 15.
    if (!crop.idLine.empty()) {
        // The preset with the file's id, the last one when several have it,
        // unless one of them has the file's very line.
        std::size_t item = 0;
        bool exact = false;
        const int id = CropId(crop.idLine);
        // If presets 2 and 4 share the id and neither has the file's line, item ends as 4; if
        // preset 2 has it, the search stops at 2.
        for (std::size_t i = 0; i < m_presets.size() && !exact; ++i) {
            if (CropId(m_presets[i].idLine) == id) {
                item = i + 1;
                exact = RightTrim(m_presets[i].idLine) == RightTrim(crop.idLine);
            }
        }
        // Runs only while item is 0, when no preset has the id; extras begin right after the
        // presets and are compared by their whole line.
        for (std::size_t i = m_presets.size() + 1; i < m_items.size() && item == 0; ++i)
            if (m_items[i] == crop.idLine)
                item = i;
        g.setValue(1, row, item == 0 ? std::string() : std::to_string(item));
    }
    g.setValue(2, row, std::to_string(crop.seasonDays));
    for (int c = 0; c < kQuickPlantReals; ++c)
        g.setValue(c + 3, row, QuickReal(crop.values[std::size_t(c)]));
}

// Null for a blank cell, for an entry that came from the file without a preset, and for text that
// is not a number. The pointer goes into m_presets and is good while that list is unchanged.
const QuickPreset* CQckCropEdit::ChosenPreset(int row) const
{
    int item = 0;
    if (ParseInt(Grid().Core().value(1, row), item) != NumberStatus::Ok)
        return nullptr;
    return item >= 1 && item <= int(m_presets.size()) ? &m_presets[std::size_t(item - 1)] : nullptr;
}

void CQckCropEdit::OnPresetSelected(int col, int row)
{
    if (col != 1 || row < 1)
        return;
    // The entry chosen, not the first preset with its id: presets may share one.
    const QuickPreset* preset = ChosenPreset(row);
    if (!preset)
        return;
    std::vector<std::string> warnings;
    QuickCrop crop = ParseQuickValues(preset->valueLine,
                                      std::string(m_kind.family.presetFile) + ":" +
                                          std::to_string(preset->valueLineNumber), warnings);
    // The preset's values replace all that stood in columns 2 to 15 of the row, edits included.
    ShowCrop(row, crop);
}

// Stops at the first field that does not parse, names its row and header in message and returns
// false; crops then holds the rows before it and must not be saved.
bool CQckCropEdit::CropsInGrid(std::vector<QuickCrop>& crops, std::string& message) const
{
    const GridCore& g = Grid().Core();
    crops.clear();
    for (int row = 1; row <= g.dataRowCount(); ++row) {
        QuickCrop c;
        // The full preset entry for the (possibly cut) drop-down text.
        const QuickPreset* p = ChosenPreset(row);
        c.idLine = p ? p->idLine : g.displayText(1, row);
        const auto number = [&](int col, float& out) {
            const std::string text = g.value(col, row);
            // An empty cell counts as valid and leaves out at the 0 it was given.
            const NumberStatus st = text.empty() ? NumberStatus::Ok : ParseFloat(text, out);
            if (st != NumberStatus::Ok)
                message = "Row " + std::to_string(row) + ", \"" + m_kind.headers[col - 1] +
                          "\": " + DescribeNumberProblem(st, text);
            return st == NumberStatus::Ok;
        };
        float v = 0;
        // Read as a float first, so 120.0 is accepted for a number of days, then converted.
        if (!number(2, v))
            return false;
        CheckedFloatToInt(v, c.seasonDays);
        for (int col = 3; col <= 15; ++col) {
            float f = 0;
            if (!number(col, f))
                return false;
            c.values[std::size_t(col - 3)] = f;
        }
        crops.push_back(std::move(c));
    }
    return true;
}

void CQckCropEdit::OnAdd()
{
    CSpreadSheet3& grid = Grid();
    if (grid.Core().displayText(1, grid.GetMaxRows()).empty()) {
        NivorMessageBox(this, "You must fill the last plant in the list\nbefore adding a new plant", "NIVOR2", MB_OK);
        return;
    }
    grid.SetMaxRows(grid.GetMaxRows() + 1);
}

// Builds the new entries from the names still in the grid, so it has to run after the deleted rows
// are gone; a row left in place would be listed again.
void CQckCropEdit::UnregisterQuickPlants()
{
    std::vector<std::string> entries;
    const GridCore& g = Grid().Core();
    for (int row = 1; row <= g.dataRowCount(); ++row)
        if (!g.displayText(1, row).empty())
            entries.push_back(g.displayText(1, row));
    CPlnameUpdate(entries).Update(m_scenarioFolder);
}

void CQckCropEdit::OnDelete()
{
    CSpreadSheet3& grid = Grid();
    const int r1 = grid.GetSelBlockRow(), r2 = grid.GetSelBlockRow2();
    if (r1 == 0 && r2 == 0 && grid.GetSelBlockCol() == 0) {
        NivorMessageBox(this, "You must first select which quick plants to delete\nclick on Row number to select",
                        "NIVOR2", MB_OK);
        return;
    }
    // A selection without row numbers, or a grid with a single row, is handled as deleting
    // everything.
    if (r1 < 1 || r2 < 1 || grid.GetMaxRows() < 2) {
        if (AskBeforeDestroying(this, "Deleting the last plant will\nremove quickplant from this scenario\n\n"
                                      "Do you wish to delete quickplant?",
                                "NIVOR2", MB_YESNO, IDYES, "Delete Quickplant") != IDYES)
            return;
        // The file first: one that stays keeps the plants, and the editor stays open.
        if (const nivor::FileResult gone =
                nivor::RemoveIfPresent(nivor::JoinPath(m_scenarioFolder, m_kind.family.dataFile));
            !gone.ok) {
            NivorMessageBox(this, "The quick plants could not be deleted:\n" + gone.error, "NIVOR2",
                            MB_OK | MB_ICONERROR);
            return;
        }
        if (r1 >= 1 && r2 >= r1)
            grid.Core().deleteRows(r1, r2);
        else
            grid.Core().clear(GridBlock{});
        UnregisterQuickPlants();
        // Closes without the save in OnOK, so the file just removed is not written again.
        EndDialog(IDCANCEL);
        return;
    }
    if (AskBeforeDestroying(this, "Ok to clear quick plant data?", "NIVOR2", MB_YESNO, IDYES, "Delete Rows") != IDYES)
        return;
    // This branch changes the grid alone; the file follows in OnOK. The selection may run upward,
    // so its ends are put in order: 5 to 3 deletes rows 3 to 5.
    grid.Core().deleteRows(std::min(r1, r2), std::max(r1, r2));
    grid.SetMaxRows(std::max(1, grid.GetMaxRows() - 1));
}

void CQckCropEdit::OnOK()
{
    if (Grid().Core().tabText() == m_opened) {
        // Nothing changed: the file stays byte for byte.
        EndDialog(IDOK);
        return;
    }
    std::vector<QuickCrop> crops;
    std::string message;
    if (!CropsInGrid(crops, message)) {
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Values the file held that read as 0 are replaced only when the user agrees.
    if (AskBeforeSideFileSave(this, m_unread, true) == SaveStep::StayOpen)
        return;
    // No rows means nothing to write: the dialog closes and an existing file stays.
    if (crops.empty()) {
        EndDialog(IDOK);
        return;
    }
    const std::string path = nivor::ResolvePathNoCase(nivor::JoinPath(m_scenarioFolder, m_kind.family.dataFile));
    std::string old;
    nivor::ReadFileBytes(path, old); // a missing file gives headers of our own
    const nivor::FileResult w = nivor::WriteFileAtomic(path, WriteQuickFile(old, crops));
    // The dialog stays open on a failed write, so the edits are not lost and the user can try
    // again.
    if (!w.ok) {
        NivorMessageBox(this, "The quick crops were not saved:\n" + w.error, "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

int RunQuickCropEditor(const QuickEditorKind& kind, const std::string& scenarioFolder, const WorkbenchDirs& dirs)
{
    // Builds a new dialog for each call, so no grid or preset state carries over from one opening
    // to the next.
    const auto open = [&](bool addMode) {
        CQckCropEdit dlg(kind, scenarioFolder, dirs.database, addMode);
        return dlg.DoModal();
    };
    std::string problem;
    const int result = RunQuickEditorInAddMode(kind.family, scenarioFolder, dirs.startup, IDOK, open, problem);
    if (!problem.empty())
        NivorMessageBox(nullptr, problem, "NIVOR2", MB_OK | MB_ICONERROR);
    return result;
}
