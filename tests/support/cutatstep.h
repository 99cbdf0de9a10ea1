#ifndef TESTS_SUPPORT_CUTATSTEP_H
#define TESTS_SUPPORT_CUTATSTEP_H

// A step run in a forked child that the crash seam ends just before its
// k-th rename, link or unlink: the child stands for a workbench killed there.

#include "shared/fileio.h"
#include "shared/filesteps.h"

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The kinds of file system a step must be sound on.
inline const struct FileSystemKind {
    const char* what;
    nivor::RenameFaults faults;
} kFileSystemKinds[] = {
    {"swaps names", {}},
    {"links, no swaps", {true, false, {}}},
    {"neither swaps nor links", {true, true, {}}},
};

// kCrashSeamExit when the seam ended the step, 0 when it completed first,
// 1 when it failed.
inline int RunCutAt(int k, const nivor::RenameFaults& faults, const std::function<bool()>& step)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        nivor::SetRenameFaultsForTests(faults);
        nivor::SetCrashAtStepForTests(k);
        ::_exit(step() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How many steps a complete run of `step` takes, counted in a forked child
// as RunCutAt counts them; -1 when it does not complete.
inline int StepsOf(const std::function<bool()>& step)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        nivor::SetCrashAtStepForTests(0);
        const int steps = step() ? nivor::StepsCountedForTests() : -1;
        (void)!::write(fds[1], &steps, sizeof steps);
        ::_exit(0);
    }
    ::close(fds[1]);
    int steps = -1;
    if (::read(fds[0], &steps, sizeof steps) != static_cast<ssize_t>(sizeof steps))
        steps = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return steps;
}

// The notes an open gathered, one a line.
inline std::string Joined(const std::vector<std::string>& notes)
{
    std::string all;
    for (const std::string& n : notes)
        all += n + "\n";
    return all;
}

#endif
