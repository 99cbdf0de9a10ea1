#include "shared/runlock.h"

#include "shared/fileio.h"
#include "shared/processguard.h"
#include "shared/processtree.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace nivor {
namespace {

using Clock = std::chrono::steady_clock;

int openFolder(const std::string& folder)
{
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool lockedThrough(const std::string& fdinfo)
{
    std::string info;
    return ReadFileBytes(fdinfo, info).ok && info.find("\nlock:") != std::string::npos;
}

// Whether process `pid` holds the lock of the folder (dev, ino) through
// one of its descriptors.
bool holds(const std::string& pid, const struct stat& folder)
{
    std::error_code ec;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/" + pid + "/fd", ec)) {
        struct stat st {};
        if (::stat(fd.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != folder.st_dev ||
            st.st_ino != folder.st_ino)
            continue;
        if (lockedThrough("/proc/" + pid + "/fdinfo/" + fd.path().filename().string()))
            return true;
    }
    return false;
}

// Whether `pid` is a program of a run: it, or one of the processes it runs
// below, carries the run mark.
bool ofRun(pid_t pid)
{
    for (int depth = 0; pid > 1 && depth < 64; ++depth, pid = ParentOf(pid))
        if (!RunTokensOf(pid).empty())
            return true;
    return false;
}

// Whether `pid` is a run's guard (processguard.h): it shows the workbench's
// environment, not the run mark, so it is known by its name and by the
// run's programs below it.
bool isGuard(pid_t pid)
{
    std::string comm;
    if (!ReadFileBytes("/proc/" + std::to_string(pid) + "/comm", comm).ok || comm != std::string(kGuardProgram) + "\n")
        return false;
    for (pid_t below : ProcessesBelow(pid))
        if (!RunTokensOf(below).empty())
            return true;
    return false;
}

// Looks every 20 ms until `done` says so or timeoutMs has passed; `tick`,
// when set, runs between the looks (the GUI thread repaints there).
bool waitUntil(int timeoutMs, const std::function<bool()>& done, const std::function<void()>& tick = {})
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (Clock::now() >= deadline)
            return false;
        if (tick)
            tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

int TakeRunLock(const std::string& folder)
{
    const int fd = openFolder(folder);
    if (fd < 0)
        return -1;
    // An open's look takes the lock alone for a moment: try again briefly.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
    return -1;
}

RunLockProbe ProbeRunLock(const std::string& folder)
{
    const int fd = openFolder(folder);
    if (fd < 0)
        return RunLockProbe::Free;
    RunLockProbe probe = RunLockProbe::Free;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        probe = errno == EWOULDBLOCK ? RunLockProbe::Held : RunLockProbe::Unknown;
    ::close(fd);
    return probe;
}

bool WaitForRunLocks(const std::vector<std::string>& folders, int timeoutMs)
{
    return waitUntil(timeoutMs, [&] {
        for (const std::string& folder : folders)
            if (ProbeRunLock(folder) == RunLockProbe::Held)
                return false;
        return true;
    });
}

std::vector<RunLockHolder> RunLockHolders(const std::string& folder)
{
    std::vector<RunLockHolder> holders;
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0)
        return holders;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        const std::string pid = e.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self)
            continue;
        if (holds(pid, dir)) {
            RunLockHolder h;
            h.pid = static_cast<pid_t>(std::stol(pid));
            if (isGuard(h.pid)) {
                h.command = kGuardProgram;
                h.ofRun = true;
            } else {
                h.command = CommandLineOf(h.pid);
                h.ofRun = ofRun(h.pid);
            }
            holders.push_back(std::move(h));
        }
    }
    return holders;
}

bool StopRunLockHolders(const std::vector<std::string>& folders, int graceMs, const std::function<void()>& tick)
{
    const auto signalRunHolders = [&](int sig) {
        bool any = false;
        for (const std::string& folder : folders)
            for (const RunLockHolder& h : RunLockHolders(folder)) {
                if (!h.ofRun)
                    continue;
                any = true;
                if (sig == 0)
                    continue;
                ::kill(h.pid, sig);
                if (sig == SIGTERM)
                    ::kill(h.pid, SIGCONT); // a stopped one must see it
            }
        return any;
    };
    const auto gone = [&](int timeoutMs) { return waitUntil(timeoutMs, [&] { return !signalRunHolders(0); }, tick); };
    signalRunHolders(SIGTERM);
    if (gone(graceMs))
        return true;
    signalRunHolders(SIGKILL);
    return gone(2000);
}

} // namespace nivor
