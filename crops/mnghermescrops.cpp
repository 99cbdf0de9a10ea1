/*
 * Edits the list of HERMES crops belonging to a scenario, starting from crops of the database or
 * from a blank one. One crop at a time is on screen: ShowCurrentCrop fills the controls from
 * m_userCrops[m_current], and SaveCurrentCrop parses them back and refuses bad input. Tabs are
 * kept in the order of m_userCrops, so an index serves both. Tab changes, adding, the phase dialog
 * and OnOK go through SaveCurrentCrop first and stop if it fails. OnOK compares the list with the
 * one read at the start and writes the scenario's file only when a write is called for.
 */
#include "crops/mnghermescrops.h"

#include "crops/hermesphases.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/gridcontrol.h"
#include "platform/griddesign.h"
#include "platform/prompter.h"
#include "platform/unreadprompt.h"
#include "platform/spreadsheet3.h"
#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <climits>
#include <utility>

namespace {

using M = CMngHERMESCrops;

const char* const kNoCropsNote = "NIVOR (HERMES-SUCROS): No User Crops Defined! Add new crop above.";

// Tells which of the two member pointers of a Field is set; the other one is null and must not be
// used.
enum class Kind { Real, Int };

// Ties an edit to a crop member through a pointer to member, so that one loop can show or parse
// all of them. The text is both the label on screen and the start of the error message when the
// value is refused.
struct Field {
    int edit;
    int label;
    const char* text;
    Kind kind;
    float CHERMESCrop::*real;
    int CHERMESCrop::*integer;
};

// BuildTemplate places the entries by position: 0 to 11 fill the two columns, 12 and 13 the
// cutting biomass, 14 the number of phases. An entry inserted in the middle shifts those behind it
// into other places, and the loop limits there must follow.
const Field kFields[] = {
    {2388, 2380, "CO2 assimilation rate (kg CO2/ha leaf/h)", Kind::Real, &CHERMESCrop::m_fCO2Assim, nullptr},
    {2389, 2381, "Type of temperature dependency (C3 = 1/ C4 = 2)", Kind::Int, nullptr, &CHERMESCrop::m_nTempType},
    {2390, 2382, "Minimum temperature crop growth    [C]", Kind::Real, &CHERMESCrop::m_fMinTemp, nullptr},
    {2391, 2383, "Maximum effective rooting depth [cm]", Kind::Int, nullptr, &CHERMESCrop::m_nRootDepth},
    {2392, 2384, "Crop N-content function no. [1..8]", Kind::Int, nullptr, &CHERMESCrop::m_nNFunction},
    {2268, 2385, "Initial Kc factor for evapotranspiration (Kcini)", Kind::Real, &CHERMESCrop::m_fKcIni, nullptr},
    {2264, 2386, "Start concentration N in ab. gr. biomass [% i dry matter]", Kind::Real,
     &CHERMESCrop::m_fStartNShoot, nullptr},
    {2265, 2387, "Start concentration N in roots [% i. dry matter]", Kind::Real, &CHERMESCrop::m_fStartNRoot,
     nullptr},
    {2266, 2396, "Crop CO2 Method [1=Nonhebel,2=Hoffmann,3=Mitchell]", Kind::Int, nullptr,
     &CHERMESCrop::m_nCO2Method},
    {2270, 2397, "Maximum Daily N Uptake [kg-N/ha]", Kind::Real, &CHERMESCrop::m_fMaxNUptake, nullptr},
    {2267, 2398, "Maximum Plant Height [cm]", Kind::Real, &CHERMESCrop::m_fMaxHeight, nullptr},
    {2269, 2399, "Plant Biomass at 1/2 Max Height [g/plant OR kg/ha]", Kind::Real,
     &CHERMESCrop::m_fHalfHeightBiomass, nullptr},
    {2413, 2410, "Leaf Biomass", Kind::Real, &CHERMESCrop::m_fMinLeafBiomass, nullptr},
    {2395, 2411, "Stem Biomass", Kind::Real, &CHERMESCrop::m_fMinStemBiomass, nullptr},
    {2404, 2407, "Number of Development Phases (>=3)", Kind::Int, nullptr, &CHERMESCrop::m_nPhases},
};

struct Check {
    int id;
    const char* text;
};
// The position here is the index into m_abOrgans. Roots have no check box, so Leaves are 0 in this
// table but 1 in the weight and maintenance arrays, which begin with Roots.
const Check kOrganChecks[4] = {{1678, "Leaves"}, {1679, "Stems"}, {1680, "Ears"}, {1681, "Other"}};

// The column order is the organ order of m_afInitWeight and m_afMaintRate. Cells are text, so what
// is typed stays as it is until SaveCurrentCrop parses it. The two row headers are set in
// OnInitDialog.
GridDesign WeightGridDesign()
{
    GridDesign d{2, {}};
    for (const char* organ : {"Roots", "Leaves", "Stems", "Ears", "Other"})
        d.columns.push_back({organ, CellFormat::Text(), 9});
    d.rowHeaderWidth = 26;
    return d;
}

// Puts the fixed controls first and then places the edits from kFields and the check boxes. The
// weight grid is not part of the template; OnInitDialog creates it.
DialogTemplate BuildTemplate()
{
    DialogTemplate t{"HERMES Crop Input", {
        {IDC_STATIC, Ctl::GroupBox, "Add User Crop From Database", 0, At(10, 10, 260, 170)},
        {2403, Ctl::Static, "Choose Base Crop", 0, At(22, 34, 236, 20)},
        {M::IDC_BASE, Ctl::Combo, "", Sty::DropDownList, At(22, 56, 236, 26)},
        {M::IDC_ADD, Ctl::Button, "Add Crop", 0, At(22, 100, 236, 32)},
        {IDC_STATIC, Ctl::GroupBox, "Exit Options", 0, At(10, 190, 260, 112)},
        {IDOK, Ctl::Button, "Save and Exit", 0, At(22, 214, 236, 32)},
        {IDCANCEL, Ctl::Button, "Exit", 0, At(22, 256, 236, 32)},
        {M::IDC_NOTE, Ctl::Static, "Note: Any changes to the crops are permanent when saving and exiting.",
         Sty::MultiLine, At(14, 312, 252, 80)},
        {2374, Ctl::GroupBox, "HERMES Crop", 0, At(280, 10, 1092, 640)},
        {M::IDC_TAB, Ctl::Tab, "", 0, At(292, 32, 1068, 30)},
        {2405, Ctl::Static, "Crop Cultivar Name (7 characters):", 0, At(300, 74, 250, 20)},
        {M::IDC_NAME, Ctl::Edit, "", 0, At(552, 72, 100, 24)},
        {2406, Ctl::Static, "Crop Type:", 0, At(680, 74, 90, 20)},
        {M::IDC_TYPE, Ctl::Combo, "", 0, At(772, 72, 240, 26)},
        {2393, Ctl::GroupBox, "Initial Crop Parameters", 0, At(292, 106, 1068, 222)},
        {2394, Ctl::GroupBox, "Plant Description", 0, At(292, 336, 1068, 260)},
        {2408, Ctl::GroupBox, "Above Ground Organs", 0, At(302, 358, 200, 132)},
        {2409, Ctl::GroupBox, "Minimum Biomass After Cutting (kg/ha)", 0, At(510, 358, 300, 90)},
        {2412, Ctl::GroupBox, "Initial Weights, Maintenance Rates", 0, At(510, 456, 840, 130)},
        {2294, Ctl::GroupBox, "Other Plant Properties", 0, At(820, 358, 530, 90)},
        {M::IDC_DEV_PHASES, Ctl::Button, "Development Phase Data", 0, At(302, 604, 230, 32)},
        {M::IDC_REMOVE, Ctl::Button, "Remove Current Crop", 0, At(542, 604, 200, 32)},
    }, 1384, 660};
    // The twelve parameters in two columns, then the cutting biomass. The
    // labels are wide enough for the longest ("Start concentration N ...").
    for (int i = 0; i < 12; ++i) {
        // Entry 7, for example, is second in the right column: x = 840, y = 128 + 1 * 32 = 160,
        // with its edit at x = 1284.
        const int x = i < 6 ? 302 : 840;
        const int y = 128 + (i % 6) * 32;
        t.controls.push_back({kFields[i].label, Ctl::Static, kFields[i].text, 0, At(x, y + 2, 440, 20)});
        t.controls.push_back({kFields[i].edit, Ctl::Edit, "", 0, At(x + 444, y, 76, 24)});
    }
    for (int i = 12; i < 14; ++i) {
        const int y = 382 + (i - 12) * 30;
        t.controls.push_back({kFields[i].label, Ctl::Static, kFields[i].text, 0, At(520, y + 2, 120, 20)});
        t.controls.push_back({kFields[i].edit, Ctl::Edit, "", 0, At(650, y, 80, 24)});
    }
    t.controls.push_back({kFields[14].label, Ctl::Static, kFields[14].text, 0, At(302, 504, 200, 40)});
    // Applies to the label pushed just before, so it has to come before the next push_back. The
    // caption is too long for one line of 200 and needs to wrap.
    t.controls.back().style = Sty::MultiLine;
    t.controls.push_back({kFields[14].edit, Ctl::Edit, "", 0, At(302, 548, 80, 24)});
    for (int i = 0; i < 4; ++i)
        t.controls.push_back({kOrganChecks[i].id, Ctl::CheckBox, kOrganChecks[i].text, 0,
                              At(314, 380 + i * 26, 170, 22)});
    // ShowCurrentCrop and SaveCurrentCrop use these three ids as plain numbers, so a change here
    // has to be made there as well.
    const Check others[3] = {{1812, "Perennial"}, {1813, "Legume"}, {1814, "N Fixing Nodules"}};
    for (int i = 0; i < 3; ++i)
        t.controls.push_back({others[i].id, Ctl::CheckBox, others[i].text, 0, At(832, 378 + i * 22, 300, 22)});
    return t;
}

// Parses one edit into the crop and writes the member only when the text is accepted. On a refusal
// it sets error to the field's caption followed by the problem and returns false; on success error
// is left untouched.
bool TakeNumber(CControlsHost& host, const Field& f, CHERMESCrop& crop, std::string& error)
{
    const std::string text = host.GetDlgItemText(f.edit);
    NumberStatus status;
    if (f.kind == Kind::Real) {
        float v = 0;
        status = ParseFloat(text, v);
        if (status == NumberStatus::Ok)
            crop.*f.real = v;
    } else {
        int v = 0;
        // The phase count is recognised by its member pointer and kept within 0 to
        // kMaxHermesPhases. The other whole numbers may use the full range of int.
        const int hi = f.integer == &CHERMESCrop::m_nPhases ? kMaxHermesPhases : INT_MAX;
        const int lo = f.integer == &CHERMESCrop::m_nPhases ? 0 : INT_MIN;
        status = ParseIntInRange(text, v, lo, hi);
        if (status == NumberStatus::Ok)
            crop.*f.integer = v;
    }
    if (status != NumberStatus::Ok)
        error = std::string(f.text) + ": " + DescribeNumberProblem(status, text);
    return status == NumberStatus::Ok;
}

} // namespace

// Drops the code before the first dash and appends the name: type "MZ-Maize" with name "X1" gives
// "Maize X1", and "OF-OilRaddish-Fall" keeps its second dash. A type without a dash is used whole,
// and an empty one leaves a blank before the name.
std::string HermesTabTitle(const CHERMESCrop& crop)
{
    const std::size_t dash = crop.m_strType.find('-');
    const std::string type = dash == std::string::npos ? crop.m_strType : crop.m_strType.substr(dash + 1);
    return type + " " + crop.m_strName;
}

// The chosen entry goes into the crop's type unchanged, with its trailing blank. The lookup in
// ShowCurrentCrop matches beginnings, so a type "MZ-Maize" without the blank still finds its
// entry.
const std::vector<std::string>& CMngHERMESCrops::CropTypes()
{
    static const std::vector<std::string> types{
        "AA-Alfalfa ",         "AP-Apple ",          "BA-Spring Barley ",   "BM-Bermudagrass ", "BS-Sugarbeet ",
        "CP-Cowpea ",          "GR-Grass ",          "MT-Mustard ",         "MZ-Maize ",        "OF-OilRaddish-Fall ",
        "OR-Oilseed Rape ",    "OS-OilRaddish-Spring ", "OT-Oat ",          "PT-Potato ",       "SB-Soybean ",
        "SU-Sunflower ",       "SW-Spring Wheat ",   "WG-Winter Barley ",   "WH-Winter Wheat ", "WR-Winter Rye ",
        "WT-Turnip Rape ",     "UD-User Def "};
    return types;
}

// ShowCropControls shows or hides the controls named here together. A new control that belongs to
// the crop has to be added by hand, since the list is not derived from kFields.
const std::vector<int>& CMngHERMESCrops::CropControlIds()
{
    static const std::vector<int> ids{2375, 2376, 2388, 2389, 2390, 2391, 2392, 2268, 2264, 2265, 1678, 1679,
                                      1680, 1681, 2413, 2401, 2266, 2388, 2395, 2373, 2404, 2377, 2406, 2374,
                                      2393, 2394, 2398, 2294, 2399, 2396, 2397, 2407, 2380, 2381, 2382, 2383,
                                      2384, 2385, 2386, 2387, 2405, 2410, 2411, 2412, 2408, 2400, 2409, 1812,
                                      1813, 2266, 2267, 2269, 2270, 1814};
    return ids;
}

CMngHERMESCrops::CMngHERMESCrops(std::string scenarioFolder, std::string databaseFolder, QWidget* parent)
    : CDialogEx(IDD, BuildTemplate(), parent),
      m_scenarioFolder(std::move(scenarioFolder)),
      m_databaseFolder(std::move(databaseFolder))
{
    OnClicked(IDC_ADD, [this] { OnAddCrop(); });
    OnClicked(IDC_REMOVE, [this] { OnRemoveCrop(); });
    OnClicked(IDC_DEV_PHASES, [this] { OnDevelopmentPhases(); });
    // Runs before the selection moves, while m_current still names the crop whose fields are on
    // screen. Its result says whether they could be taken.
    OnTabChanging(IDC_TAB, [this] { return SaveCurrentCrop(); });
    OnTabChanged(IDC_TAB, [this] { OnTabChange(); });
    OnEditChange(IDC_NAME, [this] { OnNameChange(); });
}

// The order matters: LoadUserCrops ends up showing the first crop, which needs the weight grid and
// the filled type list to be there already.
bool CMngHERMESCrops::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    GetDlgItemAs<CEdit>(IDC_NAME)->SetLimitText(7);
    CSpreadSheet3* grid = CreateGridControl(*this, IDC_GRID, WeightGridDesign(), At(520, 478, 820, 96));
    // SaveCurrentCrop also uses the row headers, to name the cell in its error message.
    grid->Core().setRowHeader(1, "Initial Wt. [kg*d.m./ha]");
    grid->Core().setRowHeader(2, "Maintenance Rate");
    auto* types = GetDlgItemAs<CComboBox>(IDC_TYPE);
    for (const std::string& type : CropTypes())
        types->AddString(type);
    LoadBaseCrops();
    LoadUserCrops();
    return true;
}

void CMngHERMESCrops::LoadBaseCrops()
{
    std::string bytes;
    const std::string path = nivor::ResolvePathNoCase(nivor::JoinPath(m_databaseFolder, kHermesFile));
    if (nivor::ReadFileBytes(path, bytes).ok) {
        const HermesRead r = CHermesCropFile().ReadCrops(bytes, path, m_baseCrops);
        if (!r.ok)
            NivorMessageBox(this, r.error + "\nThe base crops of the database are not offered; \"NewCrop\" is.",
                            "NIVOR2", MB_OK | MB_ICONWARNING);
    }
    // A blank crop always closes the list, so there is something to start from even when the
    // database gave no crops.
    CHERMESCrop newCrop;
    newCrop.m_strName = "NewCrop";
    m_baseCrops.push_back(newCrop);
    auto* base = GetDlgItemAs<CComboBox>(IDC_BASE);
    // The combo is filled in the order of m_baseCrops and is not sorted, because OnAddCrop uses
    // the selected position as the index into that vector.
    for (const CHERMESCrop& c : m_baseCrops)
        base->AddString(c.m_strType + " " + c.m_strName);
}

// A scenario without the file simply starts with no crops. A file that exists but fails to be read
// or parsed is noted in m_unread, which OnOK hands on before it saves.
void CMngHERMESCrops::LoadUserCrops()
{
    std::string bytes;
    const std::string path = nivor::ResolvePathNoCase(nivor::JoinPath(m_scenarioFolder, kHermesFile));
    if (nivor::PathExists(path)) {
        // A file that cannot be read shows no crops, and a save that would
        // replace it asks first.
        const nivor::FileResult f = nivor::ReadFileBytes(path, bytes);
        // Brings a failure to read the bytes and a failure to parse them into one result, so that
        // a single test covers both.
        const HermesRead r = f.ok ? CHermesCropFile().ReadCrops(bytes, path, m_userCrops) : HermesRead{false, f.error};
        if (!r.ok)
            m_unread = {kHermesFile, "crop", "crops", nivor::kWholeFileUnread, r.error};
    }
    // The state OnOK compares with; it must be copied before the user can change anything.
    m_readCrops = m_userCrops;
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_TAB);
    for (const CHERMESCrop& c : m_userCrops)
        tabs->InsertItem(-1, HermesTabTitle(c));
    if (m_userCrops.empty()) {
        SetNoteAndShow(kNoCropsNote, false);
    } else {
        // Set before ShowCurrentCrop, which does nothing while m_current is -1.
        m_current = 0;
        tabs->SetCurSel(0);
        ShowCropControls(true);
        ShowCurrentCrop();
    }
    ShowUnreadOnOpen(this, m_unread, false);
}

// Fills the controls from the crop at m_current. The callers set m_current beforehand, because a
// change reported by the name edit is stored by OnNameChange in whichever crop m_current names.
void CMngHERMESCrops::ShowCurrentCrop()
{
    if (m_current < 0)
        return;
    const CHERMESCrop& c = m_userCrops[std::size_t(m_current)];
    SetDlgItemText(IDC_NAME, c.m_strName);
    auto* types = GetDlgItemAs<CComboBox>(IDC_TYPE);
    // An empty type is not looked up, because an empty beginning would match some entry by chance.
    int entry = c.m_strType.empty() ? CB_ERR : types->FindString(0, c.m_strType);
    // Remembers the entry put on screen, even when it is only a fallback. A type "XX-Test" finds
    // nothing and shows entry 0; as long as the selection stays there, SaveCurrentCrop sees no
    // choice by the user and keeps "XX-Test".
    m_shownTypeEntry = entry == CB_ERR ? 0 : entry;
    types->SetCurSel(m_shownTypeEntry);
    // Reals in as many digits as read back the same, so that a crop shown
    // and taken back unedited keeps every value.
    for (const Field& f : kFields)
        SetDlgItemText(f.edit, f.kind == Kind::Real ? FloatToRoundTripStr(c.*f.real) : std::to_string(c.*f.integer));
    GridCore& grid = GetGridControl(*this, IDC_GRID)->Core();
    // Grid columns and rows count from 1 here, so organ 0, the roots, goes into column 1. Row 1
    // holds the initial weights and row 2 the maintenance rates.
    for (int organ = 0; organ < kHermesOrgans; ++organ) {
        grid.setValue(organ + 1, 1, FloatToRoundTripStr(c.m_afInitWeight[std::size_t(organ)]));
        grid.setValue(organ + 1, 2, FloatToRoundTripStr(c.m_afMaintRate[std::size_t(organ)]));
    }
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kOrganChecks[i].id, c.m_abOrgans[std::size_t(i)] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1812, c.m_bPerennial ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1813, c.m_bLegume ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1814, c.m_bNodules ? BST_CHECKED : BST_UNCHECKED);
    // The tab must already be selected at this point, as the title goes to the selected tab.
    RetitleCurrentTab();
}

// Parses the controls into the crop at m_current, and returns false after a message when something
// is refused. Having no current crop counts as success. The working copy starts from the stored
// crop, so data this dialog does not show, such as the phase lists, is carried over unchanged.
bool CMngHERMESCrops::SaveCurrentCrop()
{
    if (m_current < 0)
        return true;
    // Every field is taken into a copy first: a refused field leaves the
    // crop as it was and the dialog showing what was typed.
    CHERMESCrop c = m_userCrops[std::size_t(m_current)];
    std::string error;
    c.m_strName = GetDlgItemText(IDC_NAME);
    if (!IsHermesSection1Text(c.m_strName))
        error = "Crop Cultivar Name: the name cannot hold \"=\", \"(\" or \")\".";
    // The entry shown for a type no entry begins with is the first one: such
    // a type becomes an entry only when the user chooses one. A crop without
    // a type ("NewCrop") takes the entry shown.
    auto* types = GetDlgItemAs<CComboBox>(IDC_TYPE);
    const int sel = types->GetCurSel();
    if (error.empty() && sel >= 0 && (sel != m_shownTypeEntry || c.m_strType.empty()))
        c.m_strType = types->GetLBText(sel);
    // Stops parsing at the first refusal, so the message names the first bad field in table order
    // and a later one cannot replace it.
    for (const Field& f : kFields)
        if (error.empty())
            TakeNumber(*this, f, c, error);
    GridCore& grid = GetGridControl(*this, IDC_GRID)->Core();
    for (int organ = 0; organ < kHermesOrgans && error.empty(); ++organ) {
        // The error text is tested in both loop conditions, so a bad cell ends the whole scan. A
        // refused second row in the third column is reported as "Maintenance Rate, Stems: " and
        // the problem.
        for (int row = 1; row <= 2 && error.empty(); ++row) {
            const std::string text = grid.value(organ + 1, row);
            float v = 0;
            const NumberStatus status = ParseFloat(text, v);
            if (status != NumberStatus::Ok)
                error = grid.rowHeader(row) + ", " + grid.header(organ + 1) + ": " + DescribeNumberProblem(status, text);
            else
                (row == 1 ? c.m_afInitWeight : c.m_afMaintRate)[std::size_t(organ)] = v;
        }
    }
    if (!error.empty()) {
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONERROR);
        return false;
    }
    // Check boxes cannot be refused, so they are read only after the parsed fields have passed.
    for (int i = 0; i < 4; ++i)
        c.m_abOrgans[std::size_t(i)] = IsDlgButtonChecked(kOrganChecks[i].id) == BST_CHECKED;
    c.m_bPerennial = IsDlgButtonChecked(1812) == BST_CHECKED;
    c.m_bLegume = IsDlgButtonChecked(1813) == BST_CHECKED;
    c.m_bNodules = IsDlgButtonChecked(1814) == BST_CHECKED;
    // The single point where the stored crop is replaced; the refusals above return before
    // reaching it.
    m_userCrops[std::size_t(m_current)] = std::move(c);
    return true;
}

void CMngHERMESCrops::ShowCropControls(bool show)
{
    for (int id : CropControlIds())
        ShowItem(id, show);
}

void CMngHERMESCrops::SetNoteAndShow(const std::string& note, bool show)
{
    SetDlgItemText(IDC_NOTE, note);
    ShowCropControls(show);
}

// Appends a copy of the chosen base crop and makes it current. Later edits go to the copy, so the
// same base can be used again.
void CMngHERMESCrops::OnAddCrop()
{
    const int sel = GetDlgItemAs<CComboBox>(IDC_BASE)->GetCurSel();
    if (sel < 0 || sel >= int(m_baseCrops.size())) {
        NivorMessageBox(this, "Error!\nMust select base crop to add a new crop", "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    // The crop shown so far is taken first; a refused field stops the add.
    if (!SaveCurrentCrop())
        return;
    m_userCrops.push_back(m_baseCrops[std::size_t(sel)]);
    ShowCropControls(true);
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_TAB);
    // The tab starts with the name alone; ShowCurrentCrop below gives it the full title through
    // RetitleCurrentTab.
    tabs->InsertItem(-1, m_userCrops.back().m_strName);
    // Needs to change before ShowCurrentCrop, which would otherwise show the former crop under the
    // new tab.
    m_current = int(m_userCrops.size()) - 1;
    tabs->SetCurSel(m_current);
    ShowCurrentCrop();
    SetDlgItemText(IDC_NOTE, "Note: changes are saved automatically. Save + exit changes will save permanently.");
}

// Does not take the fields first, because they belong to the crop that is going away and a refused
// value must not keep it from being removed.
void CMngHERMESCrops::OnRemoveCrop()
{
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_TAB);
    const int sel = tabs->GetCurSel();
    if (sel < 0 || sel >= int(m_userCrops.size())) {
        NivorMessageBox(this, "Error!\nMust select a crop to remove", "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    // Tab and crop are erased at the same position, which keeps the two lists in step.
    tabs->DeleteItem(sel);
    m_userCrops.erase(m_userCrops.begin() + sel);
    if (m_userCrops.empty()) {
        m_current = -1;
        SetNoteAndShow(kNoCropsNote, false);
        return;
    }
    // The last crop becomes current wherever the removed one stood: after removing index 1 of four
    // crops, three are left and index 2 is shown.
    m_current = int(m_userCrops.size()) - 1;
    tabs->SetCurSel(m_current);
    ShowCurrentCrop();
}

// The crop left behind was stored by the changing handler, so this only moves m_current and
// refills the controls.
void CMngHERMESCrops::OnTabChange()
{
    const int sel = GetDlgItemAs<CTabCtrl>(IDC_TAB)->GetCurSel();
    if (sel < 0 || sel >= int(m_userCrops.size()))
        return;
    m_current = sel;
    ShowCurrentCrop();
}

// Stores the name while it is being typed, so that the tab title follows. The characters are
// checked later, in SaveCurrentCrop.
void CMngHERMESCrops::OnNameChange()
{
    if (m_current < 0)
        return;
    m_userCrops[std::size_t(m_current)].m_strName = GetDlgItemText(IDC_NAME);
    RetitleCurrentTab();
}

// Takes the position from the tab control but the text from m_current, so both must refer to the
// same crop when this is called.
void CMngHERMESCrops::RetitleCurrentTab()
{
    auto* tabs = GetDlgItemAs<CTabCtrl>(IDC_TAB);
    if (m_current >= 0 && tabs->GetCurSel() >= 0)
        tabs->SetItemText(tabs->GetCurSel(), HermesTabTitle(m_userCrops[std::size_t(m_current)]));
}

// Takes the fields first, so that the phase dialog works on a crop holding the values on screen,
// including the phase count.
void CMngHERMESCrops::OnDevelopmentPhases()
{
    if (m_current < 0 || !SaveCurrentCrop())
        return;
    // The dialog gets a pointer into the vector. It stays valid because the dialog is modal and
    // m_userCrops is not grown or shrunk until it closes.
    CHERMES_DevelopmentPhases phases(&m_userCrops[std::size_t(m_current)], this);
    phases.DoModal();
}

void CMngHERMESCrops::OnOK()
{
    if (!SaveCurrentCrop())
        return;
    // Compares the crops and their order with what was read, so a change that was undone again
    // does not count as an edit.
    const bool edited = m_userCrops != m_readCrops;
    // Types can come from the files as well as from the list, so those of all crops are tested
    // before writing, not just the one on screen. The test is skipped for an unedited list, which
    // lets the user leave even if the file holds such a type.
    for (const CHERMESCrop& c : m_userCrops)
        if (edited && !IsHermesSection1Text(c.m_strType)) {
            NivorMessageBox(this, "Crop Type \"" + c.m_strType + "\" cannot hold \"=\", \"(\" or \")\".\n"
                                  "Unable to save changes.", "NIVOR2", MB_OK | MB_ICONERROR);
            return;
        }
    // The answer depends on the unread state noted at opening and on whether anything was edited.
    // Only Write goes on to the code below; the other two return.
    switch (AskBeforeSideFileSave(this, m_unread, edited)) {
    case SaveStep::LeaveFile:
        EndDialog(IDOK); // nothing changed: the scenario's file stays byte for byte
        return;
    case SaveStep::StayOpen:
        return;
    case SaveStep::Write:
        break;
    }
    // The database's file is read anew as the template for the header lines. This happens before
    // the scenario's file is touched, so a failure here leaves that file unchanged and the dialog
    // open.
    std::string templ;
    const std::string templPath = nivor::ResolvePathNoCase(nivor::JoinPath(m_databaseFolder, kHermesFile));
    const nivor::FileResult t = nivor::ReadFileBytes(templPath, templ);
    if (!t.ok) {
        NivorMessageBox(this, "Error opening database header file.\n" + t.error +
                                  "\nUnable to save changes: the database's HERMES.dat gives the header lines of "
                                  "the scenario's file. Restore it in the database folder and press Save and Exit "
                                  "again; the scenario's HERMES.dat is left as it was.",
                        "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    const std::string out = nivor::ResolvePathNoCase(nivor::JoinPath(m_scenarioFolder, kHermesFile));
    // Writes the whole list, not only the edited crops. If the write fails, the dialog stays open
    // with the crops still in memory for another try.
    const nivor::FileResult w = nivor::WriteFileAtomic(out, CHermesCropFile().WriteCrops(templ, m_userCrops));
    if (!w.ok) {
        NivorMessageBox(this, "Error opening file to save.\n" + w.error +
                                  "\nUnable to save changes; the scenario's HERMES.dat is left as it was. Make "
                                  "room or allow writing in the scenario folder and press Save and Exit again.",
                        "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
