#include "shared/processguard.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nivor {
namespace {

constexpr int kIn = kGuardIn, kOut = kGuardOut, kErr = kGuardErr, kLife = kGuardLife, kReport = kGuardReport,
              kLock = kGuardLock, kFirstFree = kGuardFirstFree;

// What is left below once the program ended, or once the workbench went,
// gets this long to end by itself; after a plain SIGTERM that no SIGUSR1
// follows, a little longer.
constexpr int kLeftoverGraceMs = 1000;
constexpr int kStopGraceMs = 2000;

// The signals the guard takes through its signal descriptor, and those a
// program starts with at their default whatever the workbench set.
constexpr int kWatched[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGCHLD};
constexpr int kDefaults[] = {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2};

[[noreturn]] void reportAndExit(int fd, int error)
{
    (void)!::write(fd, &error, sizeof error);
    ::_exit(127);
}

void closeFrom(int first)
{
    if (::close_range(static_cast<unsigned>(first), ~0U, 0) == 0)
        return;
    struct rlimit limit {};
    rlim_t top = 65536;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < top)
        top = limit.rlim_cur;
    for (rlim_t fd = static_cast<rlim_t>(first); fd < top; ++fd)
        ::close(static_cast<int>(fd));
}

void setDisposition(int sig, void (*handler)(int))
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

long nowMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long>(ts.tv_sec) * 1000L + ts.tv_nsec / 1000000L;
}

// The process table as the guard reads it.
struct Entry {
    pid_t pid;
    pid_t parent;
    char state;
    bool below;
};
struct Table {
    static constexpr int kMax = 1 << 16;
    Entry entries[kMax];
    int count;
    pid_t asked[4096]; // asked to end with SIGTERM already
    int askedCount;
    char dents[32768];
};

// linux_dirent64: ino (8), off (8), reclen (2), type (1), then the name.
constexpr std::size_t kDentReclen = 16;
constexpr std::size_t kDentName = 19;

bool digitsOnly(const char* s)
{
    if (!*s)
        return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

pid_t toPid(const char* s)
{
    long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        v = v * 10 + (*s - '0');
    return static_cast<pid_t>(v);
}

// "pid (name) S ppid ...": the name may hold blanks and brackets.
bool readEntry(const char* pid, Entry& e)
{
    char path[64] = "/proc/";
    std::size_t at = 6;
    for (const char* p = pid; *p && at < sizeof path - 8; ++p)
        path[at++] = *p;
    for (const char* p = "/stat"; *p; ++p)
        path[at++] = *p;
    path[at] = '\0';
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    buf[n] = '\0';
    ssize_t close = n - 1;
    while (close >= 0 && buf[close] != ')')
        --close;
    if (close < 0 || close + 4 >= n || buf[close + 1] != ' ' || buf[close + 3] != ' ')
        return false;
    e.pid = toPid(pid);
    e.state = buf[close + 2];
    e.parent = toPid(buf + close + 4);
    e.below = false;
    return true;
}

// Marks what lives below the guard. Being the reaper of all of it, the
// guard finds every descendant by its parents, whatever group it is in.
void readBelow(Table& t, pid_t self)
{
    t.count = 0;
    const int dir = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    for (;;) {
        const long got = ::syscall(SYS_getdents64, dir, t.dents, sizeof t.dents);
        if (got <= 0)
            break;
        for (long off = 0; off < got;) {
            const char* d = t.dents + off;
            unsigned short reclen = 0;
            __builtin_memcpy(&reclen, d + kDentReclen, sizeof reclen);
            off += reclen;
            const char* name = d + kDentName;
            if (digitsOnly(name) && t.count < Table::kMax && readEntry(name, t.entries[t.count]))
                ++t.count;
        }
    }
    ::close(dir);
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < t.count; ++i) {
            Entry& e = t.entries[i];
            if (e.below)
                continue;
            bool parentBelow = e.parent == self;
            for (int j = 0; j < t.count && !parentBelow; ++j)
                parentBelow = t.entries[j].below && t.entries[j].pid == e.parent;
            if (parentBelow)
                e.below = grew = true;
        }
    }
}

bool askedAlready(const Table& t, pid_t pid)
{
    for (int k = 0; k < t.askedCount; ++k)
        if (t.asked[k] == pid)
            return true;
    return false;
}

// SIGTERM once to each process below (and SIGCONT, so a stopped one sees
// it), or SIGKILL to each, listed afresh every time: one may have started
// another since the last look.
void signalBelow(Table& t, pid_t self, bool kill)
{
    readBelow(t, self);
    for (int i = 0; i < t.count; ++i) {
        const Entry& e = t.entries[i];
        if (!e.below || e.state == 'Z' || e.state == 'X')
            continue;
        if (kill) {
            ::kill(e.pid, SIGKILL);
        } else if (!askedAlready(t, e.pid)) {
            ::kill(e.pid, SIGTERM);
            ::kill(e.pid, SIGCONT);
            if (t.askedCount < static_cast<int>(sizeof t.asked / sizeof t.asked[0]))
                t.asked[t.askedCount++] = e.pid;
        }
    }
}

// Ends the guard as the program ended, so the workbench reads the
// program's own status.
[[noreturn]] void endAs(int status)
{
    if (WIFEXITED(status))
        ::_exit(WEXITSTATUS(status));
    const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    struct rlimit none {};
    ::setrlimit(RLIMIT_CORE, &none);
    setDisposition(sig, SIG_DFL);
    sigset_t one;
    ::sigemptyset(&one);
    ::sigaddset(&one, sig);
    ::sigprocmask(SIG_UNBLOCK, &one, nullptr);
    ::kill(::getpid(), sig);
    ::_exit(128 + sig);
}

struct Plan {
    const char* program = nullptr;
    char* const* argv = nullptr;
    bool errToOut = false;
    bool lock = false;
};

// The program's side of the fork.
[[noreturn]] void startProgram(const Plan& plan)
{
    for (int sig : kDefaults)
        setDisposition(sig, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(kIn, 0);
    ::dup2(kOut, 1);
    ::dup2(plan.errToOut ? 1 : kErr, 2);
    ::fcntl(kReport, F_SETFD, FD_CLOEXEC);
    // The run lock stays with the program (descriptor 3), and with what it
    // starts unless that closes it: held while any of them lives.
    if (plan.lock)
        ::dup2(kLock, 3);
    else
        ::close(3);
    for (int fd : {kOut, kErr, kLife, kLock})
        ::close(fd);
    closeFrom(kFirstFree);
    ::execve(plan.program, plan.argv, environ);
    reportAndExit(kReport, errno);
}

} // namespace

int GuardMain(int argc, char** argv)
{
    if (argc < 3)
        return 127;
    Plan plan;
    for (const char* f = argv[1]; *f; ++f) {
        plan.errToOut = plan.errToOut || *f == 'e';
        plan.lock = plan.lock || *f == 'l';
    }
    plan.program = argv[2];
    plan.argv = argv + 2;
    closeFrom(kFirstFree);

    ::setpgid(0, 0);
    // Whatever leaves its parent below the guard comes to the guard, not to
    // init: nothing the program starts gets out of reach.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    sigset_t watched;
    ::sigemptyset(&watched);
    for (int sig : kWatched) {
        ::sigaddset(&watched, sig);
        setDisposition(sig, SIG_DFL);
    }
    setDisposition(SIGPIPE, SIG_IGN);
    ::sigprocmask(SIG_SETMASK, &watched, nullptr);
    // Above the slots, which the program's side closes.
    const int opened = ::signalfd(-1, &watched, SFD_CLOEXEC);
    const int signals = opened < 0 ? -1 : ::fcntl(opened, F_DUPFD_CLOEXEC, kFirstFree);
    if (opened >= 0)
        ::close(opened);
    static Table table;
    if (signals < 0)
        reportAndExit(kReport, errno);
    table.askedCount = 0;
    const pid_t self = ::getpid();

    const pid_t program = ::fork();
    if (program < 0)
        reportAndExit(kReport, errno);
    if (program == 0)
        startProgram(plan);
    for (int fd : {kIn, kOut, kErr, kReport})
        ::close(fd);

    int life = kLife;
    bool ended = false, stopping = false, killing = false;
    int status = 0;
    long deadline = 0;
    const auto stop = [&](int graceMs) {
        if (!stopping)
            deadline = nowMs() + graceMs;
        stopping = true;
    };
    for (;;) {
        for (;;) {
            int st = 0;
            const pid_t r = ::waitpid(-1, &st, WNOHANG);
            if (r > 0) {
                if (r == program) {
                    ended = true;
                    status = st;
                }
                continue;
            }
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0) // nothing is left below
                endAs(ended ? status : (127 << 8));
            break;
        }
        if (ended)
            stop(kLeftoverGraceMs);
        if (stopping && !killing && nowMs() >= deadline)
            killing = true;
        if (stopping)
            signalBelow(table, self, killing);
        long timeout = -1;
        if (killing)
            timeout = 10;
        else if (stopping)
            timeout = std::max(0L, std::min(50L, deadline - nowMs()));
        pollfd waits[2] = {{signals, POLLIN, 0}, {life, POLLIN, 0}};
        if (::poll(waits, 2, static_cast<int>(timeout)) <= 0)
            continue;
        if (waits[0].revents & POLLIN) {
            signalfd_siginfo info[8];
            const ssize_t n = ::read(signals, info, sizeof info);
            for (ssize_t k = 0; k < n / static_cast<ssize_t>(sizeof info[0]); ++k) {
                if (info[k].ssi_signo == SIGCHLD)
                    continue;
                if (info[k].ssi_signo == SIGUSR1) {
                    stop(0);
                    killing = true;
                } else {
                    stop(kStopGraceMs);
                }
            }
        }
        // The workbench's end of the pipe closed: its owner is gone.
        if (life >= 0 && waits[1].revents) {
            ::close(life);
            life = -1;
            stop(kLeftoverGraceMs);
        }
    }
}

} // namespace nivor
