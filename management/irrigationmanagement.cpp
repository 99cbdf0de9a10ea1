/*
 * Runs the irrigation page on which the user picks the kinds of rule in use and sees a summary of
 * their events. A hidden grid per kind is loaded from its scenario file, or rebuilt from the
 * record when that fails, and conversion turns the grids of the chosen kinds into the record's
 * rules and the summary figures. OnSetActive is the common path: a click on a box, the return from
 * the rule sheet, OK and Cancel all go through it, so files are read again each time. The use
 * flags, the last conversion result and the notes on refused and newly written files are shared
 * between these steps.
 */
#include "management/irrigationmanagement.h"

#include "management/irrigationgrids.h"
#include "management/irrigationmaxmonthly.h"
#include "management/irrigationpages.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/gridfile.h"
#include "platform/propertysheet.h"
#include "shared/cmasterm.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/strformat.h"

#include <memory>

namespace {

using C = CIrrigationManagement;

// One line of the summary. The same table builds the controls, answers the box lookup and drives
// the display, so a line added here appears in all three.
struct SummaryRow {
    int kind; // 0 = overall
    const char* label;
    IrrigationSummaryBoxes boxes;
};
// In the order the rules are converted.
const SummaryRow kSummaryRows[] = {
    {kIrrCanopyT, "CANOPY T", {1296, 1210, 1298, 1212}},
    {kIrrThreeOptions, "3 OPTION", {1272, 1270, 1273, 1271}},
    {kIrrEtDeficit, "ET Deficit", {1196, 1200, 1198, 1202}},
    {kIrrRootZone, "Root Zone Depletion", {1195, 1199, 1197, 1201}},
    {kIrrFixedInterval, "Fixed Intervals", {1187, 1191, 1189, 1193}},
    {kIrrSpecificDates, "Specific Dates", {1179, 1183, 1181, 1185}},
    {0, "Overall", {1156, 1173, 1175, 1177}},
};

DialogTemplate IrrigationTemplate()
{
    DialogTemplate t{"Irrigation",
                     {
                         {IDC_STATIC, Ctl::GroupBox, "Irrigation Schedules in Use", 0, Cell(0, 0, 1, 5)},
                         {C::IDC_SPECIFIC, Ctl::CheckBox, "Specific Dates", 0, Cell(1, 1)},
                         {C::IDC_INTERVAL, Ctl::CheckBox, "Fixed Interval", 0, Cell(1, 2)},
                         {C::IDC_ROOTZONE, Ctl::CheckBox, "Root Zone Dep", 0, Cell(1, 3)},
                         {C::IDC_DEFICIT, Ctl::CheckBox, "ET Deficit", 0, Cell(2, 1)},
                         {C::IDC_CANOPY, Ctl::CheckBox, "CANOPY T", 0, Cell(2, 2)},
                         {C::IDC_THREEOPT, Ctl::CheckBox, "3 OPTIONS", 0, Cell(2, 3)},
                         {C::IDC_EDIT_EVENTS, Ctl::Button, "Add/Edit Irrigation Events", 0, Cell(3, 1, 1, 2)},
                         {IDC_STATIC, Ctl::GroupBox, "Summary of Irrigation Events", 0, Cell(4, 0, 1, 5)},
                         {IDC_STATIC, Ctl::Static, "Number of Events", 0, Cell(5, 1)},
                         {IDC_STATIC, Ctl::Static, "Earliest Event", 0, Cell(5, 2)},
                         {IDC_STATIC, Ctl::Static, "Latest Event", 0, Cell(5, 3)},
                         {IDC_STATIC, Ctl::Static, "Accumulated Amount (cm)", 0, Cell(5, 4)},
                     }};
    // Rows 0 to 5 hold the check boxes, the button and the headings, so the seven summary lines
    // take rows 6 to 12.
    int row = 6;
    for (const SummaryRow& s : kSummaryRows) {
        t.controls.push_back({IDC_STATIC, Ctl::Static, s.label, 0, Cell(row, 0)});
        // This order must match the headings above columns 1 to 4: number, earliest, latest,
        // amount.
        const int ids[4] = {s.boxes.count, s.boxes.earliest, s.boxes.latest, s.boxes.sum};
        for (int k = 0; k < 4; ++k)
            t.controls.push_back({ids[k], Ctl::Edit, "", Sty::ReadOnly, Cell(row, k + 1)});
        ++row;
    }
    return t;
}

} // namespace

// Kind 0 gives the overall boxes; a code not in the table gives an empty set.
IrrigationSummaryBoxes IrrigationSummaryBoxesOf(int kind)
{
    for (const SummaryRow& s : kSummaryRows)
        if (s.kind == kind)
            return s.boxes;
    return {};
}

CIrrigationManagement::CIrrigationManagement(ScenarioRecords& records, std::string scenarioDir,
                                             const ScenarioState& state)
    : CPropertyPage(IDD, IrrigationTemplate()), m_management(records.masterm), m_scenarioDir(std::move(scenarioDir)),
      m_state(state)
{
    // Bounded only below: the hidden grids take whatever the rule pages saved.
    for (int kind = 1; kind <= kIrrigationKinds; ++kind) {
        // Kind codes index the array directly, so slot 0 is left without a grid and loops over the
        // grids must start at 1.
        m_grids[std::size_t(kind)] = std::make_unique<GridCore>();
        ApplyGridDesign(*m_grids[std::size_t(kind)],
                        IrrigationGridDesign(kind, m_state.selectedCrops, kNoLatestDate, ""));
    }
}

// The flags in m_use are the page's state and the boxes mirror them. Each box is tied to its kind
// code here, because the boxes stand in a different order from the codes.
void CIrrigationManagement::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_SPECIFIC, m_use[kIrrSpecificDates]);
    DDX_Check(pDX, IDC_INTERVAL, m_use[kIrrFixedInterval]);
    DDX_Check(pDX, IDC_ROOTZONE, m_use[kIrrRootZone]);
    DDX_Check(pDX, IDC_DEFICIT, m_use[kIrrEtDeficit]);
    DDX_Check(pDX, IDC_CANOPY, m_use[kIrrCanopyT]);
    DDX_Check(pDX, IDC_THREEOPT, m_use[kIrrThreeOptions]);
}

bool CIrrigationManagement::OnInitDialog()
{
    // The flags are taken from the record before the base class sets the page up, so that any data
    // exchange done there already finds the right kinds.
    m_use = IrrigationUseFromRecord(m_management);
    CPropertyPage::OnInitDialog();
    OnClicked(IDC_SPECIFIC, [this] { OnUseSpecificDates(); });
    OnClicked(IDC_INTERVAL, [this] { OnUseFixedInterval(); });
    OnClicked(IDC_ROOTZONE, [this] { OnUseRootZoneDepletion(); });
    OnClicked(IDC_DEFICIT, [this] { OnUseEtDeficit(); });
    OnClicked(IDC_CANOPY, [this] { OnUseCanopyT(); });
    OnClicked(IDC_THREEOPT, [this] { OnUseThreeOptions(); });
    OnClicked(IDC_EDIT_EVENTS, [this] { OnEditIrrigationEvents(); });

    // A file that is missing, or that cannot be read, is rebuilt from the
    // record's rules: a refused file would otherwise take the rules of its
    // kind out of the record at the first conversion. Only missing files are
    // written; a refused one stays as it is until its page saves a change.
    std::string error;
    for (int kind = 1; kind <= kIrrigationKinds; ++kind) {
        GridCore& g = *m_grids[std::size_t(kind)];
        const std::string path = IrrigationFilePath(m_scenarioDir, IrrigationGridFile(kind));
        const bool missing = !nivor::PathExists(path);
        if (!missing && LoadIrrigationGridFile(g, path, error))
            continue;
        // Reached for a missing file as well as a refused one. A refused load leaves the grid
        // unchanged, so the rows written here do not mix with half-read ones.
        RebuildIrrigationGrid(m_management, kind, g);
        if (!missing) {
            // Marks the kind as already reported, so that the next conversion does not repeat the
            // message while the file stays unreadable.
            m_refused[std::size_t(kind)] = true;
            NivorMessageBox(this, error + "\n" + RulesKeptInstead(kind, g.dataRowCount()), "NIVOR2",
                            MB_OK | MB_ICONWARNING);
        } else if (!SaveGridFile(g, path, true, error)) {
            // Unwritten, the rules stay in the hidden grid for this visit only.
            NivorMessageBox(this, "The irrigation rules could not be saved:\n" + error, "NIVOR2",
                            MB_OK | MB_ICONERROR);
        } else if (!nivor::ReadFileBytes(path, m_written[std::size_t(kind)]).ok) {
            // The bytes are kept so that OnCancel can recognise the file as unchanged. Without
            // them there is nothing to compare, and the empty text makes OnCancel leave the file
            // alone.
            m_written[std::size_t(kind)].clear();
        }
    }
    return true;
}

// Reads the files again before converting, since the rule pages may have changed them, and leaves
// the outcome in m_last for ShowSummary and OnOK.
void CIrrigationManagement::Convert()
{
    ConstIrrigationGrids grids{};
    for (int kind = 1; kind <= kIrrigationKinds; ++kind) {
        GridCore& g = *m_grids[std::size_t(kind)];
        const std::string path = IrrigationFilePath(m_scenarioDir, IrrigationGridFile(kind));
        // A missing file is not a refusal: the load is skipped and the hidden grid keeps its rows,
        // which are converted as usual.
        std::string error;
        // A file that cannot be read leaves the hidden grid as it was (the
        // rules last read, or rebuilt from the record); said once.
        const bool refused = nivor::PathExists(path) && !LoadIrrigationGridFile(g, path, error);
        if (refused && !m_refused[std::size_t(kind)])
            NivorMessageBox(this, error + "\n" + RulesKeptInstead(kind, g.dataRowCount()), "NIVOR2",
                            MB_OK | MB_ICONWARNING);
        // Assigned on every pass, so a file that becomes readable and later fails again is
        // reported anew.
        m_refused[std::size_t(kind)] = refused;
        grids[std::size_t(kind)] = &g;
    }
    // Files that hold just the record's rules leave the record as it is:
    // a visit must not reorder them by kind or round them to what the grids
    // show. They still give the summary.
    if (IrrigationGridsRestateRecord(grids, m_use, m_management, m_state.selectedCrops)) {
        // Conversion writes into the record it is given, so a scratch copy takes the rules and
        // only the summary and the left-out count are kept.
        const auto unchanged = std::make_unique<CMasterm>(m_management);
        m_last = ConvertIrrigationGrids(grids, m_use, *unchanged);
        return;
    }
    m_last = ConvertIrrigationGrids(grids, m_use, m_management);
}

void CIrrigationManagement::ShowSummary()
{
    auto show = [this](const IrrigationSummaryGroup& s, const IrrigationSummaryBoxes& b) {
        // Boxes of a group that is not shown are left as they are, not cleared, so they can still
        // hold figures from an earlier conversion.
        if (!s.shown)
            return;
        SetDlgItemText(b.count, nivor::StrFormat("%d", s.count));
        SetDlgItemText(b.earliest, FormatSummaryDate(s.earliest));
        SetDlgItemText(b.latest, FormatSummaryDate(s.latest));
        // "%f" gives six decimals: a sum of 12.5 appears as "12.500000".
        SetDlgItemText(b.sum, nivor::StrFormat("%f", double(s.sum)));
    };
    for (const SummaryRow& r : kSummaryRows)
        show(r.kind == 0 ? m_last.overall : m_last.kinds[r.kind], r.boxes);
}

// Converts even when the window does not exist yet; only the display waits for it. The handlers
// below call this directly as their refresh step.
bool CIrrigationManagement::OnSetActive()
{
    Convert();
    if (IsCreated()) {
        ShowSummary();
        // Passing false writes the flags to the boxes. After a click this also unticks the kinds
        // that the new choice has switched off.
        UpdateData(false);
    }
    return CPropertyPage::OnSetActive();
}

void CIrrigationManagement::OnOK()
{
    // The conversion comes first, so the record and the left-out count tested below reflect the
    // files as they are now. Neither warning stops the page from closing with OK.
    OnSetActive();
    bool any = false;
    for (int kind = 1; kind <= kIrrigationKinds; ++kind)
        any = any || m_use[std::size_t(kind)];
    if (!any)
        NivorMessageBox(this, "!WARNING You have not selected an irrigation schedule for use", "NIVOR2",
                        MB_OK | MB_ICONEXCLAMATION);
    // With 203 filled rule rows among the kinds in use, 200 are stored and the message speaks of
    // the last 3.
    if (m_last.leftOut > 0)
        NivorMessageBox(this,
                        nivor::StrFormat("A scenario holds 200 irrigation rules: the last %d rules of the kinds in "
                                         "use were left out.",
                                         m_last.leftOut),
                        "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
    CPropertyPage::OnOK();
}

void CIrrigationManagement::OnCancel()
{
    OnSetActive();
    // The files this visit made go with the sheet's other edits; one a
    // rule page has changed since holds the user's rules and stays.
    for (int kind = 1; kind <= kIrrigationKinds; ++kind) {
        const std::string& written = m_written[std::size_t(kind)];
        // Empty means that this visit did not create the file, or could not read it back after
        // writing.
        if (written.empty())
            continue;
        const std::string path = IrrigationFilePath(m_scenarioDir, IrrigationGridFile(kind));
        // The whole content is compared, so a file that a rule page has rewritten with other rules
        // is kept.
        if (!nivor::FileHolds(path, written))
            continue;
        // A failed removal is reported and the loop goes on to the remaining kinds.
        if (const nivor::FileResult r = nivor::DeleteOneFile(path); !r.ok)
            NivorMessageBox(this, "The irrigation rules file made when the page opened could not be removed:\n" +
                                      r.error,
                            "NIVOR2", MB_OK | MB_ICONWARNING);
    }
}

// The new state is worked out from m_use and not read from the clicked box. With fixed intervals
// and specific dates in use, a click on ET deficit drops the intervals, sets ET deficit and leaves
// specific dates on; the refresh then converts with that set.
void CIrrigationManagement::Toggle(int kind)
{
    ToggleIrrigationUse(m_use, kind);
    OnSetActive();
}

void CIrrigationManagement::OnUseSpecificDates() { Toggle(kIrrSpecificDates); }
void CIrrigationManagement::OnUseFixedInterval() { Toggle(kIrrFixedInterval); }
void CIrrigationManagement::OnUseRootZoneDepletion() { Toggle(kIrrRootZone); }
void CIrrigationManagement::OnUseEtDeficit() { Toggle(kIrrEtDeficit); }
void CIrrigationManagement::OnUseCanopyT() { Toggle(kIrrCanopyT); }
void CIrrigationManagement::OnUseThreeOptions() { Toggle(kIrrThreeOptions); }

void CIrrigationManagement::OnEditIrrigationEvents()
{
    // The sheet is modal, so the refresh below runs only after it has closed and picks up the
    // files its pages saved.
    ShowIrrigationRulesSheet(m_management, m_scenarioDir, m_state);
    OnSetActive();
}

void ShowIrrigationRulesSheet(CMasterm& management, const std::string& scenarioDir, const ScenarioState& state)
{
    // The sheet is given pointers to pages that are locals of this function. They stay valid
    // because DoModal returns before any of them goes out of scope.
    CPropertySheet sheet("Irrigation Management");
    CIrrigationPage1 specific(management, scenarioDir, state);
    CIrrigationPage2 interval(management, scenarioDir, state);
    CIrrigationPage3 rootZone(management, scenarioDir, state);
    IrrigationPageETDeficit deficit(management, scenarioDir, state);
    IrrigationPageCanopyT canopy(management, scenarioDir, state);
    IrrigationPage3Opt threeOptions(management, scenarioDir, state);
    CIrrigationMaxMonthly limits(management, scenarioDir, state);
    // The pages have different classes, so the list is spelled out as base class pointers; its
    // order is the order in which they are added to the sheet.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&specific, &interval, &rootZone, &deficit,
                                                                      &canopy, &threeOptions, &limits})
        sheet.AddPage(page);
    sheet.DoModal();
}
