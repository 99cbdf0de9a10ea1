/*
 * Builds the pages of the PEST wizard and gathers what the user enters into the sheet's own
 * WizardSettings and Groups. The page builders lay out a template and list the ids of its edits;
 * on Next, CWizardDeviationPage reads those edits in list order and hands the numbers to a
 * callback, which applies them with the site's values. An id's place in the list is therefore the
 * number's index in the callback, and the two must change together. The calibration settings in
 * the scenario's records are written only when the finish page calls ApplyToSettings.
 */
#include "estimation/pestwizard.h"

#include "estimation/cultivarfile.h"
#include "estimation/cultivarslots.h"
#include "platform/controls_lists.h"
#include "platform/prompter.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

namespace {

// The label opens a new row and the edits follow it on that row through Sty::SameRow, so the order
// of ids is the order of the columns. The edits start at "0", which stands for no deviation
// entered.
void AddDeviationRow(DialogTemplate& t, const std::string& label, std::vector<int> ids)
{
    t.controls.push_back({IDC_STATIC, Ctl::Static, label, Sty::MultiLine});
    for (int id : ids)
        t.controls.push_back({id, Ctl::Edit, "0", Sty::SameRow});
}

std::unique_ptr<CPropertyPage> StartPage()
{
    return std::make_unique<CPropertyPage>(300, DialogTemplate{"",
        {
            {IDC_STATIC, Ctl::Static, "Welcome to the PEST - Wizard!"},
            {IDC_STATIC, Ctl::Static,
                "This wizard offers a simplified and stream-lined way to use the PEST Software to better calibrate "
                "your scenario",
                Sty::MultiLine},
            {IDC_STATIC, Ctl::Static,
                "Please note that, if you have already added PEST to your scenario, running through this wizard will "
                "overwrite your existing PEST data. If you do not wish to overwrite current data, please press "
                "\"Cancel\" now.",
                Sty::MultiLine},
            {IDC_STATIC, Ctl::Static,
                "PEST Is capible of far more than can be accessed through this wizard, for further information, "
                "please see the PEST documentation.",
                Sty::MultiLine},
            {IDC_STATIC, Ctl::Static, "For Help, on any screen, press F1"},
        }});
}

std::unique_ptr<CPropertyPage> PesticidePage()
{
    // labels[p] and ids[p] describe the same property, so both tables must keep the same row
    // order.
    static const char* labels[7] = {"Soil Surface\nBiotic Halflife:", "Soil Profile \nLumped Halflife:",
        "Soil Subsurface\nAbiotic Halflife:", "Soil Subsurface\nAerobic Halflife:",
        "Soil Subsurface\nAnaerobic Halflife:", "Daughter Product\nForm %:",
        "Neutral Sorption\nCoefficient for\nSoil OM (koc)"};
    // One row for each property and one column for each of the three pesticides.
    static const int ids[7][3] = {{1749, 1746, 1752}, {1698, 1701, 1704}, {1720, 1728, 1736}, {1830, 1761, 1767},
        {1831, 1764, 1770}, {1723, 1731, 1739}, {1744, 1063, 1065}};
    DialogTemplate t{"", {{IDC_STATIC, Ctl::Static, "Pesticides."}, {IDC_STATIC, Ctl::Static, ""},
                             {IDC_STATIC, Ctl::Static, "Pesticide 1", Sty::SameRow},
                             {IDC_STATIC, Ctl::Static, "Pesticide 2", Sty::SameRow},
                             {IDC_STATIC, Ctl::Static, "Pesticide 3", Sty::SameRow}}};
    // The rows are shown property by property, but the callback wants all seven properties of one
    // pesticide together, so the ids are collected in a second pass with the loops swapped.
    std::vector<int> editIds; // slot by slot
    for (int p = 0; p < 7; ++p)
        AddDeviationRow(t, labels[p], {ids[p][0], ids[p][1], ids[p][2]});
    for (int slot = 0; slot < 3; ++slot)
        for (int p = 0; p < 7; ++p)
            editIds.push_back(ids[p][slot]);
    return std::make_unique<CWizardDeviationPage>(317, t, editIds,
        [](CPestWizardSheet& sheet, const std::vector<double>& d) {
            // Undoes the flattening of editIds: index slot * 7 + p. The third property of the
            // second pesticide is d[1 * 7 + 2] = d[9], read from edit ids[2][1] = 1728.
            double dev[3][7];
            for (int slot = 0; slot < 3; ++slot)
                for (int p = 0; p < 7; ++p)
                    dev[slot][p] = d[size_t(slot * 7 + p)];
            ApplyPesticideDeviations(sheet.WizardSettings, sheet.Groups, sheet.Site(), dev);
        });
}

std::unique_ptr<CPropertyPage> NutrientPage()
{
    // A non-null box starts a new group box before its row; rows with nullptr stay under the box
    // opened last.
    struct Row {
        const char* box;
        const char* label;
        int id;
    } rows[15] = {{"Pool Transfer Rates", "Slow Residue to Intermediate Soil", 1720},
        {nullptr, "Fast Residue to Fast Soil", 1719}, {nullptr, "Fast Soil To Intermediate Soil", 1799},
        {nullptr, "Intermediate Soil to Slow Soil", 1832},
        {"Equation Rate Coefficients and Constants", "NH3 Volatilization Constant", 1701},
        {nullptr, "Nitrification", 1702}, {nullptr, "Denitrification", 1698}, {nullptr, "Hydrolysis of Urea", 1800},
        {"Decay \"A\" Values", "Slow Residue Pool", 1062}, {nullptr, "Fast Residue Pool", 1699},
        {nullptr, "Fast Soil Humus Pool", 1801}, {nullptr, "Intermediate Soil Humus Pool", 1063},
        {nullptr, "Slow Soil Humus Pool", 1064}, {"Efficiency Factors", "Denitrification (N2, N2O)", 1700},
        {nullptr, "Denitrification(anaerobic)", 1802}};
    DialogTemplate t{"", {{IDC_STATIC, Ctl::Static, "Nutrients"}}};
    std::vector<int> editIds;
    // Edits and ids are added in the same pass, so d[n] in the callback belongs to rows[n]. Moving
    // a row here changes which nutrient value a number is applied to.
    for (const Row& r : rows) {
        if (r.box)
            t.controls.push_back({IDC_STATIC, Ctl::GroupBox, r.box});
        AddDeviationRow(t, r.label, {r.id});
        editIds.push_back(r.id);
    }
    return std::make_unique<CWizardDeviationPage>(318, t, editIds,
        [](CPestWizardSheet& sheet, const std::vector<double>& d) {
            // The whole array is passed as a bare pointer without its length, so the callee relies
            // on getting the 15 numbers that rows defines, in that order.
            ApplyNutrientDeviations(sheet.WizardSettings, sheet.Groups, sheet.Site(), d.data());
        });
}

std::unique_ptr<CPropertyPage> SoilPage()
{
    // The callback below picks the numbers by position, so a row that is added, removed or moved
    // needs the same change in the indexes there.
    struct Row {
        const char* label;
        int id;
    } rows[14] = {{"Bulk Density", 1683}, {"Bubbling Pressure", 1059}, {"Pore Size Distribution Index", 1060},
        {"Hydraulic Conductivity", 1684}, {"Lateral KSat", 1828}, {"Field Capacity at 1/3 Bar:", 1697},
        {"Field Capacity at 15 Bar:", 1799}, {"Field Capacity at Saturation:", 1829},
        {"Effective Lateral Infiltration", 1710}, {"Express Fraction", 1711},
        {"Average Number of Macropores (Per cm2)", 1712}, {"Average Macropore Radius", 1713},
        {"Crust Hydraulic Conductivity", 1714}, {"Lateral Hydraulic Gradient", 1715}};
    DialogTemplate t{"", {{IDC_STATIC, Ctl::Static,
                             "Enter the standard deviation for any and all variables you wish PEST to estimate.",
                             Sty::MultiLine}}};
    std::vector<int> editIds;
    for (const Row& r : rows) {
        AddDeviationRow(t, r.label, {r.id});
        editIds.push_back(r.id);
    }
    return std::make_unique<CWizardDeviationPage>(309, t, editIds,
        [](CPestWizardSheet& sheet, const std::vector<double>& d) {
            // Entries 0 to 7 go to named fields and entries 8 to 13 to the macropore array. For
            // example, "Lateral Hydraulic Gradient" is the last of the 14 rows, so it arrives as
            // d[13] and lands in macropore[5].
            SoilDeviations s;
            s.bulkDensity = d[0];
            s.bubblingPressure = d[1];
            s.poreSizeIndex = d[2];
            s.ksat = d[3];
            s.lateralKsat = d[4];
            s.wc3Bar = d[5];
            s.wc15Bar = d[6];
            s.wcSaturation = d[7];
            for (int k = 0; k < 6; ++k)
                s.macropore[k] = d[size_t(8 + k)];
            ApplySoilDeviations(sheet.WizardSettings, sheet.Groups, sheet.Site(), s);
        });
}

// The coefficient edits of the crop page, in the page's coefficient order (PD and TC have none).
const int kCropEdits[kCultivarCoefficients] = {1681, 1059, 1060, 1682, 1062, 1063, 1064, 1065, 1066, 1067, 1068,
    1069, 1070, 1071, 1072, 1085, 1086, 1087, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1088, 0, 0};

// Lays out the crop list and one read-only edit for each coefficient that has a control id. The
// edits stay locked until OnSelchangeCropList knows which coefficients the chosen crop's model
// type uses.
DialogTemplate PlantTemplate()
{
    DialogTemplate t{"",
        {
            {IDC_STATIC, Ctl::Static,
                "                          PEST Can only optimize a single Crop at a time.\n                        "
                "Please Select which crop you would like to optmize.\nIt is HIGHLY recomended that you only "
                "optimize phenology or production, not both.",
                Sty::MultiLine},
            {1659, Ctl::List, "", Sty::Sorted},
            {IDC_STATIC, Ctl::GroupBox, "Standard Deviations:"},
            {IDC_STATIC, Ctl::Static, "(If you do not wish to adjust a variable, leave the standard deviation as 0.)"},
            {IDC_STATIC, Ctl::GroupBox, "Phenology:"},
        }};
    for (int c = 0; c < kCultivarCoefficients; ++c) {
        // An id of 0 marks a coefficient without an edit. It is skipped here, but its index still
        // counts, so kCropEdits stays aligned with CoefficientName and IsEditableForType.
        if (!kCropEdits[c])
            continue;
        if (c == kG1)
            t.controls.push_back({IDC_STATIC, Ctl::GroupBox, "Production:"});
        // Rows break by coefficient index, at 0, 5, 10 and so on, not by the number of edits
        // placed. kG1 also forces a break, because its group box has just been added and the label
        // must not continue the phenology row.
        const bool newRow = (c % 5) == 0 || c == kG1;
        t.controls.push_back({IDC_STATIC, Ctl::Static, CoefficientName(c), newRow ? 0u : Sty::SameRow});
        t.controls.push_back({kCropEdits[c], Ctl::Edit, "0", Sty::SameRow | Sty::ReadOnly});
    }
    t.controls.push_back({IDC_STATIC, Ctl::Static,
        "(this page is only necessary if you have selected to estimate plant parameters)"});
    return t;
}

} // namespace

CWizardDeviationPage::CWizardDeviationPage(int idd, const DialogTemplate& t, std::vector<int> editIds,
    std::function<void(CPestWizardSheet&, const std::vector<double>&)> onNext)
    : CPropertyPage(idd, t), m_editIds(std::move(editIds)), m_onNext(std::move(onNext))
{
}

// Returns exactly one number for each id, in the order of m_editIds, so callbacks may index the
// result without checking its size.
std::vector<double> CWizardDeviationPage::Deviations() const
{
    std::vector<double> d;
    for (int id : m_editIds) {
        double v = 0;
        // The value is reset after a failed parse, so an empty or unreadable edit counts as 0
        // whatever the parser left in v. The user gets no message for it.
        if (ParseLeadingDouble(GetDlgItemText(id), v) != NumberStatus::Ok)
            v = 0;
        d.push_back(v);
    }
    return d;
}

bool CWizardDeviationPage::OnSetActive()
{
    if (auto* sheet = GetParentSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

LRESULT CWizardDeviationPage::OnWizardNext()
{
    // The cast gives null when the page sits in another kind of sheet, and m_onNext may be empty,
    // as it is for the crop page. In both cases nothing is applied and the wizard still moves on.
    if (auto* sheet = dynamic_cast<CPestWizardSheet*>(GetParentSheet()); sheet && m_onNext)
        m_onNext(*sheet, Deviations());
    return CPropertyPage::OnWizardNext();
}

// With no edit ids and a null callback, this page takes only its button handling from the base
// class; its own OnWizardNext stores the crop choice.
CPest_wiz_PlantSelect::CPest_wiz_PlantSelect(std::string scenarioDir)
    : CWizardDeviationPage(302, PlantTemplate(), {}, nullptr), m_scenarioDir(std::move(scenarioDir))
{
}

bool CPest_wiz_PlantSelect::OnInitDialog()
{
    OnSelChange(1659, [this] { OnSelchangeCropList(); });
    CPropertyPage::OnInitDialog();
    // The crops the scenario saved: an edit of the management sheet not
    // saved yet is not the scenario's.
    const std::string crops = ReadCropSelectionList(m_scenarioDir);
    auto* list = GetDlgItemAs<CListBox>(1659);
    size_t start = 0;
    // Splits the tab-separated list and drops empty pieces, so doubled or trailing tabs add no
    // blank rows. An empty string passes through once, finds no tab and leaves the list empty.
    while (start <= crops.size()) {
        const size_t tab = crops.find('\t', start);
        const std::string piece = crops.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (!piece.empty())
            list->AddString(piece);
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return true;
}

bool CPest_wiz_PlantSelect::OnSetActive()
{
    EnableItem(1659, true);
    return CWizardDeviationPage::OnSetActive();
}

// Goes from the crop's name to its cultivar file and from the file's name to a model type, then
// unlocks the edits which that type uses.
void CPest_wiz_PlantSelect::OnSelchangeCropList()
{
    auto* list = GetDlgItemAs<CListBox>(1659);
    const int index = list->GetCurSel();
    if (index < 0)
        return;
    const std::string text = list->GetText(index);
    // Such entries have no DSSAT coefficients to unlock, so they end here without the error shown
    // below for a missing cultivar file.
    if (text.find("Non DSSAT Crop!") != std::string::npos)
        return;
    // The family comes from the cultivar file found by the crop's name.
    const std::string fileName = CultivarFileForCrop(text);
    // An empty path stands for both "no file name known" and "file not on disk"; either one gives
    // type 0 and the message. The lookup ignores case because the name on disk may be spelled
    // differently.
    const std::string path = fileName.empty() ? std::string()
        : nivor::FindPathNoCase(m_scenarioDir.empty() ? fileName : m_scenarioDir + "/" + fileName);
    const int type = path.empty() ? 0 : CropModelTypeFromFileName(fileName);
    if (type == 0) {
        NivorMessageBox(this, "Error: Unable to find the crop in the cultivar file.", "NIVOR2", MB_OK);
        return;
    }
    // The id is tested first, since a coefficient with id 0 has no control to fetch.
    for (int c = 0; c < kCultivarCoefficients; ++c)
        if (kCropEdits[c] && IsEditableForType(type, c))
            GetDlgItemAs<CEdit>(kCropEdits[c])->SetReadOnly(false);
}

LRESULT CPest_wiz_PlantSelect::OnWizardNext()
{
    const int index = GetDlgItemAs<CListBox>(1659)->GetCurSel();
    // Without a selection GetCurSel is negative; the stored index then stays as it was and the
    // user can still go on, as the page is optional.
    if (index >= 0)
        if (auto* sheet = dynamic_cast<CPestWizardSheet*>(GetParentSheet()))
            sheet->WizardSettings.CropListIndex[1] = index;
    return CPropertyPage::OnWizardNext();
}

CPEST_wiz_finish::CPEST_wiz_finish()
    : CPropertyPage(303, DialogTemplate{"",
                             {
                                 {IDC_STATIC, Ctl::Static, "This is the end of the PEST-Wizard"},
                                 {IDC_STATIC, Ctl::Static, "You have chosen to include:"},
                                 {1660, Ctl::Static, "", Sty::MultiLine},
                                 {IDC_STATIC, Ctl::Static,
                                     "Press \"Finish\" to copy over the necessary files to run PEST\nAnd "
                                     "automatically set starting weights",
                                     Sty::MultiLine},
                             }})
{
}

// The summary is built from the sheet's Groups, which the earlier pages fill as Next is pressed,
// so this page has to come after them.
bool CPEST_wiz_finish::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (auto* sheet = dynamic_cast<CPestWizardSheet*>(GetParentSheet())) {
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        SetDlgItemText(1660, WizardSummary(sheet->Groups));
    }
    return true;
}

bool CPEST_wiz_finish::OnSetActive()
{
    if (auto* sheet = GetParentSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}

LRESULT CPEST_wiz_finish::OnWizardBack()
{
    // Coming here replaced Next with Finish, so Next is put back before the wizard returns to the
    // previous page.
    if (auto* sheet = GetParentSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnWizardBack();
}

// The only place that commits the wizard's result. It runs before the base class handles Finish,
// while the sheet and its settings are certainly still there.
bool CPEST_wiz_finish::OnWizardFinish()
{
    if (auto* sheet = dynamic_cast<CPestWizardSheet*>(GetParentSheet()))
        sheet->ApplyToSettings();
    return CPropertyPage::OnWizardFinish();
}

CPestWizardSheet::CPestWizardSheet(ScenarioRecords& records, const std::string& scenarioDir,
                                   const std::string& title, QWidget* parent, int selectPage)
    : CPropertySheet(title, parent, selectPage), m_records(records)
{
    // The order of these calls is the order in which the user walks through the wizard.
    m_pages.push_back(StartPage());
    m_pages.push_back(PesticidePage());
    m_pages.push_back(NutrientPage());
    m_pages.push_back(std::make_unique<CPest_wiz_PlantSelect>(scenarioDir));
    m_pages.push_back(SoilPage());
    m_pages.push_back(std::make_unique<CPEST_wiz_finish>());
    // The base sheet gets raw pointers; m_pages owns the pages and must keep them alive for as
    // long as they are added.
    for (auto& page : m_pages)
        AddPage(page.get());
}

CPestWizardSheet::~CPestWizardSheet()
{
    // Pages are detached before m_pages destroys them, so the base class is not left holding
    // pointers to deleted pages. Counting down keeps the remaining indexes valid after each
    // removal.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        RemovePage(i);
    m_pages.clear();
}

// Passes the wizard's record and groups to FinishWizard with the scenario's PEST settings as the
// target. Until then the pages have worked on WizardSettings alone.
void CPestWizardSheet::ApplyToSettings()
{
    FinishWizard(m_records.pest, WizardSettings, Groups);
}

// Read-only access to the site data, whose values the deviation callbacks need along with the
// numbers typed in.
const CMasterp& CPestWizardSheet::Site() const { return m_records.masterp; }
