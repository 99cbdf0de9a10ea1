/* nivorguard: the launcher a workbench starts once, and the guard of each
 * run it forks (processguard.h says who does what). Plain C over the C
 * library, so that it builds wherever the workbench does.
 *
 *   nivorguard        with the launcher's end of the socket pair at
 *                     descriptor 3 (NIVOR_GUARD_SOCKET)
 */

#define _GNU_SOURCE

#include "shared/processguard.h"
#include "shared/processtreewalk.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* What is left below once the program ended, once the workbench went, or
 * once a guard was ended from outside, gets this long to end by itself;
 * after a plain SIGTERM that no SIGUSR1 follows, a little longer. */
enum { LEFTOVER_GRACE_MS = 1000, STOP_GRACE_MS = 2000 };

/* Where a guard keeps the request's descriptors: above the program's 0 to
 * 3, so that placing them for the program overwrites none still to come. */
enum { SLOT_FIRST = 10, SLOT_FREE = SLOT_FIRST + NIVOR_GUARD_DESCRIPTORS };

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

/* The signals a guard takes through its signal descriptor, and those a
 * program starts with at their default whatever the launcher set. */
static const int kWatched[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGCHLD};
static const int kDefaults[] = {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2};

static long monotonicMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static void sendReport(int fd, int kind, int a, int b, int c)
{
    const struct nivor_guard_report r = {kind, a, b, c};
    ssize_t n;
    do {
        n = write(fd, &r, sizeof r);
    } while (n < 0 && errno == EINTR);
}

/* The processes asked to end with SIGTERM, each asked once. */
struct Asked {
    pid_t* pids;
    size_t count, cap;
};

static int askedBefore(struct Asked* asked, pid_t pid)
{
    for (size_t i = 0; i < asked->count; ++i)
        if (asked->pids[i] == pid)
            return 1;
    if (asked->count == asked->cap) {
        const size_t cap = asked->cap ? 2 * asked->cap : 64;
        pid_t* more = (pid_t*)realloc(asked->pids, cap * sizeof *more);
        if (!more)
            return 0; /* asked again rather than never */
        asked->pids = more;
        asked->cap = cap;
    }
    asked->pids[asked->count++] = pid;
    return 0;
}

/* SIGTERM once to each process below this one, outside the `skip` ones'
 * trees (and SIGCONT, so a stopped one sees it), or SIGKILL to each, listed
 * afresh every time: one may have started another since the last look.
 * Being the reaper of all of it, this process finds every descendant by
 * its parents, whatever group or session it is in. The number signalled. */
static size_t signalBelow(struct Asked* asked, int killing, const pid_t* skip, size_t skipCount)
{
    size_t count = 0;
    pid_t* below = nivor_processes_below_except(getpid(), skip, skipCount, &count);
    for (size_t i = 0; i < count; ++i) {
        if (killing) {
            kill(below[i], SIGKILL);
        } else if (!askedBefore(asked, below[i])) {
            kill(below[i], SIGTERM);
            kill(below[i], SIGCONT);
        }
    }
    free(below);
    return count;
}

static int watchedSignals(sigset_t* set)
{
    sigemptyset(set);
    for (size_t i = 0; i < COUNT(kWatched); ++i)
        sigaddset(set, kWatched[i]);
    sigprocmask(SIG_SETMASK, set, NULL);
    return signalfd(-1, set, SFD_CLOEXEC | SFD_NONBLOCK);
}

/* ---- The guard of one run ------------------------------------------------- */

/* The guard's watch over what is below it, and its own end. */
struct Watch {
    pid_t program;
    int signals, life;
    int ended, stopping, killing, status;
    long deadline;
    struct Asked asked;
};

static void stop(struct Watch* w, int graceMs)
{
    if (!w->stopping)
        w->deadline = monotonicMs() + graceMs;
    w->stopping = 1;
}

/* Reaps what has ended; once nothing is left below, says so with the
 * program's status and ends. */
static void reapEnded(struct Watch* w, int report)
{
    for (;;) {
        int st = 0;
        const pid_t r = waitpid(-1, &st, WNOHANG);
        if (r > 0) {
            if (r == w->program) {
                w->ended = 1;
                w->status = st;
            }
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) { /* nothing is left below */
            /* The run lock goes first: once DONE is read, nothing of the
             * run holds it. */
            close(SLOT_FIRST + NIVOR_GUARD_LOCK);
            sendReport(report, NIVOR_REPORT_DONE, w->ended ? w->status : (127 << 8), 0, 0);
            _exit(0);
        }
        return;
    }
}

static void readSignals(struct Watch* w)
{
    struct signalfd_siginfo info[8];
    const ssize_t n = read(w->signals, info, sizeof info);
    for (ssize_t k = 0; k < n / (ssize_t)sizeof info[0]; ++k) {
        if (info[k].ssi_signo == SIGCHLD)
            continue;
        if (info[k].ssi_signo == SIGUSR1) {
            stop(w, 0);
            w->killing = 1;
        } else {
            stop(w, STOP_GRACE_MS);
        }
    }
}

static void watch(struct Watch* w, int report)
{
    for (;;) {
        reapEnded(w, report);
        if (w->ended)
            stop(w, LEFTOVER_GRACE_MS);
        if (w->stopping && !w->killing && monotonicMs() >= w->deadline)
            w->killing = 1;
        if (w->stopping)
            signalBelow(&w->asked, w->killing, NULL, 0);
        long timeout = -1;
        if (w->killing) {
            timeout = 10;
        } else if (w->stopping) {
            const long left = w->deadline - monotonicMs();
            timeout = left < 0 ? 0 : left < 50 ? left : 50;
        }
        struct pollfd waits[2] = {{w->signals, POLLIN, 0}, {w->life, POLLIN, 0}};
        if (poll(waits, w->life >= 0 ? 2 : 1, (int)timeout) <= 0)
            continue;
        if (waits[0].revents & POLLIN)
            readSignals(w);
        /* The workbench's end of the pipe closed: its owner is gone. */
        if (w->life >= 0 && waits[1].revents) {
            close(w->life);
            w->life = -1;
            stop(w, LEFTOVER_GRACE_MS);
        }
    }
}

/* Puts the request's descriptors at the guard's slots, each close-on-exec
 * (the program gets its own copies at 0 to 3), and closes every other one
 * the fork copied: among them are the launcher's socket and the pipes of
 * other runs, whose ends must not be held here. Each goes above the slots
 * first, so that no move overwrites one still to be moved. 0 or errno. */
static int takeSlots(const int* fds, int count)
{
    int high[NIVOR_GUARD_DESCRIPTORS];
    for (int i = 0; i < count; ++i) {
        high[i] = fcntl(fds[i], F_DUPFD_CLOEXEC, SLOT_FREE);
        if (high[i] < 0)
            return errno;
    }
    for (int i = 0; i < count; ++i)
        if (dup3(high[i], SLOT_FIRST + i, O_CLOEXEC) < 0)
            return errno;
    for (int fd = 0; fd < SLOT_FIRST; ++fd)
        close(fd);
    closefrom(SLOT_FIRST + count);
    return 0;
}

/* The program, started with its streams at 0, 1 and 2, the run lock at 3
 * (or nothing there), no other descriptor, default handling of the signals
 * the launcher took, and no blocked signal. 0 or the errno of the start.
 * The child borrows the guard's memory until its execve (vfork), so that
 * nothing is copied or mapped for a program that replaces it at once; it
 * only places descriptors, sets signals and calls execve, and says why it
 * failed through a pipe that its execve closes (where vfork is a plain fork,
 * as under an emulator, its memory is its own). */
static int startProgram(pid_t* pid, const struct nivor_guard_request* req, char* const* argv, char* const* envp)
{
    const int errToOut = (req->flags & NIVOR_GUARD_ERR_TO_OUT) != 0;
    const int lock = (req->flags & NIVOR_GUARD_HAS_LOCK) != 0;
    int said[2], low[2];
    if (pipe2(low, O_CLOEXEC) != 0)
        return errno;
    /* Above the slots: the program's 0 to 3 are placed over whatever is
     * below them. */
    said[0] = fcntl(low[0], F_DUPFD_CLOEXEC, SLOT_FREE);
    said[1] = fcntl(low[1], F_DUPFD_CLOEXEC, SLOT_FREE);
    close(low[0]);
    close(low[1]);
    if (said[0] < 0 || said[1] < 0) {
        const int e = errno;
        close(said[0]);
        close(said[1]);
        return e;
    }
    const pid_t child = vfork();
    if (child == 0) {
        int r = dup2(SLOT_FIRST + NIVOR_GUARD_IN, 0);
        if (r >= 0)
            r = dup2(SLOT_FIRST + NIVOR_GUARD_OUT, 1);
        if (r >= 0)
            r = dup2(errToOut ? 1 : SLOT_FIRST + NIVOR_GUARD_ERR, 2);
        /* The run lock stays with the program (descriptor 3), and with
         * what it starts unless that closes it: held while any of them
         * lives. */
        if (r >= 0 && lock)
            r = dup2(SLOT_FIRST + NIVOR_GUARD_LOCK, 3);
        if (r >= 0) {
            for (size_t i = 0; i < COUNT(kDefaults); ++i)
                signal(kDefaults[i], SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, NULL);
            execve(argv[0], argv, envp);
        }
        const int failed = errno;
        while (write(said[1], &failed, sizeof failed) < 0 && errno == EINTR) {
        }
        _exit(127);
    }
    const int forkError = errno;
    close(said[1]);
    if (child < 0) {
        close(said[0]);
        return forkError;
    }
    int failed = 0;
    ssize_t n;
    do {
        n = read(said[0], &failed, sizeof failed);
    } while (n < 0 && errno == EINTR);
    close(said[0]);
    if (n == (ssize_t)sizeof failed && failed) {
        while (waitpid(child, NULL, 0) < 0 && errno == EINTR) {
        }
        return failed;
    }
    *pid = child;
    return 0;
}

/* The guard's life, in the child the launcher forked: never returns. */
static void runGuard(const struct nivor_guard_request* req, char* strings, const int* fds, int fdCount)
{
    int failed = takeSlots(fds, fdCount);
    const int report = failed ? fds[NIVOR_GUARD_REPORT] : SLOT_FIRST + NIVOR_GUARD_REPORT;
    if (failed) {
        sendReport(report, NIVOR_REPORT_START, getpid(), 0, failed);
        _exit(127);
    }
    /* The strings: program, folder, arguments, environment. */
    char** argv = (char**)calloc(req->argc + 2, sizeof *argv);
    char** envp = (char**)calloc(req->envc + 1, sizeof *envp);
    if (!argv || !envp) {
        sendReport(report, NIVOR_REPORT_START, getpid(), 0, ENOMEM);
        _exit(127);
    }
    char* at = strings;
    argv[0] = at;
    at += strlen(at) + 1;
    const char* workDir = at;
    at += strlen(at) + 1;
    for (uint32_t i = 0; i < req->argc; ++i, at += strlen(at) + 1)
        argv[i + 1] = at;
    for (uint32_t i = 0; i < req->envc; ++i, at += strlen(at) + 1)
        envp[i] = at;
    if (chdir(workDir) != 0) {
        sendReport(report, NIVOR_REPORT_START, getpid(), 0, errno);
        _exit(127);
    }
    /* Its own group, so that a signal to the launcher's group leaves it. */
    setpgid(0, 0);
    /* Whatever leaves its parent below the guard comes to the guard, not to
     * the launcher: nothing the program starts gets out of reach. */
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    /* The program runs on the processors of the workbench's thread that
     * asked for it, as a program that thread started itself would. */
    if (req->flags & NIVOR_GUARD_HAS_CPUS)
        sched_setaffinity(0, req->cpusSize, (const cpu_set_t*)req->cpus);

    struct Watch w;
    memset(&w, 0, sizeof w);
    sigset_t watched;
    w.signals = watchedSignals(&watched);
    w.life = SLOT_FIRST + NIVOR_GUARD_LIFE;
    if (w.signals < 0) {
        sendReport(report, NIVOR_REPORT_START, getpid(), 0, errno);
        _exit(127);
    }
    failed = startProgram(&w.program, req, argv, envp);
    sendReport(report, NIVOR_REPORT_START, getpid(), failed ? 0 : w.program, failed);
    if (failed)
        _exit(127);
    free(argv);
    free(envp);
    free(strings);
    close(SLOT_FIRST + NIVOR_GUARD_IN);
    close(SLOT_FIRST + NIVOR_GUARD_OUT);
    close(SLOT_FIRST + NIVOR_GUARD_ERR);
    watch(&w, report);
}

/* ---- The launcher ----------------------------------------------------------- */

/* A guard the launcher started, and its copy of the run's report. */
struct Guard {
    pid_t pid;
    int report;
    int ended;       /* reaped */
    int sent;        /* its END was sent */
    int status;
};

struct Launcher {
    int socket, signals;
    int workbenchGone;
    struct Guard* guards;
    size_t count, cap;
    /* What ended guards left, being stopped. */
    int stopping, killing;
    long deadline;
    struct Asked asked;
};

static void sendEnd(struct Guard* g, int leftovers)
{
    sendReport(g->report, NIVOR_REPORT_END, g->status, leftovers, 0);
    close(g->report);
    g->sent = 1;
}

/* The pids of the guards that still run, the ones whose trees are theirs. */
static pid_t* liveGuards(struct Launcher* l, size_t* count)
{
    pid_t* pids = (pid_t*)malloc((l->count ? l->count : 1) * sizeof *pids);
    *count = 0;
    for (size_t i = 0; pids && i < l->count; ++i)
        if (!l->guards[i].ended)
            pids[(*count)++] = l->guards[i].pid;
    return pids;
}

/* Drops the guards whose END was sent. */
static void forgetEnded(struct Launcher* l)
{
    size_t kept = 0;
    for (size_t i = 0; i < l->count; ++i)
        if (!l->guards[i].sent)
            l->guards[kept++] = l->guards[i];
    l->count = kept;
}

static struct Guard* guardOf(struct Launcher* l, pid_t pid)
{
    for (size_t i = 0; i < l->count; ++i)
        if (l->guards[i].pid == pid && !l->guards[i].ended)
            return &l->guards[i];
    return NULL;
}

/* Reaps whatever ended below the launcher: guards, and what ended guards
 * left. A guard that ended without its program's end having been seen (a
 * signal from outside) may have left programs, which are stopped before
 * its END is sent. */
static void reapChildren(struct Launcher* l)
{
    for (;;) {
        int st = 0;
        const pid_t r = waitpid(-1, &st, WNOHANG);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return;
        struct Guard* g = guardOf(l, r);
        if (!g)
            continue; /* something an ended guard left */
        g->ended = 1;
        g->status = st;
        if (!WIFSIGNALED(st)) {
            sendEnd(g, 0); /* it saw everything below it end */
        } else if (!l->stopping) {
            l->stopping = 1;
            l->killing = 0;
            l->deadline = monotonicMs() + LEFTOVER_GRACE_MS;
        }
    }
}

/* Stops what ended guards left; once none of it is left, each ended
 * guard's END is sent. */
static void stopLeftovers(struct Launcher* l)
{
    size_t live = 0;
    pid_t* guards = liveGuards(l, &live);
    if (l->stopping && !l->killing && monotonicMs() >= l->deadline)
        l->killing = 1;
    const size_t left = guards ? signalBelow(&l->asked, l->killing, guards, live) : 1;
    free(guards);
    if (left)
        return;
    for (size_t i = 0; i < l->count; ++i)
        if (l->guards[i].ended && !l->guards[i].sent)
            sendEnd(&l->guards[i], 1);
    forgetEnded(l);
    l->stopping = 0;
    l->killing = 0;
    l->asked.count = 0;
}

/* Reads exactly n bytes; 0, or -1 at the socket's end or on an error. */
static int readAll(int fd, char* buf, size_t n)
{
    while (n) {
        const ssize_t r = read(fd, buf, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return -1;
        buf += r;
        n -= (size_t)r;
    }
    return 0;
}

/* Takes one request and forks its guard; -1 when the workbench's end is
 * closed or the request cannot be read. */
static int takeRequest(struct Launcher* l)
{
    struct nivor_guard_request req;
    int fds[NIVOR_GUARD_DESCRIPTORS];
    int fdCount = 0;
    union {
        struct cmsghdr align;
        char buf[CMSG_SPACE(sizeof fds)];
    } control;
    struct iovec iov = {&req, sizeof req};
    struct msghdr msg;
    memset(&msg, 0, sizeof msg);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control.buf;
    msg.msg_controllen = sizeof control.buf;
    ssize_t n;
    do {
        n = recvmsg(l->socket, &msg, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return -1;
    for (struct cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            const size_t got = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < got; ++i) {
                int fd;
                memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                if (fdCount < NIVOR_GUARD_DESCRIPTORS)
                    fds[fdCount++] = fd;
                else
                    close(fd);
            }
        }
    int bad = (size_t)n < sizeof req && readAll(l->socket, (char*)&req + n, sizeof req - (size_t)n) != 0;
    const int wanted = (!bad && (req.flags & NIVOR_GUARD_HAS_LOCK)) ? NIVOR_GUARD_DESCRIPTORS : NIVOR_GUARD_LOCK;
    bad = bad || req.magic != NIVOR_GUARD_MAGIC || req.bytes > NIVOR_GUARD_MAX_BYTES || fdCount != wanted ||
          req.cpusSize > sizeof req.cpus;
    char* strings = bad ? NULL : (char*)malloc(req.bytes + 1);
    if (!bad && (!strings || readAll(l->socket, strings, req.bytes) != 0))
        bad = 1;
    if (!bad) {
        /* Every string the head counts must be there, each ended. */
        strings[req.bytes] = '\0';
        size_t ends = 0;
        for (uint32_t i = 0; i < req.bytes; ++i)
            ends += strings[i] == '\0';
        bad = ends != (size_t)req.argc + req.envc + 2 || strings[req.bytes - 1] != '\0';
    }
    if (bad) {
        /* A request the workbench never sends: the socket no longer
         * carries whole requests. */
        for (int i = 0; i < fdCount; ++i)
            close(fds[i]);
        free(strings);
        return -1;
    }
    if (l->count == l->cap) {
        const size_t cap = l->cap ? 2 * l->cap : 16;
        struct Guard* more = (struct Guard*)realloc(l->guards, cap * sizeof *more);
        if (!more) {
            sendReport(fds[NIVOR_GUARD_REPORT], NIVOR_REPORT_START, 0, 0, ENOMEM);
            for (int i = 0; i < fdCount; ++i)
                close(fds[i]);
            free(strings);
            return 0;
        }
        l->guards = more;
        l->cap = cap;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        /* The guard takes its signals its own way. */
        close(l->signals);
        runGuard(&req, strings, fds, fdCount);
    }
    if (pid < 0) {
        sendReport(fds[NIVOR_GUARD_REPORT], NIVOR_REPORT_START, 0, 0, errno);
    } else {
        struct Guard g = {pid, fds[NIVOR_GUARD_REPORT], 0, 0, 0};
        l->guards[l->count++] = g;
        fds[NIVOR_GUARD_REPORT] = -1;
    }
    for (int i = 0; i < fdCount; ++i)
        if (fds[i] >= 0)
            close(fds[i]);
    free(strings);
    return 0;
}

static int runLauncher(void)
{
    struct Launcher l;
    memset(&l, 0, sizeof l);
    l.socket = NIVOR_GUARD_SOCKET;
    /* Nothing of the workbench's but the socket: a descriptor it left open
     * to its programs must not be held here. */
    closefrom(NIVOR_GUARD_SOCKET + 1);
    if (fcntl(l.socket, F_SETFD, FD_CLOEXEC) != 0)
        return 127;
    /* Its own group: a Ctrl-C meant for the workbench's group does not end
     * the guards before the workbench could tell them. */
    setpgid(0, 0);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    signal(SIGPIPE, SIG_IGN);
    sigset_t watched;
    l.signals = watchedSignals(&watched);
    if (l.signals < 0)
        return 127;
    for (;;) {
        reapChildren(&l);
        if (l.stopping)
            stopLeftovers(&l);
        forgetEnded(&l);
        /* The workbench is gone and every guard has ended: its runs are over. */
        if (l.workbenchGone && l.count == 0 && !l.stopping) {
            size_t left = 0;
            free(nivor_processes_below(getpid(), &left));
            if (left == 0)
                return 0;
            l.stopping = 1;
            l.deadline = monotonicMs() + LEFTOVER_GRACE_MS;
        }
        struct pollfd waits[2] = {{l.signals, POLLIN, 0}, {l.socket, POLLIN, 0}};
        const int timeout = l.killing ? 10 : l.stopping ? 50 : -1;
        if (poll(waits, l.workbenchGone ? 1 : 2, timeout) <= 0)
            continue;
        if (waits[0].revents & POLLIN) {
            struct signalfd_siginfo info[8];
            const ssize_t n = read(l.signals, info, sizeof info);
            for (ssize_t k = 0; k < n / (ssize_t)sizeof info[0]; ++k)
                if (info[k].ssi_signo != SIGCHLD && !l.workbenchGone) {
                    /* Told to end: it takes no more requests (the workbench
                     * starts another launcher) and ends once its guards
                     * have ended their runs. */
                    l.workbenchGone = 1;
                    close(l.socket);
                }
        }
        if (!l.workbenchGone && waits[1].revents && takeRequest(&l) != 0) {
            l.workbenchGone = 1;
            close(l.socket);
        }
    }
}

int main(void)
{
    prctl(PR_SET_NAME, (unsigned long)NIVOR_GUARD_PROGRAM, 0, 0, 0);
    return runLauncher();
}
