#ifndef SHARED_RUNLOCK_H
#define SHARED_RUNLOCK_H

// The run lock: every program the workbench starts holds a shared lock on
// the folder its run writes into (the scenario's), and so does its guard,
// which outlives everything the program starts. The kernel keeps the lock
// for as long as any of them lives, even after the workbench that started
// them was killed. Whatever puts a folder's files back (the open) looks
// first: while the lock is held, a program of a run may still write there.
// The lock is a flock on the folder itself, so nothing is made on disk.
//
//   if (ProbeRunLock(scenarioDir) == RunLockProbe::Held) ... put nothing back

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace nivor {

// Opens `folder` and takes its run lock in shared mode (the programs of a
// run share it); the descriptor is close-on-exec and the caller hands it
// on. -1 when the folder cannot be locked (a file system without locks):
// the program then runs without it.
int TakeRunLock(const std::string& folder);

enum class RunLockProbe {
    Free,  // no program holds it (or the folder is gone)
    Held,  // a program of a run lives that may write into the folder
    Unknown, // the file system does not lock: nothing can be told
};

// Looks without waiting.
RunLockProbe ProbeRunLock(const std::string& folder);

// Waits until no folder's lock is held, at most timeoutMs; true when free.
bool WaitForRunLocks(const std::vector<std::string>& folders, int timeoutMs);

// A process that holds the run lock of a folder.
struct RunLockHolder {
    pid_t pid = 0;
    std::string command; // its command line, as a message names it
    // A workbench's guard or a program of a run: it carries the run mark
    // (processguard.h), or runs below one that does, or is a guard with a
    // program of a run below it (its command is then "nivorguard"). Anything
    // else (a user's own `flock` on the folder) is no run's and is never
    // stopped.
    bool ofRun = false;
};

// The processes that hold the run lock of `folder`: each has a descriptor
// open on that folder with a lock on it, as /proc tells.
std::vector<RunLockHolder> RunLockHolders(const std::string& folder);

// Ends the runs' programs that hold the folders' run locks: SIGTERM to each
// (a guard then ends everything below it), SIGKILL after graceMs to those
// that still hold one. Each process is looked up again just before it is
// signalled, so a number that went to another process is left alone; a
// holder that is no run's is left alone too. True when no run's program
// holds one afterwards (others may). `tick`, when set, is called between
// the looks while it waits (the GUI thread repaints its windows there).
bool StopRunLockHolders(const std::vector<std::string>& folders, int graceMs,
                        const std::function<void()>& tick = {});

} // namespace nivor

#endif
