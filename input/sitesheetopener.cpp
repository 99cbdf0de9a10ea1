#include "input/sitesheetopener.h"

#include "input/initialstatesheet.h"
#include "input/residueconditionsheet.h"
#include "input/sitedescriptionsheet.h"
#include "platform/runsheet.h"
#include "shared/recordutil.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

#include <memory>

int RunSiteDescriptionSheet(const std::string& folder, ScenarioRecords& records, const ScenarioState& state,
                            std::string& description, const WorkbenchDirs& dirs)
{
    auto copy = std::make_unique<ScenarioRecords>(records);
    SetRecordText(copy->masters.scenarioDescription, description);
    // The three images and the erosion file go together: a full disk must
    // not leave a new site beside an old management record.
    auto sheet = std::make_unique<CMyPropertySheet>(*copy, folder, state, dirs);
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
int RunSiteAndInitialStateSheet(const std::string& folder, ScenarioRecords& records, const Args&... args)
{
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

int RunResidueConditionSheet(const std::string& folder, ScenarioRecords& records, const ScenarioState& state,
                             const WorkbenchDirs& dirs)
{
    // Its pages read files of the scenario and run the installation's poolinit.
    return RunSiteAndInitialStateSheet<CMyPropertySheet2>(folder, records, folder, state, dirs);
}

int RunInitialStateSheet(const std::string& folder, ScenarioRecords& records)
{
    return RunSiteAndInitialStateSheet<CMyPropertySheet3>(folder, records);
}
