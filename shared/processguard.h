#ifndef SHARED_PROCESSGUARD_H
#define SHARED_PROCESSGUARD_H

// The guard between the workbench and every program it starts: the small
// program "nivorguard" in the executable directory. Process starts it with
// the program's streams, the life pipe, the start report and the run lock
// at fixed descriptors (GuardSlot), and its arguments say the rest:
//
//   nivorguard <flags> <program> <argument>...     (flags: "-", "e", "l", "el")
//
// ("e": standard error joins standard output; "l": a run lock is given).
// The guard makes itself the reaper of everything below it (a child
// subreaper), so a program that starts others, in whatever process group or
// session they put themselves, cannot leave one running out of its reach.
// It starts the program (its working folder is the guard's) and ends
// everything below it when told to (SIGTERM: gently, SIGKILL after a grace;
// SIGUSR1: at once), when the workbench's end of the life pipe closes (the
// Process object or the whole workbench is gone, killed with -9 included),
// and when the program ended while something it started still runs. It ends
// only once nothing is left below it, with the program's own exit status,
// and holds the run lock (runlock.h) until then; the program inherits the
// lock too (descriptor 3). A program that cannot start is told through the
// report pipe: its errno, then the guard ends with code 127.
//
// A program of its own, not a fork of the workbench: a fork would keep a
// copy of the workbench's whole memory for as long as the program runs.

namespace nivor {

enum GuardSlot : int {
    kGuardIn = 3,     // the program's standard input
    kGuardOut = 4,    // its standard output
    kGuardErr = 5,    // its standard error (unused with "e")
    kGuardLife = 6,   // read end of the life pipe
    kGuardReport = 7, // write end of the start report
    kGuardLock = 8,   // the run lock (anything without "l")
    kGuardFirstFree = 9,
};

// The guard program's name in the executable directory.
inline constexpr const char* kGuardProgram = "nivorguard";

// The guard's main.
int GuardMain(int argc, char** argv);

} // namespace nivor

#endif
