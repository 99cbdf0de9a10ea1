#include "shared/guardlauncher.h"

#include "shared/processguard.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nivor {
namespace {

std::string errnoText(int e) { return std::strerror(e); }

// The launcher belongs to the process, not to any one object: the guards of
// every run of this workbench are its children. A child made by fork has a
// launcher of its own (`owner` tells the copy it inherited).
struct Launcher {
    std::mutex mutex;
    pid_t pid = -1;
    pid_t owner = -1;
    int socket = -1;
    // Launchers that took no more requests but may still wait for their
    // guards' ends: reaped once they have ended.
    std::vector<pid_t> retired;
};

Launcher& theLauncher()
{
    static Launcher launcher;
    return launcher;
}

// Whether the launcher started by this process still takes requests; one
// that has ended is reaped here, its own parent.
bool alive(Launcher& l)
{
    std::erase_if(l.retired, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    if (l.pid <= 0 || l.owner != ::getpid())
        return false;
    pid_t r;
    do {
        r = ::waitpid(l.pid, nullptr, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return true;
    l.pid = -1; // reaped: its number may go to another process
    return false;
}

void forget(Launcher& l)
{
    // A forked child's copy of its parent's socket is only closed: the
    // parent's launcher is not its own.
    if (l.pid > 0 && l.owner == ::getpid())
        l.retired.push_back(l.pid);
    else
        l.retired.clear();
    if (l.socket >= 0)
        ::close(l.socket);
    l.socket = -1;
    l.pid = -1;
    l.owner = -1;
}

bool start(Launcher& l, std::string& error)
{
    forget(l);
    // What a launcher ended from outside leaves comes here, not to init.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        error = "its guard cannot be started (" + errnoText(errno) + ")";
        return false;
    }
    // Above the launcher's socket number, so that placing it there never
    // copies a descriptor onto itself (which would keep it close-on-exec).
    const int theirs = ::fcntl(sv[1], F_DUPFD_CLOEXEC, NIVOR_GUARD_SOCKET + 1);
    ::close(sv[1]);
    if (theirs < 0) {
        ::close(sv[0]);
        error = "its guard cannot be started (" + errnoText(errno) + ")";
        return false;
    }
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, theirs, NIVOR_GUARD_SOCKET);
    // In no folder of the user's: every request names its own.
    posix_spawn_file_actions_addchdir_np(&fa, "/");
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Its own name as argv[0]: a kill by the workbench's name or path
    // pattern is not meant for it.
    const std::string path = GuardProgramPath();
    char* argv[] = {const_cast<char*>(NIVOR_GUARD_PROGRAM), nullptr};
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, path.c_str(), &fa, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    ::close(theirs);
    if (r != 0) {
        ::close(sv[0]);
        error = "its guard \"" + path + "\" cannot be started (" + errnoText(r) + ")";
        return false;
    }
    l.pid = pid;
    l.owner = ::getpid();
    l.socket = sv[0];
    return true;
}

// Writes the whole request; false when the launcher's end is gone.
bool send(int socket, const nivor_guard_request& head, const std::string& strings, const std::array<int, 6>& fds,
          int fdCount)
{
    union {
        cmsghdr align;
        char buf[CMSG_SPACE(sizeof(int) * 6)];
    } control{};
    iovec iov[2] = {{const_cast<nivor_guard_request*>(&head), sizeof head},
                    {const_cast<char*>(strings.data()), strings.size()}};
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = 2;
    msg.msg_control = control.buf;
    msg.msg_controllen = CMSG_SPACE(sizeof(int) * fdCount);
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * fdCount);
    std::memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * fdCount);
    ssize_t n;
    do {
        n = ::sendmsg(socket, &msg, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return false;
    // The rest of a long request; the descriptors went with its first byte.
    std::size_t done = static_cast<std::size_t>(n);
    const std::size_t total = sizeof head + strings.size();
    while (done < total) {
        const char* from = done < sizeof head ? reinterpret_cast<const char*>(&head) + done
                                              : strings.data() + (done - sizeof head);
        const std::size_t len = done < sizeof head ? sizeof head - done : total - done;
        do {
            n = ::send(socket, from, len, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string GuardProgramPath()
{
    static const std::string path = [] {
        char exe[4096];
        const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            std::string beside(exe, static_cast<std::size_t>(n));
            beside = beside.substr(0, beside.rfind('/') + 1) + NIVOR_GUARD_PROGRAM;
            if (::access(beside.c_str(), X_OK) == 0)
                return beside;
        }
#ifdef NIVOR_GUARD_BUILD_PATH
        return std::string(NIVOR_GUARD_BUILD_PATH);
#else
        return std::string(NIVOR_GUARD_PROGRAM); // not found: the start says so
#endif
    }();
    return path;
}

pid_t LauncherPid()
{
    Launcher& l = theLauncher();
    std::lock_guard<std::mutex> lock(l.mutex);
    return alive(l) ? l.pid : -1;
}

bool SendGuardRequest(const GuardRequest& request, std::string& error)
{
    nivor_guard_request head{};
    head.magic = NIVOR_GUARD_MAGIC;
    head.argc = static_cast<uint32_t>(request.args.size());
    head.envc = static_cast<uint32_t>(request.env.size());
    std::string strings;
    for (const std::string* s : {&request.program, &request.workDir})
        strings.append(s->c_str(), s->size() + 1);
    for (const auto* list : {&request.args, &request.env})
        for (const std::string& s : *list)
            strings.append(s.c_str(), s.size() + 1);
    if (strings.size() > NIVOR_GUARD_MAX_BYTES) {
        error = "its arguments and environment are too long";
        return false;
    }
    head.bytes = static_cast<uint32_t>(strings.size());
    head.serial = request.serial;
    const bool lock = request.descriptors[NIVOR_GUARD_LOCK] >= 0;
    head.flags = (request.errToOut ? NIVOR_GUARD_ERR_TO_OUT : 0) | (lock ? NIVOR_GUARD_HAS_LOCK : 0);
    static_assert(sizeof(head.cpus) >= sizeof(cpu_set_t), "a request holds a whole processor set");
    if (::sched_getaffinity(0, sizeof head.cpus, reinterpret_cast<cpu_set_t*>(head.cpus)) == 0) {
        head.cpusSize = sizeof head.cpus;
        head.flags |= NIVOR_GUARD_HAS_CPUS;
    }
    const int fdCount = lock ? NIVOR_GUARD_DESCRIPTORS : NIVOR_GUARD_LOCK;

    Launcher& l = theLauncher();
    std::lock_guard<std::mutex> guard(l.mutex);
    // A launcher that has ended (killed, or told to end) is replaced once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!alive(l) && !start(l, error))
            return false;
        if (send(l.socket, head, strings, request.descriptors, fdCount))
            return true;
        forget(l);
    }
    error = "its guard \"" + GuardProgramPath() + "\" does not take requests (" + errnoText(errno) + ")";
    return false;
}

} // namespace nivor
