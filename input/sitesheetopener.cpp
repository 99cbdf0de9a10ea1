#include "input/sitesheetopener.h"

#include "input/initialstatesheet.h"
#include "input/residueconditionsheet.h"
#include "input/sitedescriptionsheet.h"
#include "platform/runsheet.h"
#include "shared/recordutil.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

#include <memory>

int RunSiteDescriptionSheet(Scenario& scenario, std::string& description)
{
    const std::string& folder = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    auto copy = std::make_unique<ScenarioRecords>(records);
    SetRecordText(copy->masters.scenarioDescription, description);
    // The three images and the erosion file go together: a full disk must
    // not leave a new site beside an old management record.
    auto sheet = std::make_unique<CMyPropertySheet>(*copy, folder, scenario.State(), scenario.State().install);
    SaveOnOK(*sheet, [&sheet] { return sheet->Save(); });
    sheet->SetActivePage(0);
    const int result = sheet->DoModal();
    sheet.reset();
    if (result == IDOK) {
        records.masterp = copy->masterp;
        records.masteri = copy->masteri;
        records.masterm = copy->masterm;
        // The settings (county, state, field number) wait for Save Scenario.
        records.masters = copy->masters;
        description = RecordText(records.masters.scenarioDescription);
    }
    return result;
}

namespace {

// args: what the sheet takes after the records.
template <class Sheet, class... Args>
int RunSiteAndInitialStateSheet(Scenario& scenario, const Args&... args)
{
    const std::string& folder = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    auto copy = std::make_unique<ScenarioRecords>(records);
    const SheetSave save = [&] { return SaveStores(folder, copy->masterp, copy->masteri); };
    const int result = RunSheetOnPage<Sheet>(0, save, *copy, args...);
    if (result == IDOK) {
        records.masterp = copy->masterp;
        records.masteri = copy->masteri;
    }
    return result;
}

} // namespace

int RunResidueConditionSheet(Scenario& scenario)
{
    // Its pages read files of the scenario and run the installation's poolinit.
    return RunSiteAndInitialStateSheet<CMyPropertySheet2>(scenario, scenario.Folder(), scenario.State(),
                                                          scenario.State().install);
}

int RunInitialStateSheet(Scenario& scenario) { return RunSiteAndInitialStateSheet<CMyPropertySheet3>(scenario); }
