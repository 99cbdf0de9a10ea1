/*
 * Runs the property page on which the user picks crops and sets minimum, maximum and fit flag for
 * each coefficient. The controls show one crop at a time, the slot CurrentCrop, while m_slots
 * holds the values of all crops. The edits must be saved into m_slots before CurrentCrop changes,
 * and the Show methods then fill the controls from the new slot. The base page reaches the
 * settings through methods that the calibration page supplies. The settings receive the slots on
 * apply, except for a crop's model type, which is stored as soon as the crop is picked from the
 * list.
 */
#include "estimation/cultivarpage.h"

#include "estimation/cultivarfile.h"
#include "estimation/pestfilewriter.h"
#include "estimation/rangerules.h"
#include "platform/controls_lists.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kList = 1667, kTabs = 1948, kRemove = 1951, kGenerateCurrent = 1964, kGenerateAll = 1965;

struct RowIds {
    int minimum, initial, maximum, fit;
};
// In the page's coefficient order.
const RowIds kRows[kCultivarCoefficients] = {
    {1675, 1059, 1060, 1694}, {1676, 1062, 1063, 1679}, {1064, 1065, 1066, 1680}, {1073, 1074, 1075, 1681},
    {1076, 1077, 1078, 1682}, {1079, 1080, 1081, 1683}, {1082, 1083, 1084, 1685}, {1085, 1086, 1087, 1686},
    {1088, 1089, 1090, 1687}, {1091, 1092, 1093, 1688}, {1094, 1095, 1096, 1689}, {1097, 1098, 1099, 1690},
    {1100, 1101, 1102, 1691}, {1103, 1104, 1105, 1692}, {1106, 1107, 1108, 1693}, {1109, 1110, 1111, 1695},
    {1112, 1113, 1114, 1684}, {1115, 1116, 1117, 1696}, {1121, 1122, 1123, 1698}, {1124, 1125, 1126, 1699},
    {1127, 1128, 1129, 1700}, {1130, 1131, 1132, 1701}, {1133, 1134, 1135, 1702}, {1136, 1137, 1138, 1703},
    {1139, 1140, 1141, 1704}, {1142, 1143, 1144, 1705}, {1118, 1119, 1120, 1697}, {1145, 1146, 1147, 1706},
    {1148, 1149, 1150, 1707},
};
// Left column P1 ... FLLF, right column G1 ... TC in the dialog's order.
const int kLeft[] = {kP1, kP1D, kP1V, kP2, kP2O, kP2R, kP5, kPHINT, kCSDL, kPPSEN, kEMFL, kFLSH, kFLSD, kSDPM, kFLLF};
// The two lists name 15 and 14 rows, together the 29 that kRows spells out. LockAllRows uses the
// edits of each row without a null check, so a coefficient has to be in one of the lists to have
// its controls created.
const int kRight[] = {kG1, kG2, kG3, kG4, kSDPDV, kLFMAX, kPODUR, kSFDUR, kSLAVR, kSIZLF, kWTPSD, kXFRT, kPD, kTC};

// One group of coefficient rows; style Sty::SameRow puts it beside the group before it.
void AddRows(DialogTemplate& t, const char* title, const int* rows, size_t n, const char* markHeading, unsigned style)
{
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, title, style});
    // The first heading carries no style and so starts a new row, and the other four join it. The
    // coefficient rows below follow the same pattern, with the name as first control.
    for (const char* h : {"Variable:", "Minimum:", "Initial:", "Maximum:", markHeading})
        t.controls.push_back({IDC_STATIC, Ctl::Static, h, std::string(h) == "Variable:" ? 0u : Sty::SameRow});
    for (size_t i = 0; i < n; ++i) {
        const RowIds& r = kRows[rows[i]];
        t.controls.push_back({IDC_STATIC, Ctl::Static, CoefficientName(rows[i])});
        t.controls.push_back({r.minimum, Ctl::Edit, "", Sty::SameRow});
        // The initial value comes from the cultivar file, so its edit is read-only from the start
        // and is not touched when rows are locked or unlocked.
        t.controls.push_back({r.initial, Ctl::Edit, "", Sty::SameRow | Sty::ReadOnly});
        t.controls.push_back({r.maximum, Ctl::Edit, "", Sty::SameRow});
        t.controls.push_back({r.fit, Ctl::CheckBox, "", Sty::SameRow});
    }
}

// The crop controls abreast on top, the two groups of coefficients side by side below them,
// so the page fits a common screen.
DialogTemplate CultivarTemplate(const char* markHeading)
{
    DialogTemplate t{"Cultivar", {}};
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Crop Selection List"});
    t.controls.push_back({kList, Ctl::List, ""});
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Multiple Crop Controls", Sty::SameRow});
    t.controls.push_back({kTabs, Ctl::Tab, ""});
    t.controls.push_back({kRemove, Ctl::Button, "Remove Crop", Sty::SameRow});
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Generate Min/Max", Sty::SameRow});
    t.controls.push_back({kGenerateCurrent, Ctl::Button, "Current Crop"});
    t.controls.push_back({kGenerateAll, Ctl::Button, "All Crops", Sty::SameRow});
    AddRows(t, "Life cycle Parameters", kLeft, std::size(kLeft), markHeading, 0);
    AddRows(t, "Production Variables", kRight, std::size(kRight), markHeading, Sty::SameRow);
    return t;
}

std::string CropLabel(int number)
{
    return "Crop " + std::to_string(number);
}

} // namespace

CCultivarRangePage::CCultivarRangePage(int idd, const char* markHeading, std::string scenarioDir)
    : CPropertyPage(idd, CultivarTemplate(markHeading)), m_scenarioDir(std::move(scenarioDir))
{
}

// The steps build on one another: the writer refreshes the initial values in the settings, and
// only then does LoadCultivarSlots copy the settings into m_slots. Loading first would leave the
// page with the earlier values. If the templates cannot be built, the refresh is skipped and the
// stored values are used.
CPEST_Edit_Cultivar::CPEST_Edit_Cultivar(ScenarioRecords& records, const std::string& scenarioDir)
    : CCultivarRangePage(307, "Fit", scenarioDir), m_settings(records.pest)
{
    // The initial values of the calibrated crops are refreshed from their cultivar files;
    // opening the sheet writes no file (the scenario may have no "pest" folder yet).
    CPestFileWriter writer(records.pest, records.masterp);
    writer.m_strScenarioDir = scenarioDir;
    CultivarTemplateSet templates;
    if (writer.BuildCultivarTemplates(templates).ok)
        writer.ReadCultivarCoefficients(templates.entries);
    // The writer's crop list is preferred, and the scenario's selection file is read only when
    // that list is empty.
    CropList = writer.m_strCropList.empty() ? ReadCropSelectionList(scenarioDir) : writer.m_strCropList;
    LoadCultivarSlots(m_slots, m_settings);
}

CTabCtrl* TabsOf(const CCultivarRangePage& page)
{
    return page.GetDlgItemAs<CTabCtrl>(kTabs);
}

void CCultivarRangePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Only the slot on show is exchanged, so CurrentCrop must still name the crop whose values are
    // in the edits.
    const int s = CurrentCrop;
    for (int c = 0; c < kCultivarCoefficients; ++c) {
        const RowIds& r = kRows[c];
        if (pDX->m_bSaveAndValidate) {
            // An edit that still shows its member's value keeps the full value.
            for (auto [id, member] : {std::pair{r.minimum, &m_slots.lower[c][s]}, std::pair{r.initial, &m_slots.initial[c][s]},
                     std::pair{r.maximum, &m_slots.upper[c][s]}})
                if (GetDlgItemText(id) != DoubleToStrStream(*member))
                    DDX_Text(pDX, id, *member);
        }
        DDX_Check(pDX, r.fit, m_slots.fit[c][s]);
    }
    // ShowValues writes the same text form that the save branch compares with, which is how an
    // untouched edit is recognised.
    if (!pDX->m_bSaveAndValidate)
        ShowValues();
}

bool CCultivarRangePage::OnInitDialog()
{
    OnSelChange(kList, [this] { OnSelchangeCropList(); });
    OnTabChanged(kTabs, [this] { OnSelchangeCropTab(); });
    OnClicked(kGenerateCurrent, [this] { OnGenerateCurrentCrop(); });
    OnClicked(kGenerateAll, [this] { OnGenerateAllCrops(); });
    OnClicked(kRemove, [this] { OnRemoveCrop(); });
    CPropertyPage::OnInitDialog();
    // Rows start locked; picking a crop below unlocks those its type uses.
    LockAllRows();
    auto* list = GetDlgItemAs<CListBox>(kList);
    m_dssatLines = ListedCropLines(CropList);
    for (const std::string& line : m_dssatLines)
        list->AddString(line);
    m_listUsable = !m_dssatLines.empty();
    if (m_listUsable) {
        // The stored record goes into a local copy, because only the current crop's type and list
        // index are wanted here. The type test keeps a slot that never had a crop, whose index may
        // be 0, from selecting the first line.
        CultivarSlots record;
        LoadSlots(record);
        const int index = record.listIndex[CurrentCrop];
        if (record.type[CurrentCrop] != 0 && index >= 0 && index < int(m_dssatLines.size())) {
            list->SetCurSel(index);
            OnSelchangeCropList();
        }
    } else {
        list->ResetContent();
        list->AddString("No DSSAT/CROPGROW Crops Found.");
        list->EnableWindow(false);
    }
    // Must follow the selection above, which zeroes the edits and reads initial values from the
    // file. This puts the stored bounds, initial values and fit flags back.
    LoadFromSettings();
    BuildCropTabs();
    m_shown = true;
    // The snapshot comes last, so whatever opening the page put into m_slots does not count as an
    // edit.
    m_shownSlots = m_slots;
    m_shownTabs = TabCount();
    return true;
}

// The test of m_shown comes first, so that a page not yet shown answers true without asking for
// its tabs.
bool CCultivarRangePage::SlotsEdited() const
{
    // Array by array: the struct's padding holds nothing to compare.
    const CultivarSlots& a = m_slots;
    const CultivarSlots& b = m_shownSlots;
    // The arrays arrive by reference, so sizeof covers the whole array and not a pointer. The
    // comparison is by bytes, so 0.0 and -0.0 count as different.
    const auto same = [](const auto& x, const auto& y) { return std::memcmp(x, y, sizeof x) == 0; };
    return !m_shown || TabCount() != m_shownTabs || !same(a.lower, b.lower) || !same(a.initial, b.initial) ||
           !same(a.upper, b.upper) || !same(a.fit, b.fit) || !same(a.type, b.type) || !same(a.listIndex, b.listIndex);
}

void CCultivarRangePage::LoadFromSettings()
{
    // Loading into a temporary allows only four arrays to be taken over; type and listIndex in
    // m_slots keep what the crop selection set.
    const CultivarSlots loaded = [this] {
        CultivarSlots s;
        LoadSlots(s);
        return s;
    }();
    for (int c = 0; c < kCultivarCoefficients; ++c)
        for (int k = 0; k < kCropSlots; ++k) {
            m_slots.lower[c][k] = loaded.lower[c][k];
            m_slots.initial[c][k] = loaded.initial[c][k];
            m_slots.upper[c][k] = loaded.upper[c][k];
            m_slots.fit[c][k] = loaded.fit[c][k];
        }
    // Without the tab control there is nothing to display, and the values are still loaded.
    if (!GetDlgItem(kTabs))
        return;
    ShowValues();
    ShowFitFlags();
}

void CCultivarRangePage::ShowValues()
{
    const int s = CurrentCrop;
    for (int c = 0; c < kCultivarCoefficients; ++c) {
        SetDlgItemText(kRows[c].minimum, DoubleToStrStream(m_slots.lower[c][s]));
        SetDlgItemText(kRows[c].initial, DoubleToStrStream(m_slots.initial[c][s]));
        SetDlgItemText(kRows[c].maximum, DoubleToStrStream(m_slots.upper[c][s]));
    }
}

void CCultivarRangePage::ShowFitFlags()
{
    for (int c = 0; c < kCultivarCoefficients; ++c)
        CheckDlgButton(kRows[c].fit, m_slots.fit[c][CurrentCrop] ? 1 : 0);
}

void CCultivarRangePage::LockAllRows()
{
    for (const RowIds& r : kRows) {
        GetDlgItemAs<CEdit>(r.minimum)->SetReadOnly(true);
        GetDlgItemAs<CEdit>(r.maximum)->SetReadOnly(true);
        EnableItem(r.fit, false);
    }
}

// Only unlocks, so LockAllRows has to run first or rows of the previous type would stay editable.
// Type 0 means no crop: the rows stay locked and the list loses its selection.
void CCultivarRangePage::UnlockRowsForType(int type)
{
    if (type == 0) {
        GetDlgItemAs<CListBox>(kList)->SetCurSel(-1);
        return;
    }
    for (int c = 0; c < kCultivarCoefficients; ++c)
        if (IsEditableForType(type, c)) {
            GetDlgItemAs<CEdit>(kRows[c].minimum)->SetReadOnly(false);
            GetDlgItemAs<CEdit>(kRows[c].maximum)->SetReadOnly(false);
            EnableItem(kRows[c].fit, true);
        }
}

void CCultivarRangePage::OnSelchangeCropList()
{
    const int s = CurrentCrop;
    // The display is cleared before anything can fail, so an error below does not leave the
    // previous crop's numbers on show. The cleared bounds and fit flags reach m_slots with the
    // next UpdateData(true).
    for (const RowIds& r : kRows) {
        for (int id : {r.minimum, r.initial, r.maximum})
            SetDlgItemText(id, "0");
        CheckDlgButton(r.fit, 0);
    }
    for (int c = 0; c < kCultivarCoefficients; ++c)
        m_slots.initial[c][s] = 0;
    auto* list = GetDlgItemAs<CListBox>(kList);
    const int index = list->GetCurSel();
    // Also covers the placeholder text of an unusable list, which has no entry in m_dssatLines.
    if (index < 0 || index >= int(m_dssatLines.size()))
        return;
    m_slots.listIndex[s] = index;
    const std::string& text = m_dssatLines[size_t(index)];
    const std::string fileName = CultivarFileForCrop(text);
    std::vector<std::string> lines;
    if (fileName.empty()) {
        NivorMessageBox(this, "Error: \"" + text + "\" names no DSSAT species with a cultivar file.\nChoose another crop.",
                        "NIVOR2", MB_OK);
        return;
    }
    const std::string wanted = nivor::JoinPath(m_scenarioDir, fileName);
    const std::string path = nivor::FindPathNoCase(wanted);
    if (path.empty()) {
        NivorMessageBox(this,
                        "Error: " + wanted + " can not be found.\nSave the scenario's DSSAT cultivars (Crops) to write it.",
                        "NIVOR2", MB_OK);
        return;
    }
    if (const nivor::FileResult read = nivor::ReadTextLines(path, lines); !read.ok) {
        NivorMessageBox(this, "Error: " + read.error + "\nCheck that the file can be read.", "NIVOR2", MB_OK);
        return;
    }
    const int type = CropModelTypeFromFileName(fileName);
    const CultivarReadResult r = ReadCultivarCoefficients(lines, CultivarKey(text), type);
    if (const std::string problem = CultivarReadProblem(r, fileName, text); !problem.empty()) {
        NivorMessageBox(this, problem, "NIVOR2", MB_OK);
        return;
    }
    // Coefficients that the line did not give keep the 0 set above.
    for (int c = 0; c < kCultivarCoefficients; ++c)
        if (r.read[c]) {
            m_slots.initial[c][s] = r.values[c];
            char shown[64];
            std::snprintf(shown, sizeof shown, "%.8G", r.values[c]);
            SetDlgItemText(kRows[c].initial, shown);
        }
    m_slots.type[s] = type;
    // Writes to the settings at once, without waiting for apply.
    StoreCropTypeNow(s, type);
    // While the page is opening there are no tabs yet; BuildCropTabs labels them later.
    if (GetDlgItem(kTabs) && TabsOf(*this)->GetItemCount() > 0)
        LabelCropTabs();
    LockAllRows();
    UnlockRowsForType(type);
}

int CCultivarRangePage::TabCount() const
{
    return TabsOf(*this)->GetItemCount();
}

std::string CCultivarRangePage::TabLabel(int tab) const
{
    return TabsOf(*this)->GetItemText(tab);
}

// A stored count of 0 or 1 gives "Crop 1" and "Add Crop"; a count of 2 gives two crop tabs and
// "Add Crop". When the crops fill all slots there is no "Add Crop" tab. Tab position equals slot
// index, which the other methods rely on.
void CCultivarRangePage::BuildCropTabs()
{
    // At least one crop tab; the record's count changes only when the page
    // applies what the user chose.
    const int crops = std::max(int(RecordCropCount()), 1);
    CTabCtrl* tabs = TabsOf(*this);
    const int n = std::min(crops, kCropSlots);
    for (int i = 0; i < n; ++i)
        tabs->InsertItem(i, CropLabel(i + 1));
    if (n < kCropSlots)
        tabs->InsertItem(n, "Add Crop");
    LabelCropTabs();
    tabs->SetCurSel(0);
}

void CCultivarRangePage::LabelCropTabs()
{
    CTabCtrl* tabs = TabsOf(*this);
    const int count = tabs->GetItemCount();
    // Normally the last tab is "Add Crop" and is left out. With kCropSlots tabs the last one may
    // be a crop, so it is examined too, and the test for type 0 spares it when its slot is unused.
    const int examined = count == kCropSlots ? count : count - 1;
    for (int i = 0; i < examined && i < kCropSlots; ++i) {
        if (m_slots.type[i] == 0)
            continue;
        const int index = m_slots.listIndex[i];
        const std::string line = index >= 0 && index < int(m_dssatLines.size()) ? m_dssatLines[size_t(index)] : "";
        tabs->SetItemText(i, CropTabLabel(line));
    }
}

// The last tab becomes a crop tab and a new "Add Crop" goes behind it: two tabs become "Crop 2" at
// position 1 and "Add Crop" at position 2. With five tabs none is added, so five is the limit.
void CCultivarRangePage::AddCropTab()
{
    CTabCtrl* tabs = TabsOf(*this);
    const int count = tabs->GetItemCount();
    tabs->SetItemText(count - 1, CropLabel(count));
    if (count <= 4)
        tabs->InsertItem(count, "Add Crop");
}

// Does not save the edits; a caller that wants them kept calls UpdateData(true) first. CurrentCrop
// is set before the Show methods because they read it.
void CCultivarRangePage::SelectTab(int tab)
{
    TabsOf(*this)->SetCurSel(tab);
    CurrentCrop = tab;
    const int index = m_slots.listIndex[tab];
    GetDlgItemAs<CListBox>(kList)->SetCurSel(m_listUsable ? index : -1);
    ShowValues();
    ShowFitFlags();
    LockAllRows();
    UnlockRowsForType(m_slots.type[tab]);
}

void CCultivarRangePage::OnSelchangeCropTab()
{
    // The tab control already shows the new choice, but CurrentCrop still names the old crop, so
    // its edits land in its own slot.
    UpdateData(true);
    CTabCtrl* tabs = TabsOf(*this);
    const int chosen = tabs->GetCurSel();
    if (chosen < 0)
        return;
    // The added crop takes the position of the tab just chosen, so the same index then selects it.
    if (chosen == tabs->GetItemCount() - 1)
        AddCropTab();
    SelectTab(std::min(chosen, kCropSlots - 1));
}

// The ranges are generated in m_slots, not in the edits, so they have to be redrawn to be seen.
void CCultivarRangePage::OnGenerateCurrentCrop()
{
    m_slots.GenerateRanges(CurrentCrop);
    ShowValues();
}

void CCultivarRangePage::OnGenerateAllCrops()
{
    const int tabs = TabCount();
    // Below kCropSlots tabs the last one is "Add Crop" and has no crop: three tabs mean slots 0
    // and 1.
    const int n = tabs < kCropSlots ? tabs - 1 : tabs;
    for (int k = 0; k < n && k < kCropSlots; ++k)
        m_slots.GenerateRanges(k);
    ShowValues();
}

void CCultivarRangePage::OnRemoveCrop()
{
    // Saves first, so that bounds just typed are counted when deciding whether to ask.
    UpdateData(true);
    CTabCtrl* tabs = TabsOf(*this);
    const int s = std::max(tabs->GetCurSel(), 0);
    if (m_slots.HasBounds(s)) {
        char text[200];
        std::snprintf(text, sizeof text,
            "Warning! All parameter bounds for crop %d will be lost.\nDo you still wish to delete crop %d?", s + 1, s + 1);
        if (AskBeforeDestroying(this, text, "NIVOR2", MB_YESNO, IDYES, "Delete Crop") != IDYES)
            return;
    }
    const int n = tabs->GetItemCount();
    // Gets the tab count from before the removal, so it must run ahead of the tab changes below.
    m_slots.RemoveSlot(s, n);
    // A full row has no "Add Crop" tab, so removing a crop there makes room for one.
    if (s == 4 || tabs->GetItemText(n - 1).find("Add") == std::string::npos) {
        tabs->DeleteItem(s);
        tabs->InsertItem(tabs->GetItemCount(), "Add Crop");
    } else {
        // Drops the last crop tab, whichever crop was removed, since the tabs are renumbered
        // below. With three crops and "Add Crop", n is 4 and tab 2 goes, leaving two crops.
        tabs->DeleteItem(n - 2);
    }
    // The remaining crop tabs are numbered afresh.
    for (int i = 0; i < tabs->GetItemCount() - 1; ++i)
        tabs->SetItemText(i, CropLabel(i + 1));
    int next;
    // The only crop was removed and just "Add Crop" is left; AddCropTab turns it into "Crop 1" and
    // appends a new one.
    if (n == 2) {
        AddCropTab();
        next = 0;
    } else {
        next = s > 0 ? s - 1 : 0;
    }
    // Goes straight to SelectTab, because the edits still hold the removed crop's values and
    // saving them would overwrite a remaining slot.
    SelectTab(next);
    // Renumbering replaced the crop names, so they are put back for slots that have a type.
    LabelCropTabs();
}

// Edits are saved first so that the check sees what is on screen. The callback returns true when
// the user presses Cancel on a message.
bool CPEST_Edit_Cultivar::CheckRanges()
{
    UpdateData(true);
    return m_slots.CheckRanges([this](const std::string& text) {
        return NivorMessageBox(this, text, "NIVOR2", MB_OKCANCEL) == IDCANCEL;
    });
}

void CPEST_Edit_Cultivar::LoadSlots(CultivarSlots& target) const
{
    LoadCultivarSlots(target, m_settings);
}

int32_t& CPEST_Edit_Cultivar::RecordCropCount()
{
    return m_settings.NumCalibratedCrops;
}

void CPEST_Edit_Cultivar::StoreCropTypeNow(int slot, int type)
{
    m_settings.CropModelType[slot] = type;
}

std::vector<std::string> CPEST_Edit_Cultivar::ListedCropLines(const std::string& cropList) const
{
    return CPestFileWriter::SortedDssatCropLines(cropList);
}

// Without edits the settings are left alone. Otherwise the comparison must come before
// StoreCultivarSlots, since afterwards slots and settings would agree and the run steps would
// never be cleared.
bool CPEST_Edit_Cultivar::OnApply()
{
    if (!SlotsEdited())
        return CPropertyPage::OnApply();
    m_settings.NumCalibratedCrops = m_slots.CountCalibratedCrops(TabCount());
    if (CultivarSlotsDiffer(m_slots, m_settings))
        ClearRunSteps(m_settings);
    StoreCultivarSlots(m_slots, m_settings);
    return CPropertyPage::OnApply();
}
