#include "app/runstillgoing.h"

#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "platform/busywait.h"
#include "platform/prompter.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/runlock.h"

#include <QWidget>

#include <chrono>
#include <set>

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

// What holds the run locks of a scenario's folders: the runs' programs, and
// anything else (a user's own lock on the folder), which is only named.
struct Holders {
    std::vector<RunLockHolder> run, others;
};

Holders holdersOf(const std::vector<std::string>& folders)
{
    Holders holders;
    std::set<pid_t> seen;
    for (const std::string& folder : folders)
        for (RunLockHolder& h : RunLockHolders(folder))
            if (seen.insert(h.pid).second)
                (h.ofRun ? holders.run : holders.others).push_back(std::move(h));
    return holders;
}

// Whether a run's program holds a folder's lock: a lock held only by
// programs that are no run's (a user's `flock` on the folder, a backup
// tool) is no run, and nothing waits for it. A holder that cannot be told
// (another user's process) counts as a run's.
bool anyRunHeld(const std::vector<std::string>& folders)
{
    if (!anyHeld(folders))
        return false;
    const Holders holders = holdersOf(folders);
    return !holders.run.empty() || holders.others.empty();
}

// One line per program: its process number and command line.
std::string listed(const std::vector<RunLockHolder>& holders)
{
    std::string text;
    for (const RunLockHolder& h : holders)
        text += (text.empty() ? "" : "\n") + std::string("    ") + std::to_string(h.pid) + "  " +
                (h.command.empty() ? std::string("(its command line cannot be read)") : h.command);
    return text;
}

std::string lockedByOthers(const std::string& name, const std::vector<RunLockHolder>& others)
{
    return "The scenario " + name + " was not opened, and nothing in it was changed: programs that are not the "
           "workbench's hold a lock on its folder, and what a run set aside there is not put back while the folder "
           "is locked" + (others.empty() ? std::string(".") : ":\n" + listed(others)) +
           "\nOpen it again once they have ended.";
}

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
    if (!anyRunHeld(RunFoldersOf(scenarioDir)))
        return {};
    return "A run is still going in the scenario " + quoted(scenarioDir) +
           ": its programs may still write into the scenario's files, so what it set aside was not put back.";
}

std::string SettleRunOfEndedWorkbench(QWidget* owner, const std::string& scenarioDir)
{
    const std::vector<std::string> folders = RunFoldersOf(scenarioDir);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndingMs);
    while (anyRunHeld(folders)) {
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        WaitForRunLocks(folders, 50);
        KeepWindowsPainted();
    }
    if (!anyRunHeld(folders))
        return {};
    const std::string name = quoted(scenarioDir);
    const Holders holders = holdersOf(folders);
    if (holders.run.empty() && !holders.others.empty())
        return lockedByOthers(name, holders.others);
    // No holder could be named: the last one ended between the two looks,
    // or it cannot be told (another user's), which counts as a run's.
    if (holders.run.empty() && !anyRunHeld(folders))
        return {};
    // The window that asks is not shown yet: the box goes over the one the
    // user opened it from, as every other box of the open does.
    QWidget* boxOwner = owner;
    if (!owner || !owner->window()->isVisible())
        boxOwner = theApp.m_pMainWnd;
    const int answer = AskBeforeDestroying(
        boxOwner,
        "A run that a workbench which has ended started in the scenario " + name +
            " is still going: its programs may still write into the scenario's files. What the run set aside has "
            "not been put back, and its results are not current." +
            (holders.others.empty() ? std::string()
                                    : "\n\nThese programs, which are not the workbench's, also hold a lock on the "
                                      "scenario's folder; they are not stopped:\n" +
                                          listed(holders.others)) +
            "\n\nStop those programs now? The scenario then opens with its files as they were before that run.",
        "NIVOR2", MB_YESNO | MB_ICONWARNING, IDYES, "Stop Them");
    if (answer != IDYES)
        return "The scenario " + name + " was not opened, and nothing in it was changed: a run that a workbench "
               "which has ended started in it is still going. Open it again once that run has ended.";
    // The windows are painted while the programs are given time to end.
    if (!StopRunLockHolders(folders, kStopGraceMs, [] { KeepWindowsPainted(); }))
        return "The programs of the run still going in the scenario " + name + " could not all be stopped.\nThe "
               "scenario was not opened, and nothing in it was changed: open it again once they have ended.";
    if (anyRunHeld(folders))
        return lockedByOthers(name, holdersOf(folders).others);
    return {};
}
