/*
 * Shows the initial pool values of the soil horizons in one grid and offers three ways to refill
 * the record behind it. Each filler first calls TakeGrid, which moves typed edits into the masteri
 * record, and FillPoolGrid then shows the record again. m_shown links the two: cells are
 * registered in it when shown and read back through it, so a fill has to come before a take. The
 * equilibration works while a modeless wait box pumps events, and an atomic flag carries the
 * user's Cancel to the routine.
 */
#include "input/initialprofilepage.h"

#include "input/omwizardsheet.h"
#include "input/poolequilibration.h"
#include "input/poolgrid.h"
#include "input/reseqsheet.h"
#include "input/siteglobals.h"
#include "platform/busywait.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/mymodeless.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/workbenchdirs.h"

#include <QPushButton>

#include <atomic>
#include <memory>
#include <utility>

using namespace nivor;
using P22 = CMyPropertyPage22;

namespace {

const char kPreviousRunFile[] = "newint.out";

const DialogTemplate kPools{
    "Initial SOM/Residue/Inorganic N, P Profile",
    {
        {P22::IDC_INIT_WIZARD, Ctl::Button, "Initialization\n    Wizard", 0, Cell(1, 0)},
        {P22::IDC_EQUILIBRATE, Ctl::Button, "  Equilibrate Nutrient Pools", 0, Cell(1, 1)},
        {P22::IDC_PREVIOUS_RUN, Ctl::Button, "Load Values from Previous Run", 0, Cell(1, 2)},
    }};

GridDesign PoolGrid()
{
    GridDesign d{10, {}};
    for (int c = 1; c <= kPoolGridColumns; ++c)
        d.columns.push_back({PoolGridHeader(c), CellFormat::Text(), 12});
    d.cornerHeader = "Horizon";
    return d;
}

} // namespace

// The records and the state are kept as references, so both must outlive the page; the two folder
// names are the page's own strings.
CMyPropertyPage22::CMyPropertyPage22(ScenarioRecords& records, std::string scenarioDir, const ScenarioState& state,
                                     std::string executableDir)
    : CPropertyPage(IDD, kPools), m_scenarioDir(std::move(scenarioDir)), m_state(state),
      m_executableDir(std::move(executableDir)), m_records(records)
{
    // The same 900 by 280 that OnInitDialog gives the grid as its minimum size; the two belong
    // together.
    SetGridRoom({900, 280});
}

bool CMyPropertyPage22::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_POOL_GRID, PoolGrid(), Cell(0, 0, 1, 3));
    m_grid->setMinimumSize(900, 280);
    WrapGridHeaders(*m_grid, 3);
    // Decided once, when the page is initialised. OnLoadPreviousRun looks the file up again
    // instead of relying on this result.
    ShowItem(IDC_PREVIOUS_RUN, PreviousRunFileExists());
    OnClicked(IDC_INIT_WIZARD, [this] { OnInitializationWizard(); });
    OnClicked(IDC_EQUILIBRATE, [this] { OnEquilibrateNutrientPools(); });
    OnClicked(IDC_PREVIOUS_RUN, [this] { OnLoadPreviousRun(); });
    FillPoolGrid();
    return true;
}

bool CMyPropertyPage22::OnSetActive()
{
    // The row count follows the site record's current number of horizons at each activation; the
    // test covers an activation without a grid.
    if (m_grid)
        m_grid->SetMaxRows(HorizonRows(m_records.masterp));
    return CPropertyPage::OnSetActive();
}

void CMyPropertyPage22::FillPoolGrid()
{
    GridCore& g = m_grid->Core();
    g.setMaxRows(HorizonRows(m_records.masterp));
    // Emptied before the loop registers the new cells, so that no entry of an earlier fill is left
    // to compare with.
    m_shown.Clear();
    // Grid rows count from 1 and horizon indices from 0, hence r - 1 below: with 4 horizons, row 1
    // shows index 0 and row 4 shows index 3.
    for (int r = 1; r <= HorizonRows(m_records.masterp); ++r)
        for (int c = 1; c <= kPoolGridColumns; ++c)
            m_shown.Show(g, c, r, PoolGridValue(m_records.masteri, r - 1, c));
}

// Walks the same rows and columns as FillPoolGrid, so that each cell is read against the record
// field it was shown from.
void CMyPropertyPage22::TakeGrid()
{
    // The grid is made in OnInitDialog, and the QPointer turns null if the widget is destroyed;
    // without a grid there are no edits to take.
    if (!m_grid)
        return;
    const GridCore& g = m_grid->Core();
    for (int r = 1; r <= HorizonRows(m_records.masterp); ++r)
        for (int c = 1; c <= kPoolGridColumns; ++c)
            m_shown.Read(g, c, r, PoolGridValue(m_records.masteri, r - 1, c));
}

void CMyPropertyPage22::OnOK()
{
    TakeGrid();
    CPropertyPage::OnOK();
}

bool CMyPropertyPage22::PreviousRunFileExists() const
{
    std::string text;
    const std::string path = FindPathNoCase(JoinPath(m_scenarioDir, kPreviousRunFile));
    return !path.empty() && ReadFileBytes(path, text).ok;
}

void CMyPropertyPage22::OnInitializationWizard()
{
    TakeGrid();
    auto sheet = std::make_unique<CMyPropertySheet7>(m_records);
    // Any result other than Finish leaves the grid undrawn; its edits went into the record just
    // before.
    if (sheet->DoModal() == ID_WIZFINISH)
        FillPoolGrid();
}

void CMyPropertyPage22::OnLoadPreviousRun()
{
    TakeGrid();
    const std::string path = FindPathNoCase(JoinPath(m_scenarioDir, kPreviousRunFile));
    std::string text, error;
    // A file gone since the page opened only refills the grid; one that is
    // there but cannot be used says why and changes nothing.
    if (!path.empty() && ReadFileBytes(path, text).ok &&
        !ReadPreviousRunPools(text, path, HorizonRows(m_records.masterp), m_records.masteri, error))
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
    FillPoolGrid();
}

void CMyPropertyPage22::OnEquilibrateNutrientPools()
{
    TakeGrid();
    auto sheet = std::make_unique<CResEqSheet>(m_records.masterp);
    if (sheet->DoModal() != ID_WIZFINISH)
        return;
    // Copied by value, because the next line destroys the sheet that holds the answers.
    const PoolEquilibriumAnswers answers = sheet->Answers();
    sheet.reset();

    // A routine that hangs is ended by the box's Cancel; the pools stay as they were.
    std::atomic<bool> cancel{false};
    m_wait = new CMyModeless(this);
    m_wait->SetCancel([this, &cancel] {
        // exchange returns the previous value, so the first click finds false and goes on, while a
        // second finds true and leaves at once. `cancel` is a local captured by reference, so the
        // box must not call this after the function has returned.
        if (cancel.exchange(true) || !m_wait)
            return;
        m_wait->SetDlgItemText(CMyModeless::IDC_TEXT, "\nCancelling\n\nStopping the nutrient equilibrium routine");
        if (QWidget* button = m_wait->CancelButton())
            button->setEnabled(false);
    });
    m_wait->Create(CMyModeless::IDD, this);
    m_wait->SetDlgItemText(CMyModeless::IDC_TEXT, "\nPLEASE WAIT\n\nNew nutrient pools are being generated");
    std::string error;
    const bool ok = EquilibratePools(
        m_executableDir, m_records.masterp, answers, m_state.simStartDayOfYear,
        HorizonRows(m_records.masterp), m_records.masteri, error,
        [this](const std::function<bool(int)>& step) {
            // Repeats until step returns true. Pumping the box's events between the calls is what
            // lets a click on Cancel arrive while this function is still busy.
            while (!step(50)) {
                if (m_wait)
                    m_wait->PumpWithCancel();
            }
        },
        &cancel);
    if (m_wait)
        m_wait->DestroyWindow();
    // Done on success and on failure alike, before the message, so that the grid shows what the
    // record now holds.
    FillPoolGrid();
    if (!ok)
        NivorMessageBox(this, error + "\n\nThe nutrient pools were not changed.", "NIVOR2",
                        MB_OK | MB_ICONEXCLAMATION);
    else
        NivorMessageBox(this, "The nutrient pools are equilibrated.\nThe new pools are shown; OK on the sheet keeps them.",
                        "NIVOR2", MB_OK | MB_ICONINFORMATION);
}
