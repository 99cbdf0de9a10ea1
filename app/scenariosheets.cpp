#include "app/scenariosheets.h"

#include "app/commandids.h"
#include "app/scenarioview.h"
#include "crops/cropselection.h"
#include "crops/cropselectionfiles.h"
#include "input/generalinfopage.h"
#include "input/miscoutputpage.h"
#include "input/hydrauliccontrolpage.h"
#include "input/outputcontrolsheet.h"
#include "input/nodebrowser.h"
#include "input/tileheadgate.h"
#include "input/simadjust.h"
#include "management/co2input.h"
#include "management/fertilizerapplication.h"
#include "management/irrigationmanagement.h"
#include "management/managementpages.h"
#include "management/manureapplication.h"
#include "management/managementoptionssheet.h"
#include "management/plantcrop.h"
#include "management/pesticideapplication.h"
#include "management/tillageoperations.h"
#include "platform/prompter.h"
#include "shared/scenario.h"
#include "shared/workbenchdirs.h"

namespace {

// The management sheet's pages, one line each, in any order: each names
// its own place (managementpages.h). Until a page is here the sheet opens
// with the pages there are.
void RegisterManagementPages()
{
    RegisterManagementPage(kCropSelectionPage, MakeManagementPage<CCropSelection>);
    RegisterManagementPage(kPlantingPage, MakeManagementPage<CPlantCrop>);
    RegisterManagementPage(kManurePage, MakeManagementPage<CManureApplication>);
    RegisterManagementPage(kIrrigationPage, MakeManagementPage<CIrrigationManagement>);
    RegisterManagementPage(kFertilizationPage, MakeManagementPage<CFertilizerApplication>);
    RegisterManagementPage(kPesticidesPage, MakeManagementPage<CPesticideApplication>);
    RegisterManagementPage(kTillagePage, MakeManagementPage<CTillageOperations>);
}

void PlugOutputControl(int command, int page)
{
    // The scenario window refuses it while a run of the scenario goes.
    CScenarioView::PlugCommand(command, [page](CScenarioView& view) {
        if (RunOutputControlSheet(view.GetScenarioDir(), view.GetScenario().Records(), page) == IDOK) {
            view.ShowModifierState(); // the number of passes
            view.PostRefreshStatus();
        }
    });
}

} // namespace

void RegisterScenarioSheets()
{
    // The small input dialogs that pages of the input sheets open.
    CMyPropertyPage5::HeadGateOpener() = [](CMasterm& management, const ScenarioState& state) {
        CTileHeadGate dlg(management, state);
        dlg.DoModal();
    };
    CMyPropertyPage1::Co2InputOpener() = [](const std::string& scenarioDir, CMasterm& management) {
        // The series goes into the records the site sheet edits (its copy).
        CCO2Input dlg(management, scenarioDir);
        dlg.DoModal();
    };
    CMyPropertyPage44::NodeBrowser() = [](QWidget* owner, CMasterp& site) { return BrowseNodes(owner, site); };

    PlugOutputControl(ID_SELECT_OUTPUT, CMyPropertySheet4::kOutputVariablesPage);
    PlugOutputControl(ID_DEBUGGING_FLAGS, CMyPropertySheet4::kDebuggingPage);
    PlugOutputControl(ID_ITERATION_CONTROL, CMyPropertySheet4::kIterationPage);
    PlugOutputControl(ID_BREAKTHROUGH_NODE, CMyPropertySheet4::kMiscOutputPage);
    PlugOutputControl(ID_SHUTDOWN_COMPONENTS, CMyPropertySheet4::kMiscOutputPage);

    CScenarioView::PlugCommand(ID_WHAT_IF, [](CScenarioView& view) {
        CSimAdjust dlg(view.GetScenarioDir(), view.GetScenario().Records());
        const int result = dlg.DoModal();
        // The sheet and Reset have saved the modifiers whatever this
        // dialog ends with: the window shows them as they now are.
        view.ShowModifierState();
        if (result == IDOK)
            view.PostRefreshStatus();
    });

    RegisterManagementPages();
    // Input > "Edit DSSAT40 Paramaters" opens the same sheet, whose crop
    // selection page leads to the DSSAT editors.
    for (int id : {ID_MANAGEMENT_PRACTICES, ID_EDIT_DSSAT})
        CScenarioView::PlugCommand(id, [](CScenarioView& view) {
            const std::string& folder = view.GetScenarioDir();
            Scenario& scenario = view.GetScenario();
            // The selection as the scenario holds it now (an editor's
            // renumbering may have saved it since the last sheet).
            scenario.State().selectedCrops =
                JoinSelectedCrops(LoadCropSelection(folder, scenario.Records().masterm));
            // The crop selection's file goes with the store images.
            const auto cropSelection = [&](const ScenarioState& edited) {
                return CropSelectionToSave(folder, SplitSelectedCrops(edited.selectedCrops));
            };
            if (RunManagementSheet(folder, scenario.Records(), scenario.State(), cropSelection) == IDOK)
                view.PostRefreshStatus();
        });
}
