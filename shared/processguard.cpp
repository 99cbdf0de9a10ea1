#include "shared/processguard.h"

#include "shared/processtree.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <set>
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

// SIGTERM once to each process below (and SIGCONT, so a stopped one sees
// it), or SIGKILL to each, listed afresh every time: one may have started
// another since the last look. Being the reaper of all of it, the guard
// finds every descendant by its parents, whatever group it is in.
void signalBelow(std::set<pid_t>& asked, bool kill)
{
    for (pid_t pid : ProcessesBelow(::getpid())) {
        if (kill) {
            ::kill(pid, SIGKILL);
        } else if (asked.insert(pid).second) {
            ::kill(pid, SIGTERM);
            ::kill(pid, SIGCONT);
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
    if (signals < 0)
        reportAndExit(kReport, errno);
    std::set<pid_t> asked;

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
            signalBelow(asked, killing);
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
