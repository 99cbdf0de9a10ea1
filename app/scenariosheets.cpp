#include "app/scenariosheets.h"

#include "app/commandids.h"
#include "app/scenarioview.h"
#include "crops/cropselectionfiles.h"
#include "input/outputcontrolsheet.h"
#include "input/simadjust.h"
#include "management/managementoptionssheet.h"
#include "platform/prompter.h"
#include "shared/scenario.h"

namespace {

void PlugOutputControl(int command, int page)
{
    // The scenario window refuses it while a run of the scenario goes.
    CScenarioView::PlugCommand(command, [page](CScenarioView& view) {
        if (RunOutputControlSheet(view.GetScenario(), page) == IDOK) {
            view.ShowModifierState(); // the number of passes
            view.PostRefreshStatus();
        }
    });
}

} // namespace

void RegisterScenarioSheets()
{
    PlugOutputControl(ID_SELECT_OUTPUT, CMyPropertySheet4::kOutputVariablesPage);
    PlugOutputControl(ID_DEBUGGING_FLAGS, CMyPropertySheet4::kDebuggingPage);
    PlugOutputControl(ID_ITERATION_CONTROL, CMyPropertySheet4::kIterationPage);
    PlugOutputControl(ID_BREAKTHROUGH_NODE, CMyPropertySheet4::kMiscOutputPage);
    PlugOutputControl(ID_SHUTDOWN_COMPONENTS, CMyPropertySheet4::kMiscOutputPage);

    CScenarioView::PlugCommand(ID_WHAT_IF, [](CScenarioView& view) {
        CSimAdjust dlg(view.GetScenario());
        const int result = dlg.DoModal();
        // A sheet's OK has saved the modifiers whatever this dialog ends
        // with: the window shows them as they now are.
        view.ShowModifierState();
        if (result == IDOK)
            view.PostRefreshStatus();
    });

    // Input > "Edit DSSAT40 Paramaters" opens the same sheet, whose crop
    // selection page leads to the DSSAT editors.
    for (int id : {ID_MANAGEMENT_PRACTICES, ID_EDIT_DSSAT})
        CScenarioView::PlugCommand(id, [](CScenarioView& view) {
            Scenario& scenario = view.GetScenario();
            const std::string& folder = scenario.Folder();
            // The selection as the scenario holds it now (an editor's
            // renumbering may have saved it since the last sheet).
            scenario.State().selectedCrops =
                JoinSelectedCrops(LoadCropSelection(folder, scenario.Records().masterm));
            // The crop selection's file goes with the store images.
            const auto cropSelection = [&](const ScenarioState& edited) {
                return CropSelectionToSave(folder, SplitSelectedCrops(edited.selectedCrops));
            };
            if (RunManagementSheet(scenario, cropSelection) == IDOK)
                view.PostRefreshStatus();
        });
}
