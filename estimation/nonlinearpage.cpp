/*
 * Lets the user sample parameter sets, run them, see each set's phi from case.phi in a grid and
 * run the marked ones again. The settings are copied from the record into members and go back
 * through OnApply, which both run buttons call first because the sampling and the progress box
 * read the record. The StepDone flags carry the outcome: a run sets or clears them, then
 * DisableSetControls followed by RefreshSetControls brings the buttons and the sheet's result
 * pages in line. The grid is filled again only while m_reload is set, so marks made by hand
 * outlast a change of page.
 */
#include "estimation/nonlinearpage.h"
#include "estimation/calibrationrunfolder.h"

#include "estimation/nonlinearcompute.h"
#include "estimation/pestrunner.h"
#include "estimation/runsheetnav.h"
#include "estimation/uncertaintyresults.h"
#include "estimation/uncertaintyruns.h"
#include "platform/busywait.h"
#include "platform/ddx.h"
#include "platform/gridcontrol.h"
#include "platform/griddesign.h"
#include "platform/pagenote.h"
#include "platform/spreadsheet3.h"
#include "platform/textviewer.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/runfolder.h"
#include "shared/scenariorecords.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"

#include <cstdlib>
#include <ctime>

namespace {

using P = CPEST_Run_Nonlinear;

// The controls for choosing and running sets start disabled or hidden; RefreshSetControls opens
// them once StepDone[5] says that there are sets to choose from.
const DialogTemplate kNonlinearPage{"Non-Linear Uncertainty", {
    {1913, Ctl::GroupBox, "Generate Parameter Sets"},
    {IDC_STATIC, Ctl::Static, "Calibration Phi"},
    {P::IDC_CALIBRATION_PHI, Ctl::Edit, "", Sty::SameRow | Sty::ReadOnly},
    {IDC_STATIC, Ctl::Static, "Number of Parameter Sets", Sty::SameRow},
    {P::IDC_SETS, Ctl::Edit, "", Sty::SameRow | Sty::Number},
    {IDC_STATIC, Ctl::Static, "Phi Stop Threshold", Sty::SameRow},
    {P::IDC_PHI_STOP, Ctl::Edit, "", Sty::SameRow},
    {IDC_STATIC, Ctl::Static, "Sampling Method"},
    {P::IDC_RANDPAR, Ctl::Radio, "Random (RANDPAR)", Sty::Group | Sty::SameRow},
    {P::IDC_LHS, Ctl::Radio, "Latin Hypercube (LHS)", Sty::SameRow},
    {IDC_STATIC, Ctl::Static, "Refine"},
    {P::IDC_REFINE_YES, Ctl::Radio, "Yes", Sty::Group | Sty::SameRow},
    {P::IDC_REFINE_NO, Ctl::Radio, "No", Sty::SameRow},
    {IDC_STATIC, Ctl::Static, "Use Custom Seed"},
    {P::IDC_SEED_YES, Ctl::Radio, "Yes", Sty::Group | Sty::SameRow},
    {P::IDC_SEED_NO, Ctl::Radio, "No", Sty::SameRow},
    {IDC_STATIC, Ctl::Static, "Sampling starting seed", Sty::SameRow},
    {P::IDC_SEED, Ctl::Edit, "", Sty::SameRow | Sty::Number | Sty::Disabled},
    {P::IDC_RANDOMIZE, Ctl::Button, "Randomize Seed", Sty::SameRow | Sty::Disabled},
    {IDC_STATIC, Ctl::Static, "STEP 1:"},
    {P::IDC_GENERATE, Ctl::Button, "Generate Sets", Sty::SameRow},
    {1917, Ctl::GroupBox, "View/Select Parameter Sets"},
    {P::IDC_SELECT_BEST, Ctl::Button, "Select best", Sty::Disabled},
    {P::IDC_BEST_COUNT, Ctl::Edit, "", Sty::SameRow | Sty::Number | Sty::Disabled},
    {P::IDC_VIEW_CASEPHI, Ctl::Button, "View case.phi", Sty::SameRow | Sty::Hidden},
    {IDC_STATIC, Ctl::Static, "STEP 2:", Sty::SameRow},
    {P::IDC_RUN_SETS, Ctl::Button, "Run Sets", Sty::SameRow | Sty::Disabled},
    {P::IDC_NOTE, Ctl::Static, "", Sty::MultiLine | Sty::Hidden},
}};

constexpr WinColor kGrey = 0xCCCCCC;  // RGB 204, 204, 204

// One row per set; the grid grows to the sets that "case.phi" holds.
const GridDesign kSetGrid{
    1,
    {{"Use", CellFormat::Integer(0, 1), 6},
     {"Set ID", CellFormat::IntegerNoLimits(), 8, CellAlign::Default, true, kGrey},
     {"Phi", CellFormat::FloatNoLimits(4), 14, CellAlign::Default, true, kGrey},
     {"Met Thresh", CellFormat::Integer(0, 1), 10, CellAlign::Default, true, kGrey}},
};

// Added to the note when case.phi cannot be read, and handed to the viewer for the same file.
const char kRunSetsFirst[] = "Press \"Generate Sets\", then \"Run Sets\" to write it.";

} // namespace

// Page members start as copies of the record's settings, so an edit in a box reaches the record
// with OnApply and not before.
CPEST_Run_Nonlinear::CPEST_Run_Nonlinear(ScenarioRecords& records, CPestRunner& runner, std::string scenarioDir)
    : CPropertyPage(IDD, kNonlinearPage),
      m_nSets(records.pest.NumParameterSets),
      m_phiStop(records.pest.PHISTOPTHRESH),
      m_seed(records.pest.RandomSeed),
      m_refine(records.pest.RefineSets),
      m_useCustomSeed(records.pest.UseCustomSeed), m_records(records), m_runner(runner), m_scenarioDir(std::move(scenarioDir))
{
    SetGridRoom(QSize(420, 260));
}

void CPEST_Run_Nonlinear::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SETS, m_nSets);
    DDX_Text(pDX, IDC_PHI_STOP, m_phiStop);
    DDX_Text(pDX, IDC_SEED, m_seed);
    DDX_Text(pDX, IDC_BEST_COUNT, m_bestCount);
    // Taken from the record at each exchange, so the read-only box follows a calibration done
    // since the page was built. OnApply does not write it back.
    m_calibrationPhi = m_records.pest.CalibrationPhi;
    DDX_Text(pDX, IDC_CALIBRATION_PHI, m_calibrationPhi);
}

bool CPEST_Run_Nonlinear::OnInitDialog()
{
    OnClicked(IDC_GENERATE, [this] { OnGenerateSets(); });
    OnClicked(IDC_RUN_SETS, [this] { OnRunSets(); });
    OnClicked(IDC_SELECT_BEST, [this] { OnSelectBest(); });
    OnClicked(IDC_VIEW_CASEPHI, [this] { OnViewCasePhi(); });
    OnClicked(IDC_RANDOMIZE, [this] { OnRandomizeSeed(); });
    OnClicked(IDC_REFINE_YES, [this] { m_refine = 1; });
    OnClicked(IDC_REFINE_NO, [this] { m_refine = 0; });
    OnClicked(IDC_SEED_YES, [this] { OnCustomSeedYes(); });
    OnClicked(IDC_SEED_NO, [this] { OnCustomSeedNo(); });
    OnKillFocus(IDC_SEED, [this] { OnSeedKillFocus(); });
    // The grid has to exist before the refresh below, since LoadCasePhi returns at once without
    // one.
    m_grid = CreateGridControl(*this, IDC_GRID, kSetGrid);
    m_grid->onDblClick = [this](int col, int row) { OnGridDblClick(col, row); };
    CPropertyPage::OnInitDialog();
    // Makes the first refresh read case.phi, provided StepDone[5] shows a finished run.
    m_reload = true;
    RefreshSetControls();
    return true;
}

bool CPEST_Run_Nonlinear::OnSetActive()
{
    CPropertyPage::OnSetActive();
    // Closing comes before refreshing because the refresh enables the selection buttons and adds
    // result pages but does not take them away. A step flag cleared while another page was shown
    // thus takes effect here.
    DisableSetControls();
    RefreshSetControls();
    return true;
}

bool CPEST_Run_Nonlinear::OnApply()
{
    UpdateData(true);
    m_records.pest.NumParameterSets = m_nSets;
    m_records.pest.PHISTOPTHRESH = m_phiStop;
    m_records.pest.RandomSeed = m_seed;
    m_records.pest.RefineSets = m_refine != 0;
    m_records.pest.UseCustomSeed = m_useCustomSeed != 0;
    // With neither button checked the record keeps the sampling method it had.
    if (IsDlgButtonChecked(IDC_RANDPAR))
        m_records.pest.SamplingMethod = 0;
    else if (IsDlgButtonChecked(IDC_LHS))
        m_records.pest.SamplingMethod = 1;
    return CPropertyPage::OnApply();
}

void CPEST_Run_Nonlinear::DisableSetControls()
{
    EnableItem(IDC_SELECT_BEST, false);
    EnableItem(IDC_BEST_COUNT, false);
    ShowItem(IDC_VIEW_CASEPHI, false);
    EnableItem(IDC_RUN_SETS, false);
    EnableItem(IDC_SEED, false);
    EnableItem(IDC_RANDOMIZE, false);
    // Takes away the result pages; RefreshSetControls adds back those whose step is still done.
    if (m_sheet)
        m_sheet->RemovePagesFrom(3);
}

void CPEST_Run_Nonlinear::RefreshSetControls()
{
    // The threshold must be current before LoadCasePhi runs, as it decides which sets are marked
    // for use.
    m_phiStop = m_records.pest.PHISTOPTHRESH;
    SetDlgItemText(IDC_PHI_STOP, nivor::StrFormat("%g", m_phiStop));
    // Step 5 stands for generated sets that were published. It opens the selection controls and
    // the RMSE page, while step 6, tested on its own below, stands for a finished Run Sets and
    // opens the output page.
    if (m_records.pest.StepDone[5] == 1) {
        LoadCasePhi();
        UpdateData(true);
        EnableItem(IDC_SELECT_BEST, true);
        EnableItem(IDC_BEST_COUNT, true);
        EnableItem(IDC_RUN_SETS, true);
        // LoadCasePhi may have returned without reading, so the button follows the error flag kept
        // from the last read.
        ShowItem(IDC_VIEW_CASEPHI, m_setsHadErrors);
        if (m_sheet)
            m_sheet->AddRmseResultsPage();
    }
    if (m_records.pest.StepDone[6] == 1 && m_sheet)
        m_sheet->AddOutputResultsPage();
    CheckRadioButton(IDC_REFINE_YES, IDC_REFINE_NO, m_refine ? IDC_REFINE_YES : IDC_REFINE_NO);
    CheckRadioButton(IDC_SEED_YES, IDC_SEED_NO, m_useCustomSeed ? IDC_SEED_YES : IDC_SEED_NO);
    EnableItem(IDC_SEED, m_useCustomSeed != 0);
    EnableItem(IDC_RANDOMIZE, m_useCustomSeed != 0);
    // A method other than 0 or 1 checks neither button here.
    if (m_records.pest.SamplingMethod == 0)
        CheckRadioButton(IDC_RANDPAR, IDC_LHS, IDC_RANDPAR);
    else if (m_records.pest.SamplingMethod == 1)
        CheckRadioButton(IDC_RANDPAR, IDC_LHS, IDC_LHS);
}

void CPEST_Run_Nonlinear::LoadCasePhi()
{
    if (!m_reload || !m_grid)
        return;
    // Cleared before the read, so a file that fails is not tried again at each visit to the page.
    // Generate Sets asks for a new read.
    m_reload = false;
    m_setsHadErrors = false;
    CSpreadSheet3& grid = *m_grid;
    // Emptied first, so that a failed read leaves no sets of an earlier run to be chosen.
    grid.SetMaxRows(0);
    // Read when the page is shown: what it cannot list is told on the page.
    std::string text;
    if (const nivor::FileResult r = nivor::ReadFileBytes(nivor::PestFile(m_scenarioDir, "case.phi"), text); !r.ok) {
        showNote("Could not read " + r.error + ".\n" + kRunSetsFirst);
        return;
    }
    nivor::CasePhiTable table;
    std::string error;
    if (!nivor::ReadCasePhiTable(text, "case.phi", table, error)) {
        showNote(error);
        return;
    }
    grid.SetMaxRows(static_cast<int>(table.rows.size()));
    int r = 1;
    for (const nivor::CasePhiEntry& e : table.rows) {
        grid.SetRow(r);
        grid.SetCol(ColSetId);
        grid.SetValue(std::to_string(e.id));
        grid.SetCol(ColPhi);
        grid.SetValue(e.phiText);
        // A phi equal to the threshold meets it: with a threshold of 50, sets with phi 42.5 and 50
        // are marked for use and one with 50.1 is not.
        if (m_phiStop >= e.phi) {
            grid.SetCol(ColMetThresh);
            grid.SetValue("1");
            grid.SetCol(ColUse);
            grid.SetValue("1");
        }
        ++r;
    }
    m_setsHadErrors = table.hadErrors;
    showNote(table.hadErrors ? "One or more parameter sets had errors.\nSee case.phi for details." : "");
    ShowItem(IDC_VIEW_CASEPHI, table.hadErrors);
    // Forgetting the last sorted column makes the call below sort ascending, lowest phi first. It
    // also records the phi column as sorted, so the user's next double-click on that heading turns
    // the order round.
    m_lastSortedCol = -1;
    OnGridDblClick(ColPhi, 0);
}

void CPEST_Run_Nonlinear::showNote(const std::string& text)
{
    // Kept as well as shown, because OnGenerateSets repeats the note in a message box after a run.
    m_note = text;
    ShowNote(*this, IDC_NOTE, text);
}

void CPEST_Run_Nonlinear::SortBy(int col, bool ascending)
{
    const int rows = m_grid->GetDataRowCnt();
    // The range spans all data columns, so a set's mark, number and phi move together. An empty
    // grid is left alone.
    if (rows > 0)
        m_grid->Sort(1, 1, m_grid->GetDataColCnt(), rows, col, ascending);
}

void CPEST_Run_Nonlinear::OnGridDblClick(int col, int row)
{
    // Row 0 is the heading; a double-click on a set's own row sorts nothing.
    if (row != 0 || !m_grid)
        return;
    // Sort order 1 is ascending and 2 descending. The same heading twice in a row turns ascending
    // into descending and a third time back again, while another column starts ascending.
    const bool descending = col == m_lastSortedCol && m_grid->GetSortOrder(col) == 1;
    SortBy(col, !descending);
    UpdateData(true);
    m_lastSortedCol = col;
}

void CPEST_Run_Nonlinear::OnSelectBest()
{
    if (!m_grid)
        return;
    UpdateData(true);
    // Read before the sort by phi, which may change the order the grid reports for that column.
    const bool wasDescending = m_lastSortedCol > 0 && m_grid->GetSortOrder(m_lastSortedCol) == 2;
    SortBy(ColPhi, true);
    const int rows = m_grid->GetDataRowCnt();
    m_grid->SetCol(ColUse);
    // With the lowest phi on top, a count of 3 marks rows 1 to 3 and writes 0 in the others, which
    // clears earlier marks. A count of 0 clears them all, and one above the number of rows marks
    // every set.
    for (int r = 1; r <= rows; ++r) {
        m_grid->SetRow(r);
        m_grid->SetValue(r <= m_bestCount ? "1" : "0");
    }
    // SortBy leaves m_lastSortedCol alone, so it still names the user's column and the order seen
    // before the button was pressed can be put back.
    if (m_lastSortedCol > 0)
        SortBy(m_lastSortedCol, !wasDescending);
    UpdateData(true);
}

void CPEST_Run_Nonlinear::OnViewCasePhi()
{
    // The desktop's viewer, or the workbench's own text window when it fails.
    const std::string path = nivor::PestFile(m_scenarioDir, "case.phi");
    ViewFileOrSay(path, this, kRunSetsFirst);
}

void CPEST_Run_Nonlinear::OnCustomSeedYes()
{
    m_useCustomSeed = 1;
    EnableItem(IDC_SEED, true);
    EnableItem(IDC_RANDOMIZE, true);
    // Custom seeds start at 1. The replacement goes to the record at once, without waiting for
    // OnApply.
    if (m_seed <= 0) {
        m_seed = 1;
        m_records.pest.RandomSeed = 1;
        SetDlgItemText(IDC_SEED, "1");
    }
}

void CPEST_Run_Nonlinear::OnCustomSeedNo()
{
    // The seed itself is kept, so choosing Yes again brings back the same number.
    m_useCustomSeed = 0;
    EnableItem(IDC_SEED, false);
    EnableItem(IDC_RANDOMIZE, false);
}

void CPEST_Run_Nonlinear::OnSeedKillFocus()
{
    // A seed that is no number is refused by the exchange itself.
    if (!UpdateData(true))
        return;
    // Zero passes the exchange as a number but is no valid seed, so it is told and replaced by 1
    // in both the member and the box.
    if (m_seed < 1) {
        NivorMessageBox(this, "Seed must be a positive integer.", "NIVOR2", MB_OK);
        m_seed = 1;
        SetDlgItemText(IDC_SEED, "1");
    }
}

void CPEST_Run_Nonlinear::OnRandomizeSeed()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    std::rand();
    m_seed = std::rand() % 32768;
    // The record receives the new seed with the next OnApply, which Generate Sets calls before it
    // samples.
    SetDlgItemText(IDC_SEED, std::to_string(m_seed));
}

void CPEST_Run_Nonlinear::OnGenerateSets()
{
    // The number of sets, the method and the seed are read from the record below, so the boxes
    // must reach it first.
    OnApply();
    // The sampling and the sets' runs work in a folder of their own, on
    // copies of the scenario and its calibration folder: the sampled sets,
    // their control file and their tables reach the calibration folder
    // together, by the publish, only when the run completes; a failure or a
    // cancel changes nothing there. Run Sets then never runs values no row
    // of the tables describes.
    nivor::RunFolder folder;
    if (const nivor::FileResult made = nivor::MakeCalibrationRunFolder(folder, m_scenarioDir, m_runner.ProjectDir(),
                                                                       nivor::ModelRuns::Scratch);
        !made.ok) {
        NivorMessageBox(this, "No set was generated: the folder the sets work in could not be made.\n" + made.error,
                        "NIVOR2", MB_OK);
        return;
    }
    // Removes the run's folder and adds a failed removal to the text, so the caller has one box to
    // show. Nothing to say and a clean removal give an empty string.
    const auto discarded = [&folder](std::string said) {
        if (const nivor::FileResult gone = folder.Discard(); !gone.ok)
            said += (said.empty() ? "" : "\n\n") + gone.error;
        return said;
    };
    // The sampling removes the last run's sets from the run's copy before
    // it runs (every one the copy holds), and one that stays ends the run.
    UncertaintySetup setup = MakeUncertaintySetup(m_records.pest, folder.Path(), m_runner.ExecutableDir());
    // The sampling runs inside this click, before the progress box exists, so the tick keeps the
    // windows painted meanwhile.
    setup.tick = [] { KeepWindowsPainted(); };
    // Method 0 runs RANDPAR; any other value runs LHS.
    const UncertaintyResult sampled = m_records.pest.SamplingMethod == 0
        ? RunRandpar(setup, m_records.pest.NumParameterSets)
        : RunLhs(setup, m_records.pest.NumParameterSets);
    if (!sampled.ok) {
        // Told by the scenario's names: the run's folder goes with the run.
        const auto scenarios = [&folder, this](std::string text) {
            // The slash at the end keeps a folder whose name merely begins alike from matching. It
            // is left in place: with the run in /p/run1 and the scenario in /p/Maize,
            // /p/run1/pest/x becomes /p/Maize/pest/x. The search goes on behind the inserted path,
            // so that path is not searched again.
            const std::string work = folder.Path() + "/";
            for (std::size_t at = text.find(work); at != std::string::npos;
                 at = text.find(work, at + m_scenarioDir.size() + 1))
                text.replace(at, work.size() - 1, m_scenarioDir);
            return text;
        };
        // The paths are translated while the argument is built, before discarded() removes the
        // folder whose path they are matched against.
        NivorMessageBox(this,
                        discarded(scenarios(sampled.message + (sampled.detail.empty() ? "" : "\n" + sampled.detail)) +
                                  "\nNo set was run; the parameter sets and tables of the last complete run are kept."),
                        "NIVOR2", MB_OK);
        return;
    }
    // Built without a grid, the box runs all sets, and for that it needs the folder given by
    // WorkIn; without one it ends with an error.
    CPEST_Run_Nonlinear_Compute compute(m_records, m_runner, m_scenarioDir);
    compute.WorkIn(folder.Path());
    // A complete run is published as soon as its sets are through, before
    // the box says so or anything else is told: a workbench that ends while
    // a box waits keeps the run.
    bool allPublished = false;
    // Called from within DoModal below, so the folder and the flag captured by reference are still
    // alive.
    compute.PublishWhenComplete([&folder, &allPublished, this] {
        // The model runs' files are the sets' scratch.
        nivor::KeepModelRunsFromPublish(folder, m_scenarioDir);
        const nivor::PublishResult published = folder.Publish();
        if (!published.ok) {
            // A path still held after a failed publish is taken to mean that nothing was changed.
            // It is read before Discard, and only in this case is the user told that the last run
            // is kept.
            const bool nothingChanged = !folder.Path().empty();
            if (nothingChanged)
                (void)folder.Discard();
            return CPEST_Run_Nonlinear_Compute::Published{
                false, published.error + (nothingChanged ? "\nThe parameter sets and tables of the last complete "
                                                           "run are kept."
                                                         : std::string())};
        }
        // A publish can succeed without all of it being published as this step's; the flag carries
        // that out to StepDone[5].
        allPublished = published.AllPublished();
        return CPEST_Run_Nonlinear_Compute::Published{true, folder.Told()};
    });
    // What DoModal returns is not used: Completed() decides, as it also counts a run that left bad
    // sets out.
    compute.DoModal();
    if (!compute.Completed()) {
        // Told in one box once the progress box and the run's folder are gone.
        if (const std::string text = discarded(compute.CancelledNote()); !text.empty())
            NivorMessageBox(this, text, "NIVOR2", MB_OK);
        return;
    }
    // case.phi is new, so the refresh below must fill the grid again.
    m_reload = true;
    // Sets put beside the user's, or drawn while an input changed, are not this step's.
    m_records.pest.StepDone[5] = allPublished ? 1 : 0;
    // The later steps' results belong to the sets just replaced; with step 6 cleared, the output
    // page is not added again.
    m_records.pest.StepDone[6] = 0;
    m_records.pest.StepDone[7] = 0;
    DisableSetControls();
    RefreshSetControls();
    // The sets just run: what could not be listed of them is told as well.
    if (!m_note.empty())
        NivorMessageBox(this, m_note, "NIVOR2", MB_OK);
}

void CPEST_Run_Nonlinear::OnRunSets()
{
    OnApply();
    // Passing the grid makes the box run just the rows marked "Use". It reads the marks itself,
    // from the grid as it stands.
    CPEST_Run_Nonlinear_Compute compute(m_records, m_runner, m_scenarioDir, m_grid, nullptr);
    // The box ends with 0 after a failure, a cancel or when no row is marked, and step 6 then
    // keeps its earlier value.
    if (compute.DoModal() != 0)
        m_records.pest.StepDone[6] = 1;
    if (!compute.CancelledNote().empty())
        NivorMessageBox(this, compute.CancelledNote(), "NIVOR2", MB_OK);
    // Cleared whatever the outcome, unlike step 6.
    m_records.pest.StepDone[7] = 0;
    // m_reload stays false here, so the grid is not filled again and the user's marks remain after
    // the run.
    DisableSetControls();
    RefreshSetControls();
}
