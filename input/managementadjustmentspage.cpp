/*
 * Lets the user scale fertiliser, manure, irrigation and pesticide amounts and shift operation
 * dates, working on m_values between a load from the settings and a store on OK. AddGroup builds
 * the layout one box at a time, while the id tables drive tooltips, spin ranges, row visibility
 * and change notices. DoDataExchange pairs each edit with its field through Percent and Shift,
 * which also check the ranges. OnInitDialog counts the named pesticides, and that count decides
 * which pesticide percentages are checked.
 */
#include "input/managementadjustmentspage.h"

#include "platform/controls_ranges.h"
#include "platform/ddx.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"

#include <vector>

using P26 = CMyPropertyPage26;

namespace {

constexpr const char* kShiftHeading = "Date Offset\n(+/- days)";

// One group: its title, up to three percentage rows (label id or text,
// edit, "%" id) and a date offset, at grid column `c`, from grid row `r`.
struct PercentRow {
    // IDC_STATIC serves for labels that stay fixed; the pesticide rows pass real ids, because
    // their labels and percent signs are hidden or rewritten at run time.
    int labelId;
    const char* label;
    int editId;
    int pctId;
};

// A group is five columns wide: label, edit and percent sign at c to c + 2, date offset and spin
// at c + 3 and c + 4. For the pesticides, r = 4 and c = 5 put the title on row 4 and the
// percentages on rows 5 to 7, just above the next group at row 8.
void AddGroup(std::vector<ControlSpec>& out, int r, int c, const char* title, std::vector<PercentRow> rows,
              int shiftId, int spinId)
{
    out.push_back({IDC_STATIC, Ctl::GroupBox, title, 0, Cell(r, c, 1, 5)});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = r + 1 + int(i);
        out.push_back({rows[i].labelId, Ctl::Static, rows[i].label, Sty::RightAlign, Cell(row, c)});
        out.push_back({rows[i].editId, Ctl::Edit, "", 0, Cell(row, c + 1)});
        out.push_back({rows[i].pctId, Ctl::Static, "%", 0, Cell(row, c + 2)});
    }
    // The offset's place does not depend on the number of percentage rows, so the tillage group,
    // which has none, still gets its heading on row 9 and its edit on row 10.
    out.push_back({IDC_STATIC, Ctl::Static, kShiftHeading, Sty::MultiLine, Cell(r + 1, c + 3, 1, 2)});
    out.push_back({shiftId, Ctl::Edit, "", 0, Cell(r + 2, c + 3)});
    // Added directly after its edit: an auto-buddy spin, as in Win32, attaches to the control that
    // precedes it.
    out.push_back({spinId, Ctl::Spin, "", Sty::AutoBuddy, Cell(r + 2, c + 4)});
}

DialogTemplate ManagementAdjustmentsTemplate()
{
    DialogTemplate t{"Management Adjustments", {}};
    AddGroup(t.controls, 0, 0, "Fertilizer Applications",
             {{IDC_STATIC, "Nitrate ", P26::IDC_FERT_NITRATE, IDC_STATIC},
              {IDC_STATIC, "Ammonium", P26::IDC_FERT_AMMONIUM, IDC_STATIC},
              {IDC_STATIC, "Urea", P26::IDC_FERT_UREA, IDC_STATIC}},
             P26::IDC_FERT_SHIFT, P26::IDC_FERT_SPIN);
    AddGroup(t.controls, 0, 5, "Manure Applications",
             {{IDC_STATIC, "Ammonium", P26::IDC_MANURE_AMMONIUM, IDC_STATIC},
              {IDC_STATIC, "Waste", P26::IDC_MANURE_WASTE, IDC_STATIC},
              {IDC_STATIC, "Bedding", P26::IDC_MANURE_BEDDING, IDC_STATIC}},
             P26::IDC_MANURE_SHIFT, P26::IDC_MANURE_SPIN);
    AddGroup(t.controls, 4, 0, "Irrigation Applications",
             {{IDC_STATIC, "Water Applied", P26::IDC_IRRIGATION, IDC_STATIC}}, P26::IDC_IRRIGATION_SHIFT,
             P26::IDC_IRRIGATION_SPIN);
    AddGroup(t.controls, 4, 5, "Pesticide Applications",
             {{P26::IDC_PEST1_NAME, "", P26::IDC_PEST1, P26::IDC_PEST1_PCT},
              {P26::IDC_PEST2_NAME, "", P26::IDC_PEST2, P26::IDC_PEST2_PCT},
              {P26::IDC_PEST3_NAME, "", P26::IDC_PEST3, P26::IDC_PEST3_PCT}},
             P26::IDC_PEST_SHIFT, P26::IDC_PEST_SPIN);
    AddGroup(t.controls, 8, 0, "Tillage Operations", {}, P26::IDC_TILLAGE_SHIFT, P26::IDC_TILLAGE_SPIN);
    return t;
}

// Drives both the tooltips and the change notices, so a percentage edit left out of this list
// would get no tooltip and would not mark the page as modified.
const int kPercentIds[] = {P26::IDC_FERT_NITRATE,  P26::IDC_FERT_AMMONIUM,  P26::IDC_FERT_UREA,
                           P26::IDC_MANURE_AMMONIUM, P26::IDC_MANURE_WASTE, P26::IDC_MANURE_BEDDING,
                           P26::IDC_IRRIGATION,    P26::IDC_PEST1,          P26::IDC_PEST2,
                           P26::IDC_PEST3};
const int kShiftIds[] = {P26::IDC_FERT_SHIFT, P26::IDC_MANURE_SHIFT, P26::IDC_IRRIGATION_SHIFT, P26::IDC_PEST_SHIFT,
                         P26::IDC_TILLAGE_SHIFT};
const int kSpinIds[] = {P26::IDC_FERT_SPIN, P26::IDC_MANURE_SPIN, P26::IDC_IRRIGATION_SPIN, P26::IDC_PEST_SPIN,
                        P26::IDC_TILLAGE_SPIN};
// One line per pesticide row. The label id must stay first, because OnInitDialog writes the name
// to element 0.
const int kPestRows[3][3] = {{P26::IDC_PEST1_NAME, P26::IDC_PEST1, P26::IDC_PEST1_PCT},
                             {P26::IDC_PEST2_NAME, P26::IDC_PEST2, P26::IDC_PEST2_PCT},
                             {P26::IDC_PEST3_NAME, P26::IDC_PEST3, P26::IDC_PEST3_PCT}};

// The value is transferred for hidden rows as well; only the range check depends on `shown`. A
// stored 2500 would fail the 0 to 2000 check in a visible row but pass in a hidden one.
void Percent(CDataExchange* pDX, int id, float& value, bool shown = true)
{
    DDX_Text(pDX, id, value);
    // A hidden row cannot be corrected by the user: it keeps what it holds.
    if (shown)
        DDV_MinMaxFloat(pDX, value, kMinWhatIfPercent, kMaxWhatIfPercent);
}

void Shift(CDataExchange* pDX, int id, int& value)
{
    DDX_Text(pDX, id, value);
    DDV_MinMaxInt(pDX, value, kMinWhatIfShift, kMaxWhatIfShift);
}

} // namespace

CMyPropertyPage26::CMyPropertyPage26(CMasters& settings, const CMasterp& site)
    : CPropertyPage(IDD, ManagementAdjustmentsTemplate()), m_settings(settings), m_site(site)
{
}

bool CMyPropertyPage26::OnInitDialog()
{
    // Loaded before the base call, so that the fields hold the stored settings before any
    // exchange.
    m_values = LoadManagementAdjustments(m_settings);
    // The set-up below addresses the page's controls, so the base class goes first. The change
    // hooks are attached last, so nothing done before them can call SetModified.
    CPropertyPage::OnInitDialog();
    for (int id : kShiftIds)
        SetToolTip(id, "0 (-50days, 50days)");
    for (int id : kPercentIds)
        SetToolTip(id, "100% (0%, 2000% change)");
    for (int id : kSpinIds)
        if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(id))
            spin->SetRange(kMinWhatIfShift, kMaxWhatIfShift);
    const std::vector<std::string> names = PesticideRowNames(m_site);
    // Kept for DoDataExchange, which needs to know which rows the user can see and correct.
    m_nShownPesticides = int(names.size());
    // With one name, row 0 is shown and labelled, and rows 1 and 2 are hidden together with their
    // edits and percent signs.
    for (int i = 0; i < 3; ++i) {
        const bool shown = i < int(names.size());
        for (int id : kPestRows[i])
            ShowItem(id, shown);
        if (shown)
            SetDlgItemText(kPestRows[i][0], names[std::size_t(i)]);
    }
    // An edit, typed or stepped, is something for Apply to take.
    for (int id : kPercentIds)
        OnEditChange(id, [this] { SetModified(); });
    for (int id : kShiftIds)
        OnEditChange(id, [this] { SetModified(); });
    return true;
}

void CMyPropertyPage26::DoDataExchange(CDataExchange* pDX)
{
    Percent(pDX, IDC_FERT_NITRATE, m_values.fertNitrate);
    Percent(pDX, IDC_FERT_AMMONIUM, m_values.fertAmmonium);
    Percent(pDX, IDC_FERT_UREA, m_values.fertUrea);
    Shift(pDX, IDC_FERT_SHIFT, m_values.fertShift);
    Percent(pDX, IDC_MANURE_AMMONIUM, m_values.manureAmmonium);
    Percent(pDX, IDC_MANURE_WASTE, m_values.manureWaste);
    Percent(pDX, IDC_MANURE_BEDDING, m_values.manureBedding);
    Shift(pDX, IDC_MANURE_SHIFT, m_values.manureShift);
    Percent(pDX, IDC_IRRIGATION, m_values.irrigation);
    Shift(pDX, IDC_IRRIGATION_SHIFT, m_values.irrigationShift);
    // Each row compares the count with its own index: with two pesticides, 2 > 0 and 2 > 1 check
    // the first two rows, and 2 > 2 leaves the third unchecked.
    Percent(pDX, IDC_PEST1, m_values.pesticide[0], m_nShownPesticides > 0);
    Percent(pDX, IDC_PEST2, m_values.pesticide[1], m_nShownPesticides > 1);
    Percent(pDX, IDC_PEST3, m_values.pesticide[2], m_nShownPesticides > 2);
    Shift(pDX, IDC_PEST_SHIFT, m_values.pesticideShift);
    Shift(pDX, IDC_TILLAGE_SHIFT, m_values.tillageShift);
}

// Hidden pesticide rows are stored too, with the values they were loaded with.
void CMyPropertyPage26::OnOK() { StoreManagementAdjustments(m_values, m_settings); }
