#include "estimation/pestrunsheet.h"

#include "estimation/outputresultspage.h"
#include "estimation/pestrunmain.h"
#include "estimation/rmseresultspage.h"
#include "estimation/linearpage.h"
#include "estimation/nonlinearpage.h"
#include "estimation/pestrunner.h"
#include "estimation/uncertaintypage.h"
#include "platform/runsheet.h"
#include "platform/storemessage.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"
#include "shared/storedimages.h"

CPEST_RunSheet::CPEST_RunSheet(ScenarioRecords& records, CPestRunner& runner, const std::string& scenarioDir,
                               const std::string& title, QWidget* parent, int selectPage)
    : CPropertySheet(title, parent, selectPage)
{
    m_main = std::make_unique<CPEST_Run_Main>(records, runner, scenarioDir);
    CreateLaterPages(records, runner, scenarioDir);
    AddPage(m_main.get());
    m_main->SetSheet(this);
}

CPEST_RunSheet::~CPEST_RunSheet()
{
    // The pages leave the sheet before they are deleted.
    RemovePagesFrom(0);
    DeleteLaterPages();
    m_main.reset();
}

int CPEST_RunSheet::RemovePagesFrom(int first)
{
    const int count = GetPageCount();
    for (int i = count - 1; i >= first && i >= 0; --i)
        RemovePage(i);
    return count;
}

bool CPEST_RunSheet::ActivatePage(int index)
{
    return SetActivePage(index);
}

// ---------------------------------------------------------------------------
// The later pages. Each is added only while the sheet holds exactly the
// pages before it, so a refresh never adds one twice or out of order.

void CPEST_RunSheet::CreateLaterPages(ScenarioRecords& records, CPestRunner& runner, const std::string& scenarioDir)
{
    // Uncertainty control, non-linear, linear and the two result pages: made here.
    m_rmseResults = std::make_unique<CPEST_Run_Uncertainty_Results>(records.pest, runner, scenarioDir);
    m_outputResults = std::make_unique<CPEST_Run_Uncertainty_Results2>(scenarioDir);
    m_uncertainty = std::make_unique<CPEST_Run_Uncertainty>(records, runner, scenarioDir);
    m_uncertainty->SetSheet(this);
    m_linear = std::make_unique<CPEST_Run_Linear>();
    m_linear->SetSheet(this);
    m_nonlinear = std::make_unique<CPEST_Run_Nonlinear>(records, runner, scenarioDir);
    m_nonlinear->SetSheet(this);
}

void CPEST_RunSheet::DeleteLaterPages()
{
    m_nonlinear.reset();
    m_linear.reset();
    m_uncertainty.reset();
}

void CPEST_RunSheet::AddUncertaintyPage()
{
    if (GetPageCount() != 1)
        return;
    AddPage(m_uncertainty.get());
}

void CPEST_RunSheet::AddLinearPage()
{
    if (GetPageCount() != 2)
        return;
    AddPage(m_linear.get());
}

void CPEST_RunSheet::AddNonlinearPage()
{
    if (GetPageCount() != 2)
        return;
    AddPage(m_nonlinear.get());
}

void CPEST_RunSheet::AddRmseResultsPage()
{
    if (GetPageCount() != 3)
        return;
    AddPage(m_rmseResults.get());
}

void CPEST_RunSheet::AddOutputResultsPage()
{
    if (GetPageCount() != 4)
        return;
    AddPage(m_outputResults.get());
}

// ---------------------------------------------------------------------------

int RunPestRunSheet(QWidget* parent, Scenario& scenario, const std::string& scenarioName, const std::string& projectDir,
                    const std::string& metDir, CPestRunner& runner)
{
    const std::string& scenarioDir = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    const StoredImages before = ReadStoredImages(scenarioDir);
    auto copy = std::make_unique<ScenarioRecords>(records);
    // The runner works on this scenario while the sheet is open, and on none after it.
    runner.SetScenario(scenarioDir, scenarioName);
    runner.SetProject(projectDir, metDir);
    runner.SetCpuShare(copy->pest.CpuShare);
    const SavedSheetResult r = RunSheetSavingOnClose<CPEST_RunSheet>(
        [&] { return SaveStoreIfEdited(scenarioDir, copy->pest, records.pest); }, *copy, runner, scenarioDir,
        "PEST - Run Controls", parent, 0);
    runner.SetScenario({}, {});
    runner.SetProject({}, {});
    // What the steps saved (an import, the settings before case scenarios)
    // comes back from the files; the other records keep their unsaved edits.
    const StoreResult followed = FollowChangedImages(scenarioDir, before, records);
    if (r.saved)
        records.pest = copy->pest;
    StoreOkOrTell(followed, parent,
                  "The scenario keeps what it held of this file: open the scenario again to read what the "
                  "calibration saved.");
    return r.result;
}
