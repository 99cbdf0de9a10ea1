#ifndef SHARED_GUARDCLONE_H
#define SHARED_GUARDCLONE_H

// Starting the guard a program runs below (processguard.h): a process
// cloned from the calling thread that shares the workbench's memory and
// starts the program. Its stack and its start live in one block of the
// workbench's heap, which stays the guard's until the guard is reaped
// (taken from the heap rather than mapped for each start: unmapping memory
// the guards share makes the kernel flush it on every processor they ran on).
//
//   GuardMemory memory;
//   const pid_t guard = CloneGuard(request, memory);  // waitpid(guard, ...) later
//   ...reaped: ReleaseGuardMemory(memory);

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

namespace nivor {

struct GuardRequest {
    std::string program;            // its path, argv[0]
    std::vector<std::string> args;  // argv[1..]
    std::vector<std::string> env;   // the program's environment ("NAME=value")
    std::string workDir;            // the guard's and the program's working folder
    // The caller's descriptors for the guard's slots (processguard.h), from
    // NIVOR_GUARD_IN to NIVOR_GUARD_LOCK; the lock's -1 when there is none.
    // The guard takes copies: the caller closes its own afterwards.
    std::array<int, 6> descriptors{-1, -1, -1, -1, -1, -1};
    bool errToOut = false;          // standard error joins standard output
};

struct GuardMemory {
    void* base = nullptr;
};

// Clones the guard for `request`; its pid (a child of this process, ended
// with the program's status), or -errno with `memory` left empty.
pid_t CloneGuard(const GuardRequest& request, GuardMemory& memory);

// Frees a reaped guard's memory; nothing for an empty one.
void ReleaseGuardMemory(GuardMemory& memory);

} // namespace nivor

#endif
