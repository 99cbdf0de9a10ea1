/*
 * Shows and saves the limits on all irrigation of a scenario: a few single numbers held in
 * members, and a grid with one row of monthly maxima per year. The constructor copies the numbers
 * from the record, and LoadGrid fills the grid from the side file or, failing that, from the
 * record. PrepareApply checks the grid and queues the file text and the record changes in a
 * SideFileGroup, which OnApply then writes. Each load has to end with a new m_opened snapshot,
 * because PrepareApply tells edited from untouched by comparing the grid's text with it.
 */
#include "management/irrigationmaxmonthly.h"

#include "management/irrigationgrids.h"
#include "management/irrigationlimits.h"
#include "management/sidefiledialog.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/gridcontrol.h"
#include "platform/gridfile.h"
#include "platform/unreadprompt.h"
#include "shared/cmasterm.h"
#include "shared/fileops.h"
#include "shared/scenariostate.h"
#include "shared/strformat.h"

#include <utility>

namespace {

using C = CIrrigationMaxMonthly;

// The grid has no entry here: OnInitDialog creates it in row 5 across all six columns, so controls
// added to the template have to stay in rows 0 to 4.
const DialogTemplate kLimits{
    "Miscellaneous Items",
    {
        {IDC_STATIC, Ctl::GroupBox, "Daily Limit", 0, Cell(0, 0, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Maximum:", 0, Cell(1, 0)},
        {C::IDC_MAXIMUM, Ctl::Edit, "", 0, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static, "Minimum:", 0, Cell(2, 0)},
        {C::IDC_MINIMUM, Ctl::Edit, "", 0, Cell(2, 1)},
        {IDC_STATIC, Ctl::GroupBox, "Subirrigation Depth", 0, Cell(0, 2, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Depth:", 0, Cell(1, 2)},
        {C::IDC_DEPTH, Ctl::Edit, "", 0, Cell(1, 3)},
        {IDC_STATIC, Ctl::GroupBox, "Moving Sum of Irrigation Limit", 0, Cell(0, 4, 1, 2)},
        {IDC_STATIC, Ctl::Static, "Years:", 0, Cell(1, 4)},
        {C::IDC_YEARS, Ctl::Edit, "", Sty::Number, Cell(1, 5)},
        {IDC_STATIC, Ctl::Static, "Amount:", 0, Cell(2, 4)},
        {C::IDC_AMOUNT, Ctl::Edit, "", 0, Cell(2, 5)},
        {IDC_STATIC, Ctl::GroupBox, "Monthly Limit", 0, Cell(3, 0, 1, 4)},
        {C::IDC_USE_MONTHLY, Ctl::CheckBox, "Use Monthly Irrigation Maximums", 0, Cell(4, 0, 1, 3)},
        {C::IDC_RESET, Ctl::Button, "Reset All to Zero", 0, Cell(4, 3)},
    }};

const QSize kGridMinimum(900, 300);

} // namespace

// The numbers are read through the parameter, not m_management, because that member is declared
// after them and so is not yet bound. The slots of irrSettings do not follow the order on the
// page: 0 is the minimum, 1 the maximum, 2 the depth and 3 the moving-sum amount.
// StoreSingleValues must use the same slots.
CIrrigationMaxMonthly::CIrrigationMaxMonthly(CMasterm& management, std::string scenarioDir, const ScenarioState& state)
    : CPropertyPage(IDD, kLimits), m_dailyMax(management.irrSettings[1]), m_dailyMin(management.irrSettings[0]),
      m_depth(management.irrSettings[2]), m_movingAmount(management.irrSettings[3]),
      m_movingYears(management.irrMovingSumYears), m_management(management), m_scenarioDir(std::move(scenarioDir)),
      m_state(state)
{
    SetGridRoom(kGridMinimum);
}

// Each range check directly follows the transfer of its own control, since a failed DDV reports on
// the control last exchanged. The bounds themselves are allowed: a daily maximum of 100 passes,
// 100.5 does not.
void CIrrigationMaxMonthly::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MAXIMUM, m_dailyMax);
    DDV_MinMaxFloat(pDX, m_dailyMax, 0, 100);
    DDX_Text(pDX, IDC_MINIMUM, m_dailyMin);
    DDV_MinMaxFloat(pDX, m_dailyMin, 0, 100);
    DDX_Text(pDX, IDC_DEPTH, m_depth);
    DDV_MinMaxFloat(pDX, m_depth, 0, 100);
    DDX_Text(pDX, IDC_YEARS, m_movingYears);
    DDV_MinMaxInt(pDX, m_movingYears, 0, 99999999);
    DDX_Text(pDX, IDC_AMOUNT, m_movingAmount);
    DDV_MinMaxFloat(pDX, m_movingAmount, 0, 1000000);
    DDX_Check(pDX, IDC_USE_MONTHLY, m_useMonthly);
}

bool CIrrigationMaxMonthly::OnInitDialog()
{
    // Just the value 1 counts as on; a flag of 2, say, shows an unticked box and is stored as 0 by
    // the next Apply. It is set ahead of the base call so that the box can be filled from it.
    m_useMonthly = m_management.irrMaxFlag == 1 ? 1 : 0;
    CPropertyPage::OnInitDialog();
    // The control and its handlers are set up once; a second initialisation only reloads the data.
    if (!m_grid) {
        m_grid = CreateGridControl(*this, IDC_GRID, MonthlyLimitsDesign(), Cell(5, 0, 1, 6));
        m_grid->setMinimumSize(kGridMinimum);
        WrapGridHeaders(*m_grid, 2);
        m_grid->onChange = [this](int, int) { SetModified(); };
        m_handler.Attach(this, m_grid);
        OnClicked(IDC_USE_MONTHLY, [this] { OnUseMonthlyMaximums(); });
        OnClicked(IDC_RESET, [this] { OnResetAllToZero(); });
    }
    LoadGrid();
    FillFirstYear();
    // Taken after FillFirstYear, so that a year filled in there is part of the snapshot.
    m_opened = m_grid->Core().tabText();
    m_fresh = true;
    return true;
}

void CIrrigationMaxMonthly::LoadGrid()
{
    GridCore& g = m_grid->Core();
    g.clearAll();
    const std::string path = IrrigationFilePath(m_scenarioDir, kMonthlyLimitsFile);
    std::string error;
    // Has to be read before the next statement resets m_unread, or the earlier failure would be
    // forgotten and the message would come back on every visit.
    const bool said = m_unread.any();
    m_unread = {kMonthlyLimitsFile, "year of monthly limits", "years of monthly limits", 0, {}};
    m_fromFile = false;
    if (!nivor::PathExists(path)) {
        FillMonthlyLimits(g, m_management);
    } else if (LoadGridFile(g, path, error)) {
        m_fromFile = true;
    } else {
        // The record's limits in its place; the file is replaced only when the user agrees.
        FillMonthlyLimits(g, m_management);
        m_unread.count = nivor::kWholeFileUnread;
        m_unread.error = error + "\nThe page shows the scenario's monthly limits in its place.";
        if (!said) // every visit reloads: once is enough
            ShowUnreadOnOpen(this, m_unread, false);
    }
}

void CIrrigationMaxMonthly::FillFirstYear()
{
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // arguments, instead of the free function.
    if (!::FillFirstYear(m_grid->Core(), m_state.gridDateMin))
        NivorMessageBox(this, "Valid dates cannot be determined without MET files.", "NIVOR2", MB_OK | MB_ICONERROR);
}

bool CIrrigationMaxMonthly::OnSetActive()
{
    // The first visit follows the initialisation itself.
    if (m_grid && !std::exchange(m_fresh, false)) {
        // A later visit takes the box and the grid afresh; the single numbers keep their member
        // values. The snapshot is renewed as well, otherwise freshly loaded limits could differ
        // from the old one and pass for an edit.
        m_useMonthly = m_management.irrMaxFlag == 1 ? 1 : 0;
        LoadGrid();
        FillFirstYear();
        m_opened = m_grid->Core().tabText();
        m_grid->SetActiveCell(1, 1);
    }
    return CPropertyPage::OnSetActive();
}

void CIrrigationMaxMonthly::OnUseMonthlyMaximums()
{
    if (auto* box = GetDlgItemAs<CButton>(IDC_USE_MONTHLY))
        m_useMonthly = box->GetCheck() ? 1 : 0;
}

// Runs from the callbacks PrepareApply queues, so the record keeps its old numbers while a check
// can still refuse.
void CIrrigationMaxMonthly::StoreSingleValues()
{
    m_management.irrMaxFlag = m_useMonthly;
    m_management.irrSettings[0] = m_dailyMin;
    m_management.irrSettings[1] = m_dailyMax;
    m_management.irrSettings[2] = m_depth;
    m_management.irrMovingSumYears = m_movingYears;
    m_management.irrSettings[3] = m_movingAmount;
}

bool CIrrigationMaxMonthly::PrepareApply(SideFileGroup& group)
{
    // Every check and the file come first: a refused Apply followed by
    // Cancel must leave the record as it was.
    if (!m_grid) {
        // Without a grid no monthly table was loaded, so there is nothing to check or write to the
        // file and just the single numbers are queued.
        group.stores.push_back([this] { StoreSingleValues(); });
        return true;
    }
    const GridCore& g = m_grid->Core();
    if (FirstNonConsecutiveYear(g) != 0) {
        NivorMessageBox(this, "YEAR ENTRY NOT CONSECUTIVE\nREVISE MONTHLY LIMIT DATA ENTRY", "NIVOR2",
                        MB_OK | MB_ICONERROR);
        return false;
    }
    // The record holds 100 years; more would be cut off without a word.
    if (g.dataRowCount() > kMaxMonthlyLimitYears) {
        NivorMessageBox(this,
                        nivor::StrFormat("The monthly limits hold at most %d years; %d are entered.\n"
                                         "Please delete the years beyond the %dth.",
                                         kMaxMonthlyLimitYears, g.dataRowCount(), kMaxMonthlyLimitYears),
                        "NIVOR2", MB_OK | MB_ICONERROR);
        return false;
    }
    // The year the page fills in from the weather file is no edit of the user's.
    const bool edited = g.tabText() != m_opened;
    SideFileSave save;
    save.path = IrrigationFilePath(m_scenarioDir, kMonthlyLimitsFile);
    // An old file would bring back limits the user has just cleared.
    save.keep = MonthlyLimitsNeedFile(g);
    // The callback may run after this method has returned. That works because g refers to the
    // grid's own core, not to a local copy, so the grid has to outlive the group.
    save.text = [&g] { return g.gridFileText(true); };
    save.notSaved = "The monthly irrigation limits could not be saved:\n";
    // Unedited, a grid made from the record (and the first year the page
    // filled in) would only restate it: the record takes the file's limits.
    if (edited || m_fromFile)
        save.store = [this, &g] { StoreMonthlyLimits(g, m_management); };
    if (!PrepareSideFileSave(this, m_unread, edited, {}, save, group))
        return false;
    // The text is captured now, so m_opened later becomes what was prepared here. An unedited page
    // leaves m_opened and the unread mark alone but still stores its single numbers.
    group.stores.push_back([this, edited, saved = g.tabText()] {
        if (edited) {
            m_unread.count = 0; // the file now holds what the page shows
            m_opened = saved;
        }
        StoreSingleValues();
    });
    return true;
}

bool CIrrigationMaxMonthly::OnApply()
{
    SideFileGroup group;
    // The order matters: a failed check stops before anything is written, and a failed write stops
    // before the base class counts the page as applied.
    return PrepareApply(group) && WriteSideFileGroup(this, group) && CPropertyPage::OnApply();
}

void CIrrigationMaxMonthly::OnResetAllToZero()
{
    OnApply();
    ZeroMonthlyLimits(m_grid->Core(), m_management);
    UpdateData(true);
}
