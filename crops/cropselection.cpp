/*
 * Lets the user put together the crop list of a scenario on one page. The load methods fill the
 * source lists from the scenario folder; the Right button turns the marked lines, or a chosen
 * perennial, into the content of the selected list. That list holds the pending choice until
 * OnApply checks it and copies it to the management record and the shared state. The editor
 * handlers run one family's editor and then read that family's list again from disk. Renumbered
 * custom generic crops are a special case, as they also change the selected list and the saved
 * scenario.
 */
#include "crops/cropselection.h"

#include "crops/cropids.h"
#include "crops/cropparameters.h"
#include "crops/cropselectionfiles.h"
#include "crops/dssatopener.h"
#include "crops/genericcropopener.h"
#include "crops/genericcropset.h"
#include "crops/hermescropopener.h"
#include "crops/qckcropedit.h"
#include "crops/qckturfedit.h"
#include "platform/controls_lists.h"
#include "shared/cmasterm.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"

#include <utility>

using S = CCropSelection;

namespace {

// Four columns within a 1024x600 screen's sheet: nothing scrolls, and every
// button is seen whole.
const DialogTemplate kCropSelectionPage{
    "Crop Selection",
    {
        {IDC_STATIC, Ctl::GroupBox, "GenericCrop", 0, At(6, 4, 280, 148)},
        {S::IDC_GENERIC, Ctl::List, "", Sty::MultiSel, At(16, 24, 260, 86)},
        {S::IDC_GENERIC_EDITOR, Ctl::Button, "Add Custom Generic Crop Parameters", 0, At(16, 116, 260, 28)},
        {IDC_STATIC, Ctl::GroupBox, "DSSAT-CSM", 0, At(6, 156, 280, 148)},
        {S::IDC_DSSAT, Ctl::List, "", Sty::MultiSel | Sty::Sorted, At(16, 176, 260, 86)},
        {S::IDC_DSSAT_EDITOR, Ctl::Button, "Add DSSAT CSM Parameters", 0, At(16, 268, 260, 28)},
        {IDC_STATIC, Ctl::GroupBox, "HERMES", 0, At(6, 308, 280, 148)},
        {S::IDC_HERMES, Ctl::List, "", Sty::MultiSel | Sty::Sorted, At(16, 328, 260, 86)},
        {S::IDC_HERMES_EDITOR, Ctl::Button, "Add HERMES Parameters", 0, At(16, 420, 260, 28)},

        {IDC_STATIC, Ctl::GroupBox, "QckPlant", 0, At(294, 4, 260, 148)},
        {S::IDC_QUICK_PLANTS, Ctl::List, "", Sty::MultiSel | Sty::Sorted, At(304, 24, 240, 86)},
        {S::IDC_QUICK_PLANT_EDITOR, Ctl::Button, "Add Qckplant Parameters", 0, At(304, 116, 240, 28)},
        {IDC_STATIC, Ctl::GroupBox, "QckPerennial", 0, At(294, 156, 260, 118)},
        {S::IDC_PERENNIALS, Ctl::Combo, "", Sty::DropDownList | Sty::Sorted, At(304, 176, 240, 26)},
        {S::IDC_QUICK_TURF_EDITOR, Ctl::Button, "Add Qckturf Parameters", 0, At(304, 206, 240, 28)},
        {S::IDC_QUICK_TREE_EDITOR, Ctl::Button, "Add QckTree Parameters", 0, At(304, 240, 240, 28)},
        {IDC_STATIC, Ctl::Static, kCropIdRangesText, Sty::MultiLine, At(304, 280, 250, 112)},
        {IDC_STATIC, Ctl::Static, "Note: many annuals or one perennial are allowed in the simulation at one time.",
         Sty::MultiLine, At(304, 394, 250, 62)},

        {S::IDC_RIGHT, Ctl::IconButton, "Right", 0, At(562, 150, 96, 80)},
        {S::IDC_LEFT, Ctl::IconButton, "Left", 0, At(562, 238, 96, 80)},

        {IDC_STATIC, Ctl::Static, "Crops Available for Simulation", 0, At(666, 4, 280, 20)},
        {S::IDC_SELECTED, Ctl::List, "", Sty::MultiSel, At(666, 26, 280, 262)},
        {S::IDC_MOVE_UP, Ctl::Button, "Move up", 0, At(666, 296, 136, 28)},
        {S::IDC_MOVE_DOWN, Ctl::Button, "Move down", 0, At(810, 296, 136, 28)},
        {S::IDC_RESET, Ctl::Button, "Reset", 0, At(666, 330, 280, 28)},
        {S::IDC_CROP_PARAMETERS, Ctl::Button, "Additional Plant/OMBER/P Parameters", 0, At(666, 370, 280, 36)},
    },
    952,
    460,
};

const char* const kTurfQuestion = "You have choosen a QuickTurf plant\nNo other crops can be grown at the same time.\n\n"
                                  "Do you want to proceed with only this plant?";
const char* const kTreeQuestion = "You have choosen a QuickTree plant\nNo other crops can be grown at the same time.\n\n"
                                  "Do you want to proceed with only this plant?";

const char* Caption(bool add, const char* addText, const char* editText)
{
    return add ? addText : editText;
}

} // namespace

CCropSelection::CCropSelection(ScenarioRecords& records, std::string scenarioDir, ScenarioState& state)
    : CPropertyPage(IDD, kCropSelectionPage), m_records(records), m_scenarioDir(std::move(scenarioDir)),
      m_state(state)
{
}

CListBox* CCropSelection::List(int id) const
{
    return GetDlgItemAs<CListBox>(id);
}

// The lists are filled before the buttons are connected, and LoadSelectedCrops does not call
// SetModified, so opening the page does not count as a change.
bool CCropSelection::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    LoadSelectedCrops();
    GetDlgItemAs<CButton>(IDC_RIGHT)->SetIconFile(":/nivor/bitmaps/246.png");
    GetDlgItemAs<CButton>(IDC_LEFT)->SetIconFile(":/nivor/bitmaps/247.png");

    OnClicked(IDC_RIGHT, [this] { OnMoveRight(); });
    OnClicked(IDC_LEFT, [this] { OnMoveLeft(); });
    OnClicked(IDC_RESET, [this] { OnResetSelection(); });
    OnClicked(IDC_MOVE_UP, [this] { OnMoveUp(); });
    OnClicked(IDC_MOVE_DOWN, [this] { OnMoveDown(); });
    OnClicked(IDC_CROP_PARAMETERS, [this] { OnCropParameters(); });
    OnClicked(IDC_GENERIC_EDITOR, [this] { OnCustomGenericCrops(); });
    OnClicked(IDC_DSSAT_EDITOR, [this] { OnDssatCrops(); });
    OnClicked(IDC_HERMES_EDITOR, [this] { OnHermesCrops(); });
    OnClicked(IDC_QUICK_PLANT_EDITOR, [this] { OnQuickPlants(); });
    OnClicked(IDC_QUICK_TURF_EDITOR, [this] { OnQuickTurf(); });
    OnClicked(IDC_QUICK_TREE_EDITOR, [this] { OnQuickTrees(); });
    return true;
}

// Replaces the whole content of a list. It does not mark the page as modified; callers that change
// the selection on the user's behalf call SetModified themselves.
void CCropSelection::Fill(int listId, const std::vector<std::string>& entries)
{
    CListBox* list = List(listId);
    list->ResetContent();
    for (const std::string& e : entries)
        list->AddString(e);
}

void CCropSelection::LoadSelectedCrops()
{
    LoadGenericCrops();
    LoadDssatCultivars();
    LoadHermesCrops();
    LoadQuickPlants();
    LoadPerennials();
    const std::vector<std::string> selected = LoadCropSelection(m_scenarioDir, m_records.masterm);
    Fill(IDC_SELECTED, selected);
    // The state takes the loaded selection at once, without an Apply, so that the crop parameters
    // dialog opened straight away works on the crops shown here.
    m_state.selectedCrops = JoinSelectedCrops(selected);
}

void CCropSelection::LoadGenericCrops()
{
    // The leading :: calls the free function that reads the files; without it the name would find
    // this member, which takes no arguments. The other load methods do the same.
    const GenericCropList list = ::LoadGenericCrops(m_scenarioDir, m_state.install.database);
    if (!list.error.empty())
        NivorMessageBox(this, list.error, "NIVOR2", MB_OK | MB_ICONWARNING);
    Fill(IDC_GENERIC, list.entries);
    SetDlgItemText(IDC_GENERIC_EDITOR, Caption(list.noCustom, "Add Custom Generic Crop Parameters",
                                               "Edit Custom Generic Crop Parameters"));
}

void CCropSelection::LoadDssatCultivars()
{
    const SourceList list = ::LoadDssatCultivars(m_scenarioDir);
    Fill(IDC_DSSAT, list.entries);
    SetDlgItemText(IDC_DSSAT_EDITOR, Caption(list.addMode, "Add DSSAT CSM Parameters", "Edit DSSAT CSM Parameters"));
}

void CCropSelection::LoadHermesCrops()
{
    const HermesCropList list = ::LoadHermesCrops(m_scenarioDir);
    Fill(IDC_HERMES, list.entries);
    // A file that ends after its heading lines says nothing about the mode, so the button keeps
    // the caption it already has.
    if (!list.headerOnly)
        SetDlgItemText(IDC_HERMES_EDITOR, Caption(list.addMode, "Add HERMES Parameters", "Edit HERMES Parameters"));
}

void CCropSelection::LoadQuickPlants()
{
    const SourceList list = ::LoadQuickPlants(m_scenarioDir);
    Fill(IDC_QUICK_PLANTS, list.entries);
    SetDlgItemText(IDC_QUICK_PLANT_EDITOR, Caption(list.addMode, "Add Qckplant Parameters", "Edit Qckplant Parameters"));
}

void CCropSelection::LoadPerennials()
{
    const PerennialList list = ::LoadPerennials(m_scenarioDir);
    auto* combo = GetDlgItemAs<CComboBox>(IDC_PERENNIALS);
    combo->ResetContent();
    for (const std::string& e : list.entries)
        combo->AddString(e);
    // The prompt goes in by position and after the entries, so that it sits at index 0 whatever
    // the sort order. OnMoveRight relies on this when it takes an index above 0 for a chosen
    // perennial.
    combo->InsertString(0, kSelectPerennial);
    combo->SetCurSel(0);
    SetDlgItemText(IDC_QUICK_TURF_EDITOR, Caption(list.turfAdd, "Add Qckturf Parameters", "Edit Qckturf Parameters"));
    SetDlgItemText(IDC_QUICK_TREE_EDITOR, Caption(list.treesAdd, "Add QckTree Parameters", "Edit QckTree Parameters"));
}

std::vector<std::string> CCropSelection::SelectedCrops() const
{
    std::vector<std::string> entries;
    const CListBox* list = List(IDC_SELECTED);
    for (int i = 0; i < list->GetCount(); ++i)
        entries.push_back(list->GetText(i));
    return entries;
}

// Handles a perennial picked in the combo box. The entry's id decides the kind, and with it the
// question; an entry that is neither turf nor tree asks nothing and leaves the selected list
// alone.
void CCropSelection::AddPerennial()
{
    auto* combo = GetDlgItemAs<CComboBox>(IDC_PERENNIALS);
    const std::string entry = combo->GetLBText(combo->GetCurSel());
    const PerennialKind kind = PerennialOf(entry);
    if (kind != PerennialKind::Other &&
        AskBeforeDestroying(this, kind == PerennialKind::QuickTurf ? kTurfQuestion : kTreeQuestion, "NIVOR2",
                            MB_YESNO | MB_ICONQUESTION, IDYES, "Only This Plant") == IDYES) {
        // A perennial grows alone, so it replaces the list instead of being added to it.
        Fill(IDC_SELECTED, {entry});
    }
    // Back to the prompt whatever the answer was; otherwise the next press of Right would come
    // here again instead of reading the marked lists.
    combo->SetCurSel(0);
    SetModified();
}

void CCropSelection::OnMoveRight()
{
    auto* combo = GetDlgItemAs<CComboBox>(IDC_PERENNIALS);
    // A chosen perennial goes first: marks in the other lists are not looked at in this press, and
    // they stay set.
    if (combo->GetCurSel() > 0) {
        AddPerennial();
        return;
    }
    std::vector<std::string> chosen;
    // Collects the marked lines of one list. With a negative firstId the line already carries its
    // id and is taken as it stands; otherwise ids are dealt out in list order, so two marked
    // cultivars get kFirstDssatId and kFirstDssatId + 1. The count starts again at each press,
    // which works because the selected list is replaced below, not extended.
    const auto take = [&](int listId, int firstId) {
        CListBox* list = List(listId);
        int k = 0;
        for (int i : list->GetSelItems()) {
            const std::string text = list->GetText(i);
            chosen.push_back(firstId < 0 ? text : NumberedEntry(firstId + k++, text));
        }
    };
    take(IDC_GENERIC, -1);
    // So far chosen holds generic crops alone, which is what this test relies on. It has to stay
    // ahead of the other take calls, or a selection without generic crops would ask for the file
    // as well.
    if (!chosen.empty()) {
        // The engine reads the generic crops from the scenario's copy: without
        // it they are not selected.
        const std::string own = nivor::JoinPath(m_scenarioDir, kCropFileName);
        if (nivor::FindPathNoCase(own).empty()) {
            const nivor::FileResult r =
                nivor::CopyOneFile(nivor::JoinPath(m_state.install.database, kCropFileName), own, false);
            if (!r.ok) {
                NivorMessageBox(this, "The generic crops were not selected: their file could not be copied.\n" + r.error,
                                "NIVOR2", MB_OK | MB_ICONERROR);
                // Leaves before anything on the page has changed: the marks and the selected list
                // are as they were, and the user can try again.
                return;
            }
        }
    }
    take(IDC_DSSAT, kFirstDssatId);
    take(IDC_HERMES, kFirstHermesId);
    take(IDC_QUICK_PLANTS, -1);
    if (chosen.empty())
        return;
    // Index -1 addresses every line of a multiple-selection list, so this clears the marks once
    // they have been taken over.
    for (int listId : {IDC_GENERIC, IDC_DSSAT, IDC_HERMES, IDC_QUICK_PLANTS})
        List(listId)->SetSel(-1, false);
    // The marked crops replace the earlier selection. To add a crop, the user marks the full set
    // again. The order is generic, DSSAT, HERMES, quick plants, until it is changed with the move
    // buttons.
    Fill(IDC_SELECTED, chosen);
    SetModified();
}

void CCropSelection::OnMoveLeft()
{
    CListBox* list = List(IDC_SELECTED);
    const std::vector<int> selected = list->GetSelItems();
    if (selected.empty())
        return;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        list->DeleteString(*it);
    SetModified();
}

void CCropSelection::OnResetSelection()
{
    List(IDC_SELECTED)->ResetContent();
    SetModified();
}

// Moves the one marked crop by step, -1 for up and +1 for down. None or several marked, or a move
// past either end, brings a message and changes nothing.
void CCropSelection::MoveSelectedCrop(int step)
{
    CListBox* list = List(IDC_SELECTED);
    const std::vector<int> selected = list->GetSelItems();
    if (selected.size() != 1) {
        NivorMessageBox(this, selected.empty() ? "Choose a crop to move" : "Can only move one crop at a time", "NIVOR2",
                        MB_OK);
        return;
    }
    const int from = selected.front(), to = from + step;
    if (to < 0 || to >= list->GetCount()) {
        NivorMessageBox(this, step < 0 ? "Cannot move the top crop up." : "Cannot move the bottom crop down.", "NIVOR2",
                        MB_OK);
        return;
    }
    const std::string text = list->GetText(from);
    list->DeleteString(from);
    // The target index also holds after the deletion. Moving A down in A, B, C gives from 0 and to
    // 1; without A the list is B, C, and inserting at 1 makes B, A, C.
    list->InsertString(to, text);
    // Marks the crop again at its new place, so that repeated presses keep moving the same one.
    list->SetSel(to, true);
    SetModified();
}

bool CCropSelection::OnApply()
{
    // Only the sheet's copies change: OK saves the file with the store
    // images, and Cancel, after Apply too, leaves both as they were.
    const std::vector<std::string> crops = SelectedCrops();
    // Checked before anything is written: with too many crops the record and the state both keep
    // the last accepted selection.
    if (const std::string error = CropSelectionError(crops); !error.empty()) {
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONERROR);
        return false;
    }
    // Record and state change together, since the parameters dialog finds a crop's values in the
    // record by its place in the state's list.
    SetRecordCrops(crops, m_records.masterm);
    m_state.selectedCrops = JoinSelectedCrops(crops);
    return CPropertyPage::OnApply();
}

// --- The editors -------------------------------------------------------------------

void CCropSelection::OnCropParameters()
{
    // The dialog gets the selection last loaded or applied, not the list as it now stands on the
    // page. Moves that are still pending show up there after Apply.
    CCropParameters dlg(m_records.masterm, m_state.selectedCrops, this);
    dlg.DoModal();
}

void CCropSelection::OnCustomGenericCrops()
{
    // Maps an old custom crop id to its new one; 0 stands for a crop that was removed.
    std::map<int, int> changes;
    if (RunGenericCropManager(m_scenarioDir, m_state.install.database, &changes) != IDOK)
        return;
    // Read again after every OK, even without renumbering, since names or parameters may have
    // changed.
    LoadGenericCrops();
    if (changes.empty())
        return;
    // Saving renumbered the custom crops: the saved selection and this list
    // follow the crops they named, or the scenario would simulate another.
    std::vector<std::string> droppedSaved, dropped;
    // The saved selection and the list on this page can differ, so both are renumbered, each from
    // its own content. If saving fails, the page's list still follows and the failure is reported
    // afterwards.
    const nivor::FileResult saved = RenumberScenarioCropSelection(m_scenarioDir, changes, droppedSaved);
    const std::vector<std::string> before = SelectedCrops();
    const std::vector<std::string> after = RenumberSelectedCrops(before, changes, dropped);
    if (after != before) {
        Fill(IDC_SELECTED, after);
        SetModified();
    }
    if (!saved.ok)
        NivorMessageBox(this, "The saved crop selection could not follow the renumbered custom crops:\n" + saved.error,
                        "NIVOR2", MB_OK | MB_ICONERROR);
    if (!dropped.empty() || !droppedSaved.empty()) {
        std::string text = "These custom crops were removed and are no longer selected:";
        // Names the crops dropped from this page's list; those of the saved selection are named
        // when the page itself lost none. A crop dropped from both is thus listed once.
        for (const std::string& e : dropped.empty() ? droppedSaved : dropped)
            text += "\n" + e;
        NivorMessageBox(this, text, "NIVOR2", MB_OK | MB_ICONINFORMATION);
    }
}

void CCropSelection::OnDssatCrops()
{
    if (RunDssatSelection(m_scenarioDir, m_records.masterp, m_state.install.database) == IDOK)
        LoadDssatCultivars();
}

void CCropSelection::OnHermesCrops()
{
    if (RunHermesCropManager(m_scenarioDir, m_state.install.database) == IDOK)
        LoadHermesCrops();
}

// The quick editors start in add mode when the family has no file yet: the
// template is copied in first and removed again when the editor is
// cancelled. A file that exists is never replaced by the template.
void CCropSelection::OnQuickPlants()
{
    // The result is not looked at. The list and the caption are read again from the folder, which
    // gives the right picture after OK and after Cancel alike.
    RunQuickCropEditor(kQckPlantEdit, m_scenarioDir, m_state.install);
    LoadQuickPlants();
}

void CCropSelection::OnQuickTurf()
{
    RunQuickTurfEditor(m_scenarioDir, m_state.install);
    // Turf and trees share one combo box, so both are read again, and the choice in it returns to
    // the prompt.
    LoadPerennials();
}

void CCropSelection::OnQuickTrees()
{
    RunQuickCropEditor(kQckTreeEdit, m_scenarioDir, m_state.install);
    LoadPerennials();
}
