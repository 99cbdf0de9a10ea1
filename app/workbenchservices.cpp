#include "app/workbenchservices.h"

#include "app/chartwindows.h"
#include "app/legacyimport.h"
#include "app/scenariocopy.h"
#include "app/scenarionew.h"
#include "crops/cropselection.h"
#include "input/nodebrowser.h"
#include "input/tileheadgate.h"
#include "management/co2input.h"
#include "management/fertilizerapplication.h"
#include "management/irrigationmanagement.h"
#include "management/manureapplication.h"
#include "management/pesticideapplication.h"
#include "management/plantcrop.h"
#include "management/tillageoperations.h"
#include "platform/busywait.h"
#include "platform/outputwindow.h"
#include "platform/prompter.h"
#include "shared/paths.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace {

nivor::ScenarioServices ScenarioOperations()
{
    nivor::ScenarioServices s;
    s.importFromLegacyFolder = [](const std::string& folder, ScenarioRecords& records) {
        return ImportFromLegacyFiles(folder, folder, records);
    };
    s.promoteNewCultivarFiles = [](const std::string& folder) { return PromoteNewCultivarFiles(folder); };
    s.saveScenarioAs = [](const std::string& projectDir, const std::string& scenarioDir, const std::string& newName,
                          const std::string& description, std::string& newDir, ScenarioRecords& records) {
        return nivor::SaveScenarioAs(projectDir, scenarioDir, newName, description, newDir, records);
    };
    s.retargetScenarioFiles = [](const std::string& sourceDir, const std::string& newDir,
                                 const std::string& newName) {
        return nivor::RetargetScenarioFiles(sourceDir, newDir, newName);
    };
    return s;
}

InputPageDialogs InputDialogs()
{
    InputPageDialogs d;
    d.co2Input = [](const std::string& scenarioDir, CMasterm& management) {
        // The series goes into the records the site sheet edits (its copy).
        CCO2Input dlg(management, scenarioDir);
        dlg.DoModal();
    };
    d.headGate = [](CMasterm& management, const ScenarioState& state) {
        CTileHeadGate dlg(management, state);
        dlg.DoModal();
    };
    d.nodeBrowser = [](QWidget* owner, CMasterp& site) { return BrowseNodes(owner, site); };
    return d;
}

bool OnGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The suite's programs: a shown one writes into an output window (kept open
// for the keep switch); the others run with the windows kept painted. Workers
// of the uncertainty loops just wait. The run's stop flag (a Cancel) ends
// the program.
nivor::RunResult LaunchSuiteProgram(const nivor::ProcessSpec& spec, const nivor::ToolStart& start)
{
    nivor::ProcessSpec s = spec;
    if (OnGuiThread() && start.shown)
        return RunInOutputWindow(std::move(s), nivor::PathName(spec.program), start.keepOpen);
    if (s.out == nivor::StreamTarget::Inherit)
        s.out = nivor::StreamTarget::Null;
    if (s.err == nivor::StreamTarget::Inherit)
        s.err = nivor::StreamTarget::Null;
    if (!OnGuiThread())
        return nivor::RunAndWait(s, -1, {}, start.stop);
    // Under a dialog with a Cancel that dialog keeps taking its input.
    return start.tick ? nivor::RunAndWait(s, -1, start.tick, start.stop) : RunAndWaitKeepingPainted(s);
}

// The parallel calibration's master and agents: a progress window whose
// Cancel terminates the process waited for (the agents of a stopped master
// are ended by the runner). True when that Cancel ended it: the user's
// Cancel, told as one.
bool WaitForSuiteProgram(nivor::Process& process)
{
    if (OnGuiThread())
        return !WaitInProgressWindow(process, "PEST with agents");
    process.Wait(-1);
    return false;
}

} // namespace

WorkbenchServices MakeWorkbenchServices()
{
    WorkbenchServices s;
    s.scenarios = ScenarioOperations();
    s.inputPageDialogs = InputDialogs();
    // The management sheet's pages: the crop selection from crops/, the
    // practices from management/.
    s.managementPages[kCropSelectionPage] = MakeManagementPage<CCropSelection>;
    s.managementPages[kPlantingPage] = MakeManagementPage<CPlantCrop>;
    s.managementPages[kManurePage] = MakeManagementPage<CManureApplication>;
    s.managementPages[kIrrigationPage] = MakeManagementPage<CIrrigationManagement>;
    s.managementPages[kFertilizationPage] = MakeManagementPage<CFertilizerApplication>;
    s.managementPages[kPesticidesPage] = MakeManagementPage<CPesticideApplication>;
    s.managementPages[kTillagePage] = MakeManagementPage<CTillageOperations>;
    s.chartWindows = OpenChartWindow;
    s.notify = NotifyThroughPrompter;
    s.suiteLauncher = LaunchSuiteProgram;
    s.suiteWaiter = WaitForSuiteProgram;
    return s;
}

void InstallWorkbenchServices(WorkbenchServices services)
{
    nivor::SetScenarioServices(std::move(services.scenarios));
    SetInputPageDialogs(std::move(services.inputPageDialogs));
    for (int slot = 0; slot < kManagementPageSlots; ++slot)
        SetManagementPage(ManagementPageSlot(slot), std::move(services.managementPages[std::size_t(slot)]));
    SetChartWindowOpener(std::move(services.chartWindows));
    nivor::SetNotifySink(std::move(services.notify));
    CPestRunner::SetLauncher(std::move(services.suiteLauncher));
    CPestRunner::SetWaiter(std::move(services.suiteWaiter));
}
