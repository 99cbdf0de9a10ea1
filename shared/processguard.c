/* nivorguard: the launcher a workbench starts once, and the guards it
 * forks, each serving one run at a time (processguard.h says who does
 * what). Plain C over the C library, so that it builds wherever the
 * workbench does.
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
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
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

/* The signals a guard takes through its signal descriptor. */
static const int kWatched[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGCHLD};

static long monotonicMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

/* Puts `fd` at `to`, close-on-exec. dup3 refuses a descriptor that is at
 * its number already (EINVAL): that one only gets the flag. 0 or -1. */
static int placeAt(int fd, int to)
{
    if (fd == to)
        return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 ? 0 : -1;
    return dup3(fd, to, O_CLOEXEC) < 0 ? -1 : 0;
}

/* What a workbench's program starts with, as the launcher found it at its
 * start (the workbench's): its nice value and its limits. A guard the user
 * reniced or limited is not given another run, and one born of a launcher
 * so changed puts them back as far as it may. */
struct StartState {
    int nice;
    struct rlimit limits[RLIMIT_NLIMITS];
};
static struct StartState gStart;

static void recordStartState(void)
{
    errno = 0;
    gStart.nice = getpriority(PRIO_PROCESS, 0);
    for (int r = 0; r < RLIMIT_NLIMITS; ++r)
        getrlimit(r, &gStart.limits[r]);
}

/* Whether process `pid` (0: this one) still has the start state. */
static int hasStartState(pid_t pid)
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, (id_t)pid);
    if (errno != 0 || nice != gStart.nice)
        return 0;
    for (int r = 0; r < RLIMIT_NLIMITS; ++r) {
        struct rlimit now;
        if (prlimit(pid, r, NULL, &now) != 0 || now.rlim_cur != gStart.limits[r].rlim_cur ||
            now.rlim_max != gStart.limits[r].rlim_max)
            return 0;
    }
    return 1;
}

static void restoreStartState(void)
{
    if (hasStartState(0))
        return;
    setpriority(PRIO_PROCESS, 0, gStart.nice);
    for (int r = 0; r < RLIMIT_NLIMITS; ++r)
        setrlimit(r, &gStart.limits[r]);
}

/* The state letter of process `pid` in /proc ('T' stopped, 't' stopped by
 * a debugger), 0 when it is gone. */
static char processState(pid_t pid)
{
    char path[48], buf[512];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0)
        return 0;
    buf[n] = '\0';
    const char* name = strrchr(buf, ')');
    return name && name[1] == ' ' ? name[2] : 0;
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

/* ---- Requests ---------------------------------------------------------------- */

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

/* One request read whole from `sock`, its descriptors in fds (*fdCount of
 * them) and its strings in *strings (malloc'd); -1 at the socket's end or
 * when what came is no request (the socket then carries no whole requests
 * any more), with nothing left open. */
static int readRequest(int sock, struct nivor_guard_request* req, char** strings, int* fds, int* fdCount)
{
    *fdCount = 0;
    *strings = NULL;
    union {
        struct cmsghdr align;
        char buf[CMSG_SPACE(sizeof(int) * NIVOR_GUARD_DESCRIPTORS)];
    } control;
    struct iovec iov = {req, sizeof *req};
    struct msghdr msg;
    memset(&msg, 0, sizeof msg);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control.buf;
    msg.msg_controllen = sizeof control.buf;
    ssize_t n;
    do {
        n = recvmsg(sock, &msg, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return -1;
    for (struct cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            const size_t got = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < got; ++i) {
                int fd;
                memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                if (*fdCount < NIVOR_GUARD_DESCRIPTORS)
                    fds[(*fdCount)++] = fd;
                else
                    close(fd);
            }
        }
    int bad = (size_t)n < sizeof *req && readAll(sock, (char*)req + n, sizeof *req - (size_t)n) != 0;
    const int wanted = (!bad && (req->flags & NIVOR_GUARD_HAS_LOCK)) ? NIVOR_GUARD_DESCRIPTORS : NIVOR_GUARD_LOCK;
    bad = bad || req->magic != NIVOR_GUARD_MAGIC || req->bytes == 0 || req->bytes > NIVOR_GUARD_MAX_BYTES ||
          *fdCount != wanted || req->cpusSize > sizeof req->cpus;
    char* text = bad ? NULL : (char*)malloc(req->bytes + 1);
    if (!bad && (!text || readAll(sock, text, req->bytes) != 0))
        bad = 1;
    if (!bad) {
        /* Every string the head counts must be there, each ended. */
        text[req->bytes] = '\0';
        size_t ends = 0;
        for (uint32_t i = 0; i < req->bytes; ++i)
            ends += text[i] == '\0';
        bad = ends != (size_t)req->argc + req->envc + 2 || text[req->bytes - 1] != '\0';
    }
    if (bad) {
        for (int i = 0; i < *fdCount; ++i)
            close(fds[i]);
        *fdCount = 0;
        free(text);
        return -1;
    }
    *strings = text;
    return 0;
}

/* Writes a request whole, its descriptors with its first byte; 0 or -1. */
static int sendRequest(int sock, const struct nivor_guard_request* req, const char* strings, const int* fds,
                       int fdCount)
{
    union {
        struct cmsghdr align;
        char buf[CMSG_SPACE(sizeof(int) * NIVOR_GUARD_DESCRIPTORS)];
    } control;
    memset(&control, 0, sizeof control);
    struct iovec iov[2] = {{(void*)req, sizeof *req}, {(void*)strings, req->bytes}};
    struct msghdr msg;
    memset(&msg, 0, sizeof msg);
    msg.msg_iov = iov;
    msg.msg_iovlen = 2;
    msg.msg_control = control.buf;
    msg.msg_controllen = CMSG_SPACE(sizeof(int) * (size_t)fdCount);
    struct cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * (size_t)fdCount);
    memcpy(CMSG_DATA(c), fds, sizeof(int) * (size_t)fdCount);
    ssize_t n;
    do {
        n = sendmsg(sock, &msg, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return -1;
    size_t done = (size_t)n;
    const size_t total = sizeof *req + req->bytes;
    while (done < total) {
        const char* from = done < sizeof *req ? (const char*)req + done : strings + (done - sizeof *req);
        const size_t len = done < sizeof *req ? sizeof *req - done : total - done;
        do {
            n = send(sock, from, len, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return -1;
        done += (size_t)n;
    }
    return 0;
}

/* ---- The guard of a run ------------------------------------------------------- */

/* A guard's own descriptors, above what a run uses. */
enum { GUARD_SOCKET = 30, GUARD_SIGNALS = 31, GUARD_TEMP = 32 };

/* The guard's watch over what is below it during one run. */
struct Watch {
    pid_t program;
    uint32_t serial; /* the run's number (processguard.h) */
    int life, report;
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

/* Reaps what has ended; 1 once nothing is left below. */
static int reapEnded(struct Watch* w)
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
        return r < 0; /* ECHILD: nothing is left below */
    }
}

static void readSignals(struct Watch* w)
{
    struct signalfd_siginfo info[8];
    const ssize_t n = read(GUARD_SIGNALS, info, sizeof info);
    for (ssize_t k = 0; k < n / (ssize_t)sizeof info[0]; ++k) {
        if (info[k].ssi_signo == SIGCHLD)
            continue;
        /* A Terminate of an earlier run of this guard, sent late. */
        if (info[k].ssi_code == SI_QUEUE && (uint32_t)info[k].ssi_int != w->serial)
            continue;
        if (info[k].ssi_signo == SIGUSR1) {
            stop(w, 0);
            w->killing = 1;
        } else {
            stop(w, STOP_GRACE_MS);
        }
    }
}

/* Watches the run until nothing of it is left below the guard. */
static void watch(struct Watch* w)
{
    for (;;) {
        if (reapEnded(w))
            return;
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
        struct pollfd waits[2] = {{GUARD_SIGNALS, POLLIN, 0}, {w->life, POLLIN, 0}};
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

/* Puts a run's descriptors at the guard's slots, each close-on-exec (the
 * program gets its own copies at 0 to 3), closing the numbers they came
 * at. Each goes above the slots first, so that no move overwrites one still
 * to be moved. 0 or errno, with nothing of the run left open. */
static int takeSlots(const int* fds, int count)
{
    int high[NIVOR_GUARD_DESCRIPTORS];
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        high[i] = fcntl(fds[i], F_DUPFD_CLOEXEC, GUARD_TEMP);
        if (high[i] < 0 && !failed)
            failed = errno;
        close(fds[i]);
    }
    for (int i = 0; i < count; ++i) {
        if (!failed && dup3(high[i], SLOT_FIRST + i, O_CLOEXEC) < 0)
            failed = errno;
        if (high[i] >= 0)
            close(high[i]);
    }
    return failed;
}

/* Drops the slots of a run. */
static void dropSlots(void)
{
    for (int i = 0; i < NIVOR_GUARD_DESCRIPTORS; ++i)
        close(SLOT_FIRST + i);
}

/* Every signal's handling at its default, whatever the launcher and the
 * guard set or found: the C library refuses to touch the two it keeps for
 * itself (32 and 33), which its posix_spawn left ignored in the launcher,
 * so the kernel is asked directly. A kernel sigaction of zeros is SIG_DFL
 * with no flags and an empty mask, however a processor lays it out. */
static void defaultSignals(void)
{
    static const unsigned long zeros[16];
    for (int sig = 1; sig < _NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            syscall(SYS_rt_sigaction, sig, zeros, NULL, (size_t)(_NSIG / 8));
}

/* The program, started with its streams at 0, 1 and 2, the run lock at 3
 * (or nothing there), no other descriptor, every signal's default
 * handling, and no blocked signal. 0 or the errno of the start.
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
            defaultSignals();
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

/* The words between the launcher and a guard on their socket: the guard's
 * that it has its request (WORD_TAKEN) and that it takes a next run
 * (WORD_FREE); the launcher's that it closed its copies of the request's
 * descriptors (WORD_LET_GO), the run lock among them. */
enum { WORD_TAKEN = 'r', WORD_FREE = 'f', WORD_LET_GO = 'c' };

/* How long a guard waits for the launcher's WORD_LET_GO before it says its
 * run's last word all the same (a launcher stopped from outside). */
enum { LET_GO_WAIT_MS = 10000 };

static void sayWord(int fd, char word)
{
    ssize_t n;
    do {
        n = write(fd, &word, 1);
    } while (n < 0 && errno == EINTR);
}

/* Tells the launcher that this guard takes a next run, before the run's
 * last word: the workbench may ask for the next one as soon as it has read
 * that word, and should find this guard free. */
static void sayFree(void)
{
    sayWord(GUARD_SOCKET, WORD_FREE);
}

/* WORD_LET_GO words still to come before the next request: one per run
 * whose wait for it ran out. */
static int gLetGoOwed;

/* Waits until the launcher has closed its copies of this run's descriptors
 * (or has ended), so that once the run's last word is read nothing of the
 * workbench's holds the run lock. */
static void awaitLetGo(void)
{
    const long until = monotonicMs() + LET_GO_WAIT_MS;
    for (;;) {
        const long left = until - monotonicMs();
        struct pollfd p = {GUARD_SOCKET, POLLIN, 0};
        const int r = poll(&p, 1, left > 0 ? (int)left : 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            ++gLetGoOwed;
            return;
        }
        char word = 0;
        const ssize_t n = read(GUARD_SOCKET, &word, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return; /* the word, or the launcher's end */
    }
}

/* One run: the program started, watched until nothing of it is left, and
 * DONE said; or START says why it could not start. */
static void runOne(const struct nivor_guard_request* req, char* strings, const int* fds, int fdCount)
{
    const int failedSlots = takeSlots(fds, fdCount);
    const int report = SLOT_FIRST + NIVOR_GUARD_REPORT;
    /* What a Terminate of an earlier run sent late is not this run's. */
    struct signalfd_siginfo stale[8];
    while (read(GUARD_SIGNALS, stale, sizeof stale) > 0) {
    }
    if (failedSlots) {
        dropSlots();
        awaitLetGo();
        sayFree();
        return; /* the report's slot may be what failed: the run's end tells */
    }
    /* The strings: program, folder, arguments, environment. */
    char** argv = (char**)calloc(req->argc + 2, sizeof *argv);
    char** envp = (char**)calloc(req->envc + 1, sizeof *envp);
    int failed = !argv || !envp ? ENOMEM : 0;
    if (!failed) {
        char* at = strings;
        argv[0] = at;
        at += strlen(at) + 1;
        const char* workDir = at;
        at += strlen(at) + 1;
        for (uint32_t i = 0; i < req->argc; ++i, at += strlen(at) + 1)
            argv[i + 1] = at;
        for (uint32_t i = 0; i < req->envc; ++i, at += strlen(at) + 1)
            envp[i] = at;
        if (chdir(workDir) != 0)
            failed = errno;
    }
    /* The program runs on the processors of the workbench's thread that
     * asked for it, as a program that thread started itself would. */
    if (!failed && (req->flags & NIVOR_GUARD_HAS_CPUS))
        sched_setaffinity(0, req->cpusSize, (const cpu_set_t*)req->cpus);
    struct Watch w;
    memset(&w, 0, sizeof w);
    w.life = SLOT_FIRST + NIVOR_GUARD_LIFE;
    w.report = report;
    w.serial = req->serial;
    if (!failed)
        failed = startProgram(&w.program, req, argv, envp);
    free(argv);
    free(envp);
    if (failed) {
        awaitLetGo();
        sayFree();
    }
    sendReport(report, NIVOR_REPORT_START, getpid(), failed ? 0 : w.program, failed);
    if (!failed) {
        close(SLOT_FIRST + NIVOR_GUARD_IN);
        close(SLOT_FIRST + NIVOR_GUARD_OUT);
        close(SLOT_FIRST + NIVOR_GUARD_ERR);
        watch(&w);
        /* The run lock goes first: once DONE is read, nothing of the run
         * holds it, nor does the launcher. */
        close(SLOT_FIRST + NIVOR_GUARD_LOCK);
        awaitLetGo();
        sayFree();
        sendReport(report, NIVOR_REPORT_DONE, w.ended ? w.status : (127 << 8), 0, 0);
    }
    free(w.asked.pids);
    if (w.life >= 0)
        close(w.life);
    dropSlots();
    /* In no folder of the user's while it waits. */
    if (chdir("/") != 0) {
    }
}

/* The guard's life, in the child the launcher forked: a run for each
 * request the launcher hands it, then a word back that it is free again;
 * it ends when the launcher's end closes (or when told to, between runs).
 * Never returns. */
static void runGuard(int sock)
{
    /* The socket may be at that number already: a launcher with many runs
     * going holds many descriptors below it. */
    if (placeAt(sock, GUARD_SOCKET) != 0)
        _exit(127);
    /* Nothing of the launcher's: not its socket, nor the pipes of other runs. */
    closefrom(GUARD_SOCKET + 1);
    for (int fd = 0; fd < GUARD_SOCKET; ++fd)
        close(fd);
    /* Its own group, so that a signal to the launcher's group leaves it. */
    setpgid(0, 0);
    /* Whatever leaves its parent below the guard comes to the guard, not to
     * the launcher: nothing the program starts gets out of reach. */
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    signal(SIGPIPE, SIG_IGN);
    sigset_t watched;
    const int signals = watchedSignals(&watched);
    if (signals < 0 || placeAt(signals, GUARD_SIGNALS) != 0)
        _exit(127);
    if (signals != GUARD_SIGNALS)
        close(signals);
    /* Born of a launcher that was reniced or limited from outside: what a
     * program starts with is the workbench's, as far as it may be. */
    restoreStartState();
    if (chdir("/") != 0) {
    }
    for (;;) {
        struct pollfd waits[2] = {{GUARD_SOCKET, POLLIN, 0}, {GUARD_SIGNALS, POLLIN, 0}};
        if (poll(waits, 2, -1) <= 0)
            continue;
        if (waits[1].revents & POLLIN) {
            /* Told to end while it has no run: it ends. A queued signal is
             * a Terminate of its last run, sent late, and is no such word. */
            struct signalfd_siginfo info[8];
            const ssize_t n = read(GUARD_SIGNALS, info, sizeof info);
            for (ssize_t k = 0; k < n / (ssize_t)sizeof info[0]; ++k)
                if (info[k].ssi_signo != SIGCHLD && info[k].ssi_signo != SIGUSR1 && info[k].ssi_code != SI_QUEUE)
                    _exit(0);
        }
        if (!waits[0].revents)
            continue;
        /* A WORD_LET_GO that came after its run's last word precedes this
         * request. */
        for (; gLetGoOwed > 0; --gLetGoOwed) {
            char word = 0;
            ssize_t n;
            do {
                n = read(GUARD_SOCKET, &word, 1);
            } while (n < 0 && errno == EINTR);
            if (n != 1 || word != WORD_LET_GO)
                _exit(0);
        }
        struct nivor_guard_request req;
        char* strings = NULL;
        int fds[NIVOR_GUARD_DESCRIPTORS];
        int fdCount = 0;
        if (readRequest(GUARD_SOCKET, &req, &strings, fds, &fdCount) != 0)
            _exit(0);
        /* The launcher waits for this word before it lets go of its copies
         * (or, without it, gives the request to another guard). */
        sayWord(GUARD_SOCKET, WORD_TAKEN);
        runOne(&req, strings, fds, fdCount);
        free(strings);
    }
}

/* ---- The launcher ----------------------------------------------------------- */

/* A guard the launcher started, and its copy of the report of its run. */
struct Guard {
    pid_t pid;
    int socket;      /* the launcher's end of the guard's socket pair */
    int busy;        /* it has a run */
    int report;      /* the report of its last run, till its next (or -1) */
    int ended;       /* reaped */
    int sent;        /* its run's END was sent, or it had none */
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
    if (g->report >= 0) {
        sendReport(g->report, NIVOR_REPORT_END, g->status, leftovers, 0);
        close(g->report);
        g->report = -1;
    }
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

/* Drops the guards that ended and whose END was sent. */
static void forgetEnded(struct Launcher* l)
{
    size_t kept = 0;
    for (size_t i = 0; i < l->count; ++i) {
        if (!l->guards[i].ended || !l->guards[i].sent)
            l->guards[kept++] = l->guards[i];
        else if (l->guards[i].socket >= 0)
            close(l->guards[i].socket);
    }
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
 * left. A guard ended from outside during a run may have left programs,
 * which are stopped before its run's END is sent. */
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
        if (g->report < 0 || !WIFSIGNALED(st)) {
            sendEnd(g, 0); /* no run, or it saw everything below it end */
        } else if (!l->stopping) {
            l->stopping = 1;
            l->killing = 0;
            l->deadline = monotonicMs() + LEFTOVER_GRACE_MS;
        }
    }
}

/* Stops what ended guards left; once none of it is left, each such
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
    l->stopping = 0;
    l->killing = 0;
    l->asked.count = 0;
}

/* A guard free for a run: one waiting, or a new one. NULL when none can be
 * made. One the user reniced or limited from outside (as a system monitor
 * does) is let go: a program starts with the workbench's priority and
 * limits, not with what was done to the guard of an earlier run. */
static struct Guard* freeGuard(struct Launcher* l, int* forked)
{
    *forked = 0;
    for (size_t i = 0; i < l->count; ++i) {
        struct Guard* g = &l->guards[i];
        if (g->ended || g->busy || g->socket < 0)
            continue;
        if (hasStartState(g->pid))
            return g;
        close(g->socket); /* it ends at its socket's end, and is reaped */
        g->socket = -1;
    }
    if (l->count == l->cap) {
        const size_t cap = l->cap ? 2 * l->cap : 16;
        struct Guard* more = (struct Guard*)realloc(l->guards, cap * sizeof *more);
        if (!more)
            return NULL;
        l->guards = more;
        l->cap = cap;
    }
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
        return NULL;
    const pid_t pid = fork();
    if (pid == 0) {
        /* The guard takes its signals its own way. */
        close(l->signals);
        runGuard(sv[1]);
    }
    close(sv[1]);
    if (pid < 0) {
        close(sv[0]);
        return NULL;
    }
    struct Guard g = {pid, sv[0], 0, -1, 0, 0, 0};
    l->guards[l->count++] = g;
    *forked = 1;
    return &l->guards[l->count - 1];
}

/* How long the launcher waits for a guard to take a request: one that is
 * stopped (a system monitor's Stop, a debugger) is given up at the first
 * look, one that runs but does not answer after TAKE_WAIT_MS. */
enum { TAKE_LOOK_MS = 100, TAKE_WAIT_MS = 10000, NEW_GUARD_ATTEMPTS = 3 };

/* Whether guard g said it has the request it was handed. */
static int takenBy(const struct Guard* g)
{
    const long until = monotonicMs() + TAKE_WAIT_MS;
    for (;;) {
        struct pollfd p = {g->socket, POLLIN, 0};
        const int r = poll(&p, 1, TAKE_LOOK_MS);
        if (r < 0 && errno == EINTR)
            continue;
        if (r > 0) {
            char word = 0;
            ssize_t n;
            do {
                n = read(g->socket, &word, 1);
            } while (n < 0 && errno == EINTR);
            return n == 1 && word == WORD_TAKEN;
        }
        const char state = processState(g->pid);
        if (state == 'T' || state == 't' || state == 'Z' || state == 0 || monotonicMs() >= until)
            return 0;
    }
}

/* A test's stand-in for a launcher that the machine's load keeps from
 * letting go of a request's descriptors at once: the milliseconds it waits
 * first (NIVOR_GUARD_LET_GO_DELAY_MS, at most 5000; none without it). */
static long gLetGoDelayMs;

static void readLetGoDelay(void)
{
    const char* text = getenv("NIVOR_GUARD_LET_GO_DELAY_MS");
    const long ms = text ? strtol(text, NULL, 10) : 0;
    gLetGoDelayMs = ms < 0 ? 0 : ms > 5000 ? 5000 : ms;
}

/* Takes one request and hands it to a free guard; -1 when the workbench's
 * end is closed or the request cannot be read. The guard says the run's
 * last word only once the launcher has let go of the request's
 * descriptors (WORD_LET_GO): the run lock is then free of both. */
static int takeRequest(struct Launcher* l)
{
    struct nivor_guard_request req;
    char* strings = NULL;
    int fds[NIVOR_GUARD_DESCRIPTORS];
    int fdCount = 0;
    if (readRequest(l->socket, &req, &strings, fds, &fdCount) != 0)
        return -1;
    /* A guard that went while it waited is found at the hand-over, and one
     * that is stopped or does not answer holds the request unread: it is
     * ended, and the next one is tried (each waiting one, then a few new). */
    struct Guard* taker = NULL;
    for (int attempt = 0; attempt < NEW_GUARD_ATTEMPTS && !taker;) {
        int forked = 0;
        struct Guard* g = freeGuard(l, &forked);
        if (!g)
            break;
        attempt += forked;
        if (sendRequest(g->socket, &req, strings, fds, fdCount) == 0 && takenBy(g)) {
            if (g->report >= 0)
                close(g->report);
            g->report = fds[NIVOR_GUARD_REPORT];
            fds[NIVOR_GUARD_REPORT] = -1;
            g->busy = 1;
            taker = g;
        } else {
            kill(g->pid, SIGKILL);
            close(g->socket);
            g->socket = -1;
        }
    }
    if (!taker)
        sendReport(fds[NIVOR_GUARD_REPORT], NIVOR_REPORT_START, 0, 0, errno ? errno : EAGAIN);
    if (gLetGoDelayMs > 0) {
        const struct timespec delay = {gLetGoDelayMs / 1000, (gLetGoDelayMs % 1000) * 1000000L};
        nanosleep(&delay, NULL);
    }
    for (int i = 0; i < fdCount; ++i)
        if (fds[i] >= 0)
            close(fds[i]);
    if (taker)
        sayWord(taker->socket, WORD_LET_GO);
    free(strings);
    return 0;
}

/* A guard's word that its run is over: it is free again. */
static void takeWord(struct Launcher* l, struct Guard* g)
{
    char word;
    const ssize_t n = read(g->socket, &word, 1);
    if (n == 1) {
        /* Its run's report is kept: should the guard be ended before it
         * said the run's last word, END still tells. */
        g->busy = 0;
    } else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        close(g->socket); /* it is ending: its end is reaped */
        g->socket = -1;
    }
    (void)l;
}

static int runLauncher(void)
{
    recordStartState();
    readLetGoDelay();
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
    /* A guard waits for the first request, which need not fork one. */
    int forked = 0;
    freeGuard(&l, &forked);
    struct pollfd* waits = NULL;
    size_t waitsCap = 0;
    for (;;) {
        reapChildren(&l);
        if (l.stopping)
            stopLeftovers(&l);
        forgetEnded(&l);
        if (l.workbenchGone) {
            /* Guards without a run end at their socket's end; those with
             * one end theirs first (the workbench's life pipes closed). */
            for (size_t i = 0; i < l.count; ++i)
                if (l.guards[i].socket >= 0 && !l.guards[i].busy) {
                    close(l.guards[i].socket);
                    l.guards[i].socket = -1;
                }
            if (l.count == 0 && !l.stopping) {
                size_t left = 0;
                free(nivor_processes_below(getpid(), &left));
                if (left == 0)
                    return 0;
                l.stopping = 1;
                l.deadline = monotonicMs() + LEFTOVER_GRACE_MS;
            }
        }
        if (waitsCap < l.count + 2) {
            waitsCap = 2 * (l.count + 2);
            struct pollfd* more = (struct pollfd*)realloc(waits, waitsCap * sizeof *waits);
            if (!more)
                return 127;
            waits = more;
        }
        size_t n = 0;
        waits[n++] = (struct pollfd){l.signals, POLLIN, 0};
        if (!l.workbenchGone)
            waits[n++] = (struct pollfd){l.socket, POLLIN, 0};
        const size_t firstGuard = n;
        for (size_t i = 0; i < l.count; ++i)
            waits[n++] = (struct pollfd){l.guards[i].socket, POLLIN, 0}; /* -1 is skipped */
        const int timeout = l.killing ? 10 : l.stopping ? 50 : -1;
        if (poll(waits, n, timeout) <= 0)
            continue;
        if (waits[0].revents & POLLIN) {
            struct signalfd_siginfo info[8];
            const ssize_t got = read(l.signals, info, sizeof info);
            for (ssize_t k = 0; k < got / (ssize_t)sizeof info[0]; ++k)
                if (info[k].ssi_signo != SIGCHLD && !l.workbenchGone) {
                    /* Told to end: it takes no more requests (the workbench
                     * starts another launcher) and ends once its guards
                     * have ended their runs. */
                    l.workbenchGone = 1;
                    close(l.socket);
                }
        }
        const size_t guards = l.count;
        for (size_t i = 0; i < guards; ++i)
            if (l.guards[i].socket >= 0 && waits[firstGuard + i].revents)
                takeWord(&l, &l.guards[i]);
        if (!l.workbenchGone && firstGuard == 2 && waits[1].revents && takeRequest(&l) != 0) {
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
