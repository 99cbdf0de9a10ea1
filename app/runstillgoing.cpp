#include "app/runstillgoing.h"

#include "platform/busywait.h"
#include "platform/prompter.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/runlock.h"

#include <chrono>

using namespace nivor;

namespace {

// A guard gives what is below it a second after its workbench went, then
// kills it: this covers that, and the kill.
constexpr int kEndingMs = 3000;
constexpr int kStopGraceMs = 2000;

bool anyHeld(const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        if (ProbeRunLock(folder) == RunLockProbe::Held)
            return true;
    return false;
}

std::string quoted(const std::string& scenarioDir) { return "\"" + PathName(scenarioDir) + "\""; }

} // namespace

std::vector<std::string> RunFoldersOf(const std::string& scenarioDir)
{
    std::vector<std::string> folders{scenarioDir};
    if (const std::string pest = PestFolder(scenarioDir); IsRealFolder(pest))
        folders.push_back(pest);
    return folders;
}

std::string RunStillGoingIn(const std::string& scenarioDir)
{
    if (!anyHeld(RunFoldersOf(scenarioDir)))
        return {};
    return "A run is still going in the scenario " + quoted(scenarioDir) +
           ": its programs may still write into the scenario's files, so what it set aside was not put back.";
}

std::string SettleRunOfEndedWorkbench(QWidget* owner, const std::string& scenarioDir)
{
    const std::vector<std::string> folders = RunFoldersOf(scenarioDir);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndingMs);
    while (anyHeld(folders)) {
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        WaitForRunLocks(folders, 50);
        KeepWindowsPainted();
    }
    if (!anyHeld(folders))
        return {};
    const std::string name = quoted(scenarioDir);
    const int answer = NivorMessageBox(
        owner,
        "A run that a workbench which has ended started in the scenario " + name +
            " is still going: its programs may still write into the scenario's files. What the run set aside has "
            "not been put back, and its results are not current.\n\nStop those programs now? The scenario then "
            "opens with its files as they were before that run.",
        "NIVOR2", MB_YESNO | MB_ICONWARNING);
    if (answer != IDYES)
        return "The scenario " + name + " was not opened, and nothing in it was changed: a run that a workbench "
               "which has ended started in it is still going. Open it again once that run has ended.";
    if (StopRunLockHolders(folders, kStopGraceMs))
        return {};
    return "The programs of the run still going in the scenario " + name + " could not all be stopped.\nThe "
           "scenario was not opened, and nothing in it was changed: open it again once they have ended.";
}
