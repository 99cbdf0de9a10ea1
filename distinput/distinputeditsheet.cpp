#include "distinput/distinputeditsheet.h"

#include "estimation/pestrunresults.h"
#include "platform/prompter.h"
#include "platform/runsheet.h"
#include "shared/scenario.h"
#include "shared/store.h"

#include <memory>

CDISTINPUT_EditRunSheet::CDISTINPUT_EditRunSheet(ScenarioRecords& records, const std::string& scenarioDir,
                                                 const std::string& scenarioName, const std::string& projectDir,
                                                 const std::string& executableDir, const std::string& title,
                                                 QWidget* parent, int selectPage)
    : CPropertySheet(title, parent, selectPage)
{
    CDistInputSettings& settings = records.distInput;
    const CMasterp& site = records.masterp;
    // ---- pages: building order, then tab order ---------------------------
    m_main = std::make_unique<CDISTINPUT_Edit_Main>(settings);
    m_waterCap = std::make_unique<CDISTINPUT_Edit_WaterCap>(scenarioDir, settings, site);
    m_waterMove = std::make_unique<CDISTINPUT_Edit_WaterMove>(settings, site);
    m_soil = std::make_unique<CDISTINPUT_Edit_Soil>(settings, site);
    m_cultivar = std::make_unique<CDISTINPUT_Edit_Cultivar>(scenarioDir, settings);
    m_rmseResults =
        std::make_unique<CDISTINPUT_Run_RMSES>(scenarioDir, scenarioName, projectDir, records, executableDir);
    m_r2Results = std::make_unique<CDISTINPUT_Run_R2S>(scenarioDir, scenarioName, projectDir, records, executableDir);

    AddPage(m_main.get());
    AddPage(m_soil.get());
    AddPage(m_waterMove.get());
    AddPage(m_waterCap.get());
    AddPage(m_cultivar.get());
    AddPage(m_rmseResults.get());
    AddPage(m_r2Results.get());
    // ----------------------------------------------------------------------
    // OK and Cancel only.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~unsigned(PSH_HASHELP);
}

CDISTINPUT_EditRunSheet::~CDISTINPUT_EditRunSheet()
{
    // The pages go before the sheet, in the reverse order of their building.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        RemovePage(i);
    m_r2Results.reset();
    m_rmseResults.reset();
    m_cultivar.reset();
    m_soil.reset();
    m_waterMove.reset();
    m_waterCap.reset();
    m_main.reset();
}

int RunDistInputRangeSheet(QWidget* parent, Scenario& scenario, const std::string& scenarioName,
                           const std::string& projectDir)
{
    const std::string& scenarioDir = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    const std::string& executableDir = scenario.State().install.executable;
    // Its water-capacity page reads the model input a run writes: before one,
    // say so and open nothing.
    if (const std::string problem = nivor::ModelInputProblem(scenarioDir, "Distributed Input"); !problem.empty()) {
        NivorMessageBox(parent, problem, "NIVOR2", MB_OK);
        return 0;
    }
    auto copy = std::make_unique<ScenarioRecords>(records);
    const SavedSheetResult r = RunSheetSavingOnClose<CDISTINPUT_EditRunSheet>(
        [&] { return SaveStoreIfEdited(scenarioDir, copy->distInput, records.distInput); }, *copy, scenarioDir,
        scenarioName, projectDir, executableDir, "Distributed Input - Ranges", parent, 0);
    // The settings follow the file: the scenario keeps what it holds unless
    // the save succeeded. Making case scenarios on a result page also saves
    // the calibration settings from this copy; no page changes them, so the
    // scenario's already are what was saved.
    if (r.saved)
        records.distInput = copy->distInput;
    return r.result;
}
