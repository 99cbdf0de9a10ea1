#ifndef SHARED_FILELOCK_H
#define SHARED_FILELOCK_H

// An exclusive lock on an open file or folder, taken without waiting. The
// kernel holds it for as long as the descriptor stays open and lets it go
// with the process, so a workbench that was killed never leaves a lock
// behind. Two descriptors of one file conflict even within one process.

namespace nivor {

enum class LockTry {
    Taken,
    HeldElsewhere, // another descriptor holds it
    NotSupported,  // the file system does not lock files (ENOLCK, EOPNOTSUPP)
    Failed,        // any other error
};

// The lock call itself: flock(2) unless a test stands in a file system
// without locks.
using FlockCall = int (*)(int fd, int operation);

// Tries once to lock `fd` exclusively; `error` receives errno when not Taken.
LockTry TryLockExclusive(int fd, int& error, FlockCall call = nullptr);

// For tests: the lock call of every TryLockExclusive given none, as on a
// file system without locks; nullptr puts flock(2) back.
void SetFlockCallForTests(FlockCall call);

} // namespace nivor

#endif
