#include "estimation/pesteditsheet.h"

#include "estimation/pestrunresults.h"
#include "platform/prompter.h"
#include "platform/runsheet.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

CPEST_EditSheet::CPEST_EditSheet(ScenarioRecords& records, const std::string& scenarioDir, const std::string& title,
                                 QWidget* parent, int selectPage)
    : CPropertySheet(title, parent, selectPage)
{
    m_nutrients = std::make_unique<CPEST_Edit_Nutr>(records);
    m_cultivar = std::make_unique<CPEST_Edit_Cultivar>(records, scenarioDir);
    m_main = std::make_unique<CPEST_Edit_Main>(records, scenarioDir);
    m_soil = std::make_unique<CPEST_Edit_Soil>(records);
    m_weights = std::make_unique<CPEST_Edit_Weights>(records, scenarioDir);
    m_pesticides = std::make_unique<CPEST_Edit_Pesticides>(records);
    m_waterMove = std::make_unique<CPEST_Edit_WaterMove>(records);
    m_waterCap = std::make_unique<CPEST_Edit_WaterCap>(records, scenarioDir);
    AddPage(m_main.get());
    AddPage(m_weights.get());
    AddPage(m_cultivar.get());
    AddPage(m_soil.get());
    AddPage(m_waterMove.get());
    AddPage(m_waterCap.get());
    AddPage(m_pesticides.get());
    AddPage(m_nutrients.get());
}

CPEST_EditSheet::~CPEST_EditSheet()
{
    // The pages go before the sheet, in the reverse order of their making.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        RemovePage(i);
    m_waterCap.reset();
    m_waterMove.reset();
    m_pesticides.reset();
    m_weights.reset();
    m_soil.reset();
    m_main.reset();
    m_cultivar.reset();
    m_nutrients.reset();
}

bool CPEST_EditSheet::OnInitDialog()
{
    const bool result = CPropertySheet::OnInitDialog();
    // Every page's window exists before the user sees the sheet: the checks
    // and the reload after the wizard reach all of them.
    for (int i = 1; i < GetPageCount(); ++i)
        SetActivePage(i);
    SetActivePage(0);
    return result;
}

void CPEST_EditSheet::ReloadAllPages()
{
    m_main->ShowValues();
    m_weights->LoadFromSettings();
    m_cultivar->LoadFromSettings();
    m_soil->LoadFromSettings();
    m_waterMove->LoadFromSettings();
    m_waterCap->LoadFromSettings();
    m_pesticides->LoadFromSettings();
    m_nutrients->LoadFromSettings();
}

void CPEST_EditSheet::OnOK()
{
    struct Check {
        int page;
        std::function<bool()> cancelled;
    };
    const Check checks[] = {
        {2, [this] { return m_cultivar->CheckRanges(); }},
        {3, [this] { return m_soil->CheckRanges(); }},
        {4, [this] { return m_waterMove->CheckRanges(); }},
        {5, [this] { return m_waterCap->CheckRanges(); }},
        {6, [this] { return m_pesticides->CheckRanges(); }},
        {7, [this] { return m_nutrients->CheckRanges(); }},
    };
    for (const Check& c : checks) {
        // A page that refused to be left has shown its message and holds the
        // focus on the field: the checks stop there, so one OK gives one box.
        if (!SetActivePage(c.page) || c.cancelled())
            return;
    }
    CPropertySheet::OnOK();
}

int RunPestDataEntrySheet(QWidget* parent, Scenario& scenario)
{
    const std::string& scenarioDir = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    // Its pages read the model input a run writes: before one, say so and open nothing.
    if (const std::string problem = nivor::ModelInputProblem(scenarioDir, "PEST"); !problem.empty()) {
        NivorMessageBox(parent, problem, "NIVOR2", MB_OK);
        return 0;
    }
    auto copy = std::make_unique<ScenarioRecords>(records);
    const SavedSheetResult r = RunSheetSavingOnClose<CPEST_EditSheet>(
        [&] { return SaveStores(scenarioDir, copy->pest); }, *copy, scenarioDir, "PEST - Data Entry", parent, 0);
    // The sheet writes no other image: the scenario takes the settings when
    // they were saved and otherwise keeps what its file holds.
    if (r.saved)
        records.pest = copy->pest;
    return r.result;
}
