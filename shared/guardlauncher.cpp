#include "shared/guardlauncher.h"

#include "shared/processguard.h"
#include "shared/processtree.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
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
    // The guards the runs named, with the launcher that forked them and
    // whether a run of this process has one now.
    struct KnownGuard {
        pid_t launcher = -1;
        bool inRun = false;
    };
    std::map<pid_t, KnownGuard> guards;
    // The list's length at which the guards of live launchers are looked
    // at too, to forget those that ended there.
    std::size_t sweepAt = 256;
    // How the launchers reaped here ended (the last few).
    std::map<pid_t, int> ended;
};

// The fields of /proc/<pid>/stat after the command's name: the state and
// the parent; false when the process is gone.
bool stateOf(pid_t pid, char& state, pid_t& parent, std::string& name)
{
    char path[48];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    buf[n] = '\0';
    const char* open = std::strchr(buf, '(');
    const char* close = std::strrchr(buf, ')');
    if (!open || !close || close < open || close[1] != ' ')
        return false;
    name.assign(open + 1, close);
    state = close[2];
    parent = static_cast<pid_t>(std::strtol(close + 4, nullptr, 10));
    return true;
}

// The guards an ended launcher left: they came to this process (each
// reparented before the launcher could be reaped), and are added to those
// the runs named, with no run unless a run named it.
void adoptLeftGuards(Launcher& l, pid_t launcher)
{
    const pid_t self = ::getpid();
    for (pid_t pid : ProcessesBelow(self)) {
        char state = 0;
        pid_t parent = 0;
        std::string name;
        if (std::find(l.retired.begin(), l.retired.end(), pid) != l.retired.end() ||
            !stateOf(pid, state, parent, name) || parent != self || name != NIVOR_GUARD_PROGRAM)
            continue;
        const auto known = l.guards.find(pid);
        if (known == l.guards.end())
            l.guards[pid] = {launcher, false};
        else
            known->second.launcher = launcher;
    }
}

void noteEnded(Launcher& l, pid_t pid, int status)
{
    while (l.ended.size() >= 8)
        l.ended.erase(l.ended.begin());
    l.ended[pid] = status;
}

// Reaps the guards that came here from an ended launcher and have no run
// left (each ends at its launcher's end); forgets those that are gone or
// were reaped by their launcher. Only a zombie child of this process that
// is a guard is reaped: nothing another part of it waits for.
void reapLeftGuards(Launcher& l, bool all)
{
    for (auto it = l.guards.begin(); it != l.guards.end();) {
        const pid_t pid = it->first;
        const bool launcherLives = it->second.launcher == l.pid || std::find(l.retired.begin(), l.retired.end(),
                                                                               it->second.launcher) != l.retired.end();
        if (launcherLives && !all) {
            ++it;
            continue;
        }
        char state = 0;
        pid_t parent = 0;
        std::string name;
        if (!stateOf(pid, state, parent, name) || name != NIVOR_GUARD_PROGRAM ||
            (parent != ::getpid() && parent != it->second.launcher)) {
            it = l.guards.erase(it);
            continue;
        }
        if (!it->second.inRun && parent == ::getpid() && state == 'Z' && ::waitpid(pid, nullptr, WNOHANG) == pid) {
            it = l.guards.erase(it);
            continue;
        }
        ++it;
    }
}

Launcher& theLauncher()
{
    static Launcher launcher;
    return launcher;
}

// Whether the launcher started by this process still takes requests; one
// that has ended is reaped here, its own parent.
bool alive(Launcher& l)
{
    std::vector<pid_t> gone;
    std::erase_if(l.retired, [&l, &gone](pid_t pid) {
        int st = 0;
        const pid_t r = ::waitpid(pid, &st, WNOHANG);
        if (r == pid)
            noteEnded(l, pid, st);
        if (r != 0)
            gone.push_back(pid);
        return r != 0;
    });
    for (pid_t pid : gone)
        adoptLeftGuards(l, pid);
    if (l.pid <= 0 || l.owner != ::getpid()) {
        if (!l.guards.empty())
            reapLeftGuards(l, false);
        return false;
    }
    pid_t r;
    int st = 0;
    do {
        r = ::waitpid(l.pid, &st, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) {
        // The guards of ended launchers, and now and then the list itself.
        if (!l.guards.empty()) {
            const bool sweep = l.guards.size() >= l.sweepAt;
            reapLeftGuards(l, sweep);
            if (sweep)
                l.sweepAt = std::max<std::size_t>(256, 2 * l.guards.size());
        }
        return true;
    }
    if (r == l.pid)
        noteEnded(l, l.pid, st);
    const pid_t ended = l.pid;
    l.pid = -1; // reaped: its number may go to another process
    adoptLeftGuards(l, ended);
    reapLeftGuards(l, false);
    return false;
}

void forget(Launcher& l)
{
    // A forked child's copy of its parent's socket is only closed: the
    // parent's launcher is not its own.
    if (l.pid > 0 && l.owner == ::getpid()) {
        l.retired.push_back(l.pid);
    } else if (l.owner != ::getpid()) {
        l.retired.clear();
        l.guards.clear();
        l.ended.clear();
    }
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

void StartGuardLauncher()
{
    Launcher& l = theLauncher();
    std::lock_guard<std::mutex> lock(l.mutex);
    std::string error;
    if (!alive(l))
        (void)start(l, error); // the first start tries again, and tells
}

void RetireLauncher(pid_t launcher)
{
    Launcher& l = theLauncher();
    std::lock_guard<std::mutex> lock(l.mutex);
    if (launcher <= 0 || l.pid != launcher || l.owner != ::getpid())
        return;
    forget(l);
    // It ends once its guards have ended their runs; a continued one
    // finds its end of the socket closed.
    ::kill(launcher, SIGTERM);
    ::kill(launcher, SIGCONT);
}

void NoteGuardRun(pid_t guard, bool inRun, pid_t launcher)
{
    if (guard <= 0)
        return;
    Launcher& l = theLauncher();
    std::lock_guard<std::mutex> lock(l.mutex);
    if (inRun) {
        l.guards[guard] = {launcher, true};
        return;
    }
    const auto it = l.guards.find(guard);
    if (it != l.guards.end())
        it->second.inRun = false;
    alive(l);
}

int LauncherEndStatus(pid_t launcher)
{
    Launcher& l = theLauncher();
    std::lock_guard<std::mutex> lock(l.mutex);
    alive(l);
    const auto it = l.ended.find(launcher);
    return it == l.ended.end() ? -1 : it->second;
}

bool SendGuardRequest(const GuardRequest& request, std::string& error, pid_t* launcher)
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
        if (send(l.socket, head, strings, request.descriptors, fdCount)) {
            if (launcher)
                *launcher = l.pid;
            return true;
        }
        forget(l);
    }
    error = "its guard \"" + GuardProgramPath() + "\" does not take requests (" + errnoText(errno) + ")";
    return false;
}

} // namespace nivor
