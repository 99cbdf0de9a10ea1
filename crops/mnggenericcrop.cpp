/*
 * Lets the user derive custom crops from the database's crops, edit them one tab at a time and
 * write them to the scenario's file. Values travel from the crop through m_values into the edits
 * and back the same way, driven by one table that also lays out the edits. Tab positions and
 * positions in CustomCrops() must stay equal, because m_current serves as the index of both.
 * Handlers that leave the current crop or hand it on take its edits first and stop when a value is
 * refused. Files are read when the dialog opens, and the scenario's file is written only by OnOK.
 */
#include "crops/mnggenericcrop.h"

#include "crops/addgenericcrop.h"
#include "crops/gencropdetailedsheets.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/ddx.h"
#include "shared/fileio.h"
#include "shared/paths.h"

#include <utility>

namespace {

// One numeric edit with its label; real is the index passed to CCustomCrop::R. Row order matters
// twice: BuildTemplate places the rows in groups of five, and the first ten edit ids must match
// the runs EnableGddControls counts through.
struct EditRow {
    int edit;
    int label;
    const char* text;
    int real;
};

// The 19 edits: degree days, days, plant dimensions, temperatures.
const EditRow kRows[CMngGenericCrop::kEdits] = {
    {2259, 2274, "GDD needed from planting to germination", 62},
    {2260, 2275, "GDD needed from germination to emergence", 63},
    {2261, 2276, "GDD needed from emergence to 4-leaf stage", 64},
    {2262, 2277, "GDD needed from 4-leaf stage to end veg. growth", 65},
    {2263, 2278, "GDD needed from end veg. growth to end repr. growth", 66},
    {2264, 2279, "Days needed from planting to germination", 72},
    {2265, 2280, "Days needed from germination to emergence", 73},
    {2266, 2281, "Days needed from emergence to 4-leaf stage", 74},
    {2267, 2282, "Days needed from 4-leaf stage to end of veg. growth", 75},
    {2268, 2283, "Days needed from end veg. growth to end repr. growth", 76},
    {2269, 2284, "Stem Diameter of Mature Plant Cylinder [cm]", 1},
    {2270, 2285, "Stem Height of Mature Plant Cylinder [cm]", 2},
    {2271, 2286, "Aboveground Biomass at 1/2 Max Ht [g/plant OR kg/ha]", 3},
    {2272, 2287, "Aboveground Biomass of Mature Plant [g]", 4},
    {2273, 2288, "Biomass of Plant at 4-Leaf Stage [g]", 5},
    {1386, 1531, "Maximum Temperature for Plant Growth [oC]", 25},
    {1387, 1533, "Minimum Temperature for Plant Growth [oC]", 26},
    {1388, 1534, "Optimum Temperature for Plant Growth [oC]", 27},
    {1389, 2300, "Shape Parameter for Temperature Curve", 28},
};

using M = CMngGenericCrop;

// Lists the fixed controls by hand and then appends a label and an edit for each row of kRows, 38
// controls in all.
DialogTemplate BuildTemplate()
{
    DialogTemplate t{"mkkl", {
        {IDC_STATIC, Ctl::GroupBox, "Add a Custom Crop", 0, At(10, 10, 260, 200)},
        {IDC_STATIC, Ctl::Static, "Step 1: Choose a Species", 0, At(22, 34, 236, 20)},
        {M::IDC_SPECIES, Ctl::Combo, "", Sty::DropDownList | Sty::Sorted, At(22, 56, 236, 26)},
        {IDC_STATIC, Ctl::Static, "Step 2: Choose a Base Crop", 0, At(22, 92, 236, 20)},
        {M::IDC_BASE_CROP, Ctl::Combo, "", Sty::DropDownList, At(22, 114, 236, 26)},
        {IDC_STATIC, Ctl::Static, "Step 3:", 0, At(22, 160, 60, 20)},
        {M::IDC_ADD_CROP, Ctl::Button, "Add Crop", 0, At(88, 155, 170, 30)},
        {IDC_STATIC, Ctl::GroupBox, "Exit Options", 0, At(10, 222, 260, 112)},
        {IDOK, Ctl::Button, "Save and Exit", 0, At(22, 248, 236, 32)},
        {IDCANCEL, Ctl::Button, "Exit", 0, At(22, 290, 236, 32)},
        {IDC_STATIC, Ctl::GroupBox, "Scenario Generic Crops", 0, At(280, 10, 950, 548)},
        {M::IDC_CROP_TAB, Ctl::Tab, "", 0, At(292, 32, 926, 30)},
        {2289, Ctl::GroupBox, "Plant Growth", 0, At(292, 68, 926, 214)},
        {M::IDC_USE_GDD, Ctl::CheckBox, "Use Growing Degree Days", 0, At(304, 90, 300, 22)},
        {2290, Ctl::GroupBox, "Growing Degree Days", 0, At(302, 116, 455, 158)},
        {2291, Ctl::GroupBox, "Min Days Per Growth Stage", 0, At(765, 116, 443, 158)},
        {2292, Ctl::GroupBox, "Plant Attributes", 0, At(292, 290, 926, 206)},
        {2293, Ctl::GroupBox, "Plant Dimensions", 0, At(302, 312, 455, 174)},
        {2294, Ctl::GroupBox, "Temperature Control", 0, At(765, 312, 443, 174)},
        {M::IDC_VERNALIZATION, Ctl::CheckBox, "Plant Requires Vernalization ", 0, At(775, 442, 380, 22)},
        {M::IDC_DETAILED, Ctl::Button, "Detailed Plant Parameters", 0, At(302, 508, 230, 32)},
        {M::IDC_REMOVE_CROP, Ctl::Button, "Remove Current Crop", 0, At(542, 508, 200, 32)},
        {M::IDC_NOTE, Ctl::Static, "Note: Any changes to the customized crops are automatically saved.",
         Sty::MultiLine, At(752, 504, 460, 40)},
    }, 1240, 568};
    // Five rows in each of the four inner boxes: degree days and days side
    // by side, then dimensions beside temperatures.
    for (int i = 0; i < M::kEdits; ++i) {
        // Row 7, for example, falls in box 1: x = 775 and y = 138 + 2 * 26 = 190, so its label
        // sits at y 192 and its edit at x 1131. The temperature box has four rows, the last at y =
        // 412, which leaves the fifth place to the vernalization check box at 442.
        const int box = i / 5; // 0 degree days, 1 days, 2 dimensions, 3 temperatures
        const int x = box % 2 == 0 ? 312 : 775;
        const int y = (box < 2 ? 138 : 334) + (i % 5) * 26;
        t.controls.push_back({kRows[i].label, Ctl::Static, kRows[i].text, 0, At(x, y + 2, 352, 20)});
        t.controls.push_back({kRows[i].edit, Ctl::Edit, "", 0, At(x + 356, y, 76, 24)});
    }
    return t;
}

} // namespace

// Built once, on the first call, as 38 ids from kRows plus eleven fixed ones. A control added for
// the crop area must get in here too, or it stays visible when there is no crop. The tab control
// is not in the list.
const std::vector<int>& CMngGenericCrop::CropControlIds()
{
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        for (const EditRow& r : kRows) {
            v.push_back(r.edit);
            v.push_back(r.label);
        }
        // The casts give the braced list a single element type; enumerators mixed with plain ints
        // would not deduce.
        for (int id : {int(IDC_VERNALIZATION), int(IDC_USE_GDD), 2289, 2290, 2291, 2292, 2293, 2294,
                       int(IDC_DETAILED), int(IDC_REMOVE_CROP), int(IDC_NOTE)})
            v.push_back(id);
        return v;
    }();
    return ids;
}

// Only stores the paths and connects the handlers. Reading waits for OnInitDialog, where a failure
// can be reported and the dialog closed.
CMngGenericCrop::CMngGenericCrop(std::string databaseFile, std::string scenarioFile, QWidget* parent)
    : CDialogEx(IDD, BuildTemplate(), parent),
      m_databaseFile(std::move(databaseFile)),
      m_scenarioFile(std::move(scenarioFile))
{
    OnSelChange(IDC_SPECIES, [this] { OnSelchangeSpecies(); });
    OnClicked(IDC_ADD_CROP, [this] { OnAddCrop(); });
    OnClicked(IDC_REMOVE_CROP, [this] { OnRemoveCrop(); });
    OnClicked(IDC_DETAILED, [this] { OnDetailedParameters(); });
    OnClicked(IDC_USE_GDD, [this] { OnUseGdd(); });
    OnClicked(IDC_VERNALIZATION, [this] { OnVernalization(); });
    // The first handler runs while m_current still names the crop being left and reports whether
    // its values were taken; the second then loads the crop arrived at.
    OnTabChanging(IDC_CROP_TAB, [this] { return OnSelchangingCropTab(); });
    OnTabChanged(IDC_CROP_TAB, [this] { OnSelchangeCropTab(); });
}

bool CMngGenericCrop::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_current = -1;
    const CropFileRead r = m_crops.Load(m_databaseFile, m_scenarioFile);
    if (!r.ok) {
        // Saving would replace the scenario's crops with what could be read.
        NivorMessageBox(this, "The generic crops cannot be edited:\n" + r.error, "NIVOR2", MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return true;
    }
    // The snapshot has to be taken before any edit, as OnOK compares against it to decide whether
    // to write at all.
    m_loadedCrops = m_crops.CustomCrops();
    FillCropTabs();
    FillSpeciesList();
    return true;
}

// Moves all 19 values between the edits and m_values, in the direction given by UpdateData. It
// does not touch the crop: LoadCropControls must run before UpdateData(false), and
// SaveCropControls after UpdateData(true).
void CMngGenericCrop::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < kEdits; ++i)
        DDX_Text(pDX, kRows[i].edit, m_values[std::size_t(i)]);
}

// Rebuilds the tabs in the order of CustomCrops(), which makes a tab's position the crop's index.
// With no crops, m_current becomes -1 and the crop controls are hidden.
void CMngGenericCrop::FillCropTabs()
{
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_CROP_TAB);
    tabs->DeleteAllItems();
    if (m_crops.CustomCrops().empty()) {
        m_current = -1;
        ShowCropControls(false);
        return;
    }
    for (const CCustomCrop& crop : m_crops.CustomCrops())
        tabs->InsertItem(-1, CropTabText(crop));
    m_current = 0;
    tabs->SetCurSel(0);
    LoadCropControls();
    ShowCropControls(true);
    UpdateData(false);
}

// The combo sorts its entries, so they appear as Corn, Cotton, Soybean, Wheat. The handlers
// therefore read the chosen text and never rely on the position.
void CMngGenericCrop::FillSpeciesList()
{
    auto* species = GetDlgItemAs<CComboBox>(IDC_SPECIES);
    for (const char* name : {"Corn", "Soybean", "Cotton", "Wheat"})
        species->AddString(name);
}

// Clears the base crops before looking at the selection, so that crops of the former species
// cannot remain on offer. The species is looked up in capitals: "Corn" is asked for as "CORN".
void CMngGenericCrop::OnSelchangeSpecies()
{
    auto* species = GetDlgItemAs<CComboBox>(IDC_SPECIES);
    auto* base = GetDlgItemAs<CComboBox>(IDC_BASE_CROP);
    base->ResetContent();
    const int sel = species->GetCurSel();
    if (sel < 0)
        return;
    for (const std::string& name : m_crops.BaseCropChoices(nivor::ToUpperAscii(species->GetLBText(sel))))
        base->AddString(name);
}

// No current crop counts as success, so callers can go on without a test of their own. When
// UpdateData refuses a value, SaveCropControls is not reached and the stored crop keeps its former
// values.
bool CMngGenericCrop::TakeCurrentCrop()
{
    if (m_current < 0)
        return true;
    if (!UpdateData(true))
        return false;
    SaveCropControls();
    return true;
}

void CMngGenericCrop::OnAddCrop()
{
    auto* species = GetDlgItemAs<CComboBox>(IDC_SPECIES);
    auto* base = GetDlgItemAs<CComboBox>(IDC_BASE_CROP);
    if (base->GetCurSel() < 0 || species->GetCurSel() < 0) {
        NivorMessageBox(this, "Please choose a crop, enter a customized name (if desired), and try again.", "NIVOR2",
                        MB_OK);
        return;
    }
    // The current crop's edits are taken first, so that none is lost.
    if (!TakeCurrentCrop())
        return;
    // Cancelling the name adds nothing, but the edits just taken from the current crop stay in it.
    CAddGenericCrop name(this);
    if (name.DoModal() != IDOK)
        return;

    // The returned index selects both the crop and its tab, so it has to be the last one: the new
    // tab is appended at the end.
    m_current = m_crops.AddCrop(nivor::ToUpperAscii(species->GetLBText(species->GetCurSel())),
                                base->GetLBText(base->GetCurSel()), name.m_strName);
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_CROP_TAB);
    tabs->InsertItem(-1, CropTabText(m_crops.CustomCrops()[std::size_t(m_current)]));
    tabs->SetCurSel(m_current);
    tabs->SetFocus();
    LoadCropControls();
    ShowCropControls(true);
    UpdateData(false);
}

// The edits are not taken first, since they belong to the crop being deleted and a refused value
// must not block its removal.
void CMngGenericCrop::OnRemoveCrop()
{
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_CROP_TAB);
    if (m_current < 0 || tabs->GetCurSel() < 0)
        return;
    const int removed = m_current;
    m_crops.RemoveCrop(removed);
    tabs->DeleteItem(removed);
    if (m_crops.CustomCrops().empty()) {
        m_current = -1;
        ShowCropControls(false);
        return;
    }
    // Goes to the left neighbour: removing crop 2 of 0..2 shows crop 1. Removing crop 0 shows the
    // crop that has moved down to index 0.
    m_current = removed > 0 ? removed - 1 : 0;
    tabs->SetCurSel(m_current);
    LoadCropControls();
    ShowCropControls(true);
    UpdateData(false);
}

// The edits are taken before the sheet opens, so that it starts from the values on screen. Its
// crop replaces the whole stored crop on OK; another result leaves the stored crop alone.
void CMngGenericCrop::OnDetailedParameters()
{
    if (m_current < 0 || !TakeCurrentCrop())
        return;
    CGenCrop_DetailedSheets sheet("Detailed Generic Crop Parameters", m_crops.CustomCrops()[std::size_t(m_current)],
                                  this);
    if (sheet.DoModal() == IDOK)
        m_crops.CustomCrops()[std::size_t(m_current)] = sheet.Crop();
}

// Stores the choice in the crop at once and switches which five of the two stage groups can be
// edited.
void CMngGenericCrop::OnUseGdd()
{
    const bool on = IsDlgButtonChecked(IDC_USE_GDD) == BST_CHECKED;
    if (m_current >= 0)
        m_crops.CustomCrops()[std::size_t(m_current)].m_bUseGdd = on;
    EnableGddControls(on);
}

void CMngGenericCrop::OnVernalization()
{
    if (m_current >= 0)
        m_crops.CustomCrops()[std::size_t(m_current)].m_bVernalization =
            IsDlgButtonChecked(IDC_VERNALIZATION) == BST_CHECKED;
}

bool CMngGenericCrop::OnSelchangingCropTab()
{
    return TakeCurrentCrop();
}

void CMngGenericCrop::OnSelchangeCropTab()
{
    const int sel = GetDlgItemAs<CTabCtrl>(IDC_CROP_TAB)->GetCurSel();
    // Without a valid selection the former crop stays current, which keeps m_current inside the
    // vector.
    if (sel < 0 || sel >= int(m_crops.CustomCrops().size()))
        return;
    m_current = sel;
    LoadCropControls();
    UpdateData(false);
}

// Fills the check boxes directly but the numbers only into m_values; the caller must follow with
// UpdateData(false) to bring them into the edits.
void CMngGenericCrop::LoadCropControls()
{
    if (m_current < 0)
        return;
    const CCustomCrop& crop = m_crops.CustomCrops()[std::size_t(m_current)];
    for (int i = 0; i < kEdits; ++i)
        m_values[std::size_t(i)] = crop.R(kRows[i].real);
    CheckDlgButton(IDC_USE_GDD, crop.m_bUseGdd ? BST_CHECKED : BST_UNCHECKED);
    EnableGddControls(crop.m_bUseGdd);
    CheckDlgButton(IDC_VERNALIZATION, crop.m_bVernalization ? BST_CHECKED : BST_UNCHECKED);
}

// The caller must have run UpdateData(true) successfully, as TakeCurrentCrop does; otherwise
// m_values could still hold older numbers and overwrite the crop with them.
void CMngGenericCrop::SaveCropControls()
{
    if (m_current < 0)
        return;
    CCustomCrop& crop = m_crops.CustomCrops()[std::size_t(m_current)];
    for (int i = 0; i < kEdits; ++i)
        crop.R(kRows[i].real) = m_values[std::size_t(i)];
    crop.m_bUseGdd = IsDlgButtonChecked(IDC_USE_GDD) == BST_CHECKED;
    crop.m_bVernalization = IsDlgButtonChecked(IDC_VERNALIZATION) == BST_CHECKED;
}

// Counts through two runs of five consecutive ids: i = 2 reaches 2261 for degree days and 2266 for
// days. The disabled group keeps its values, which are still loaded and saved.
void CMngGenericCrop::EnableGddControls(bool useGdd)
{
    for (int i = 0; i < 5; ++i) {
        EnableItem(IDC_FIRST_GDD + i, useGdd);
        EnableItem(IDC_FIRST_DAYS + i, !useGdd);
    }
}

void CMngGenericCrop::ShowCropControls(bool show)
{
    for (int id : CropControlIds())
        ShowItem(id, show);
}

void CMngGenericCrop::OnOK()
{
    // Every value is taken before anything is written.
    if (!TakeCurrentCrop())
        return;
    if (m_crops.CustomCrops() == m_loadedCrops) {
        // Nothing edited: the scenario's file stays byte for byte, and so do
        // the ids the crop selection names the crops by.
        EndDialog(IDOK);
        return;
    }
    // The database file is read again for the layout of the output. Without it nothing can be
    // formatted, so a missing file stops the save just as an unreadable one does.
    CropFile layout;
    const CropFileRead r = ReadCropFile(m_databaseFile, layout);
    if (!r.ok || r.missing) {
        const std::string why = r.missing ? m_databaseFile + " cannot be opened." : r.error;
        NivorMessageBox(this, "The generic crops were not saved: the crop database " + why + "\n" + m_scenarioFile +
                                  " is left as it was.", "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    const nivor::FileResult w =
        nivor::WriteFileAtomic(nivor::ResolvePathNoCase(m_scenarioFile), FormatCropFile(m_crops.ScenarioFile(layout)));
    // A failed write leaves the dialog open with the edits still in m_crops, so the user can try
    // again.
    if (!w.ok) {
        NivorMessageBox(this, "The generic crops were not saved:\n" + w.error, "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    // Recorded only after the write succeeded, so the map describes ids that are really in the
    // file. It stays empty when OnOK ends early because nothing was edited.
    m_savedIdChanges = m_crops.SavedIdChanges();
    EndDialog(IDOK);
}
