#ifndef SHARED_PROCESSGUARD_H
#define SHARED_PROCESSGUARD_H

// The guard between the workbench and every program it starts. Process
// forks it; the guard makes itself the reaper of everything below it (a
// child subreaper), so a program that starts others, in whatever process
// group or session they put themselves, cannot leave one running outside
// its reach. The guard starts the program and ends everything below it
// when told to (SIGTERM: gently, SIGKILL after a grace; SIGUSR1: at once),
// when the workbench's end of the life pipe closes (the Process object or
// the workbench itself is gone, killed with -9 included), and when the
// program ended while something it started still runs. It ends only once
// nothing is left below it, with the program's own exit status, and holds
// the run lock (runlock.h) until then; the program inherits the lock too.
//
// The guard is a fork of the workbench that never execs: between the fork
// and its end it calls only system calls, on memory prepared before the
// fork, so that locks held by other threads at the fork do not matter.

#include <sys/types.h>

namespace nivor {

// Everything the guard needs, made before the fork.
struct GuardPlan {
    const char* program = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const char* workDir = nullptr;
    int in = -1;          // the program's standard input
    int out = -1;         // its standard output; -1: the workbench's own
    int err = -1;         // its standard error; -1: the workbench's own
    bool errToOut = false; // standard error joins standard output
    int life = -1;        // read end of the life pipe
    int report = -1;      // write end, close-on-exec: errno of a failed start
    int lock = -1;        // the run lock, -1 when there is none
};

// Forks the guard, which starts the program; the guard's pid, or -1 with
// errno. The parent still closes its copies of the plan's descriptors.
pid_t ForkGuard(const GuardPlan& plan);

} // namespace nivor

#endif
