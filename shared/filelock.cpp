/*
 * Makes one attempt with flock, or with a process-wide replacement call, and sorts a failure's
 * errno into a LockTry.
 */
#include "shared/filelock.h"

#include <cerrno>
#include <sys/file.h>

namespace nivor {

namespace {
FlockCall& callForTests()
{
    static FlockCall call = nullptr;
    return call;
}
} // namespace

void SetFlockCallForTests(FlockCall call) { callForTests() = call; }

LockTry TryLockExclusive(int fd, int& error, FlockCall call)
{
    error = 0;
    // The argument wins over the test call; flock runs when both are null.
    if (!call)
        call = callForTests();
    if ((call ? call : ::flock)(fd, LOCK_EX | LOCK_NB) == 0)
        return LockTry::Taken;
    error = errno;
    switch (error) {
    case EWOULDBLOCK:
        return LockTry::HeldElsewhere;
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
        return LockTry::NotSupported;
    // A closed descriptor (EBADF) ends here, for example.
    default:
        return LockTry::Failed;
    }
}

} // namespace nivor
