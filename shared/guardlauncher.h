#ifndef SHARED_GUARDLAUNCHER_H
#define SHARED_GUARDLAUNCHER_H

// The workbench's side of its launcher (processguard.h): the program
// "nivorguard", started once per workbench process on the first request and
// again whenever the last one was ended, asked over a socket pair to fork
// the guard of each run. Starting the first one makes the workbench a child
// subreaper, so that what a launcher ended from outside leaves (its guards,
// and what they started) comes to the workbench rather than to init.
//
//   GuardRequest request{...};
//   if (!SendGuardRequest(request, error)) ...  // the run's report says the rest

#include <array>
#include <string>
#include <vector>

#include <sys/types.h>

namespace nivor {

struct GuardRequest {
    std::string program;            // its path, argv[0]
    std::vector<std::string> args;  // argv[1..]
    std::vector<std::string> env;   // the program's environment ("NAME=value")
    std::string workDir;            // the guard's and the program's working folder
    // The caller's descriptors, in processguard.h's order (NIVOR_GUARD_IN
    // to NIVOR_GUARD_LOCK); the lock's -1 when there is none. The launcher
    // takes copies: the caller closes its own afterwards.
    std::array<int, 6> descriptors{-1, -1, -1, -1, -1, -1};
    bool errToOut = false;          // standard error joins standard output
    uint32_t serial = 0;            // the run's number, which its Terminate's signals carry
};

// Hands `request` to the launcher, starting one when there is none or the
// last one has ended. False with `error` ("its guard cannot be started
// (reason)" and the like) when no launcher took it; `launcher`, when given,
// names the one that did.
bool SendGuardRequest(const GuardRequest& request, std::string& error, pid_t* launcher = nullptr);

// Starts this process's launcher ahead of its first request, when it has
// none: the workbench's start-up does, so that the first program of a
// session starts as soon as the later ones (the launcher readies a guard
// meanwhile, in a process of its own).
void StartGuardLauncher();

// Gives up `launcher` when it is still the one requests go to (it was
// stopped from outside and does not answer): it takes no more requests and
// is asked to end once its runs have ended; the next start starts another.
void RetireLauncher(pid_t launcher);

// The guards of this process's runs, as the runs learn them (`launcher`
// forked `guard`, which now has a run or no more): a guard whose launcher
// was ended from outside comes to this process, and ends once it has no
// run; those without a run are reaped here (the run's own Process reaps a
// guard that has one).
void NoteGuardRun(pid_t guard, bool inRun, pid_t launcher = -1);

// How `launcher`, which this process reaped, ended (its wait status); -1
// when that is not known.
int LauncherEndStatus(pid_t launcher);

// The launcher's path: "nivorguard" beside this program, else the build's own.
std::string GuardProgramPath();

// The process id of this process's launcher, -1 when none was started or it
// has ended.
pid_t LauncherPid();

} // namespace nivor

#endif
