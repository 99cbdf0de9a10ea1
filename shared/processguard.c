/* The guard below which every program of the workbench runs
 * (processguard.h). It runs in the workbench's memory, cloned from one of
 * its threads: everything here is on the guard's own stack or in mappings
 * of its own, and every call is a system call (guardsys.h). */

#include "shared/guardsys.h"
#include "shared/processguard.h"
#include "shared/processtreewalk.h"

/* What is left below once the program ended, or once the workbench went,
 * gets this long to end by itself; after a plain SIGTERM that no SIGUSR1
 * follows, a little longer. */
enum { LEFTOVER_GRACE_MS = 1000, STOP_GRACE_MS = 2000 };

/* The signals the guard takes through its signal descriptor, and those a
 * program starts with at their default whatever the workbench set. */
static const int kWatched[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGCHLD};
static const int kDefaults[] = {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2};
#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

static void reportTo(int fd, int word)
{
    ssize_t n;
    do {
        n = write(fd, &word, sizeof word);
    } while (n == -EINTR);
}

static void report(int word) { reportTo(NIVOR_GUARD_REPORT, word); }

static void closeFrom(int first)
{
    if (close_range((unsigned)first, ~0U, 0) == 0)
        return;
    unsigned long long top = guard_rlimit(RLIMIT_NOFILE);
    if (top == 0 || top > 65536)
        top = 65536;
    for (unsigned long long fd = (unsigned long long)first; fd < top; ++fd)
        close((int)fd);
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
        pid_t* more = (pid_t*)guard_realloc(asked->pids, cap * sizeof *more);
        if (!more)
            return 0; /* asked again rather than never */
        asked->pids = more;
        asked->cap = cap;
    }
    asked->pids[asked->count++] = pid;
    return 0;
}

/* SIGTERM once to each process below (and SIGCONT, so a stopped one sees
 * it), or SIGKILL to each, listed afresh every time: one may have started
 * another since the last look. Being the reaper of all of it, the guard
 * finds every descendant by its parents, whatever group it is in. */
static void signalBelow(struct Asked* asked, int killing)
{
    size_t count = 0;
    pid_t* below = nivor_processes_below(getpid(), &count);
    for (size_t i = 0; i < count; ++i) {
        if (killing) {
            kill(below[i], SIGKILL);
        } else if (!askedBefore(asked, below[i])) {
            kill(below[i], SIGTERM);
            kill(below[i], SIGCONT);
        }
    }
    guard_free(below);
}

/* Ends the guard as the program ended, so the workbench reads the
 * program's own status, having said that nothing below it is left. Its
 * mappings go first: they are in the workbench's address space. */
static void endAs(struct Asked* asked, int status)
{
    guard_free(asked->pids);
    report(NIVOR_GUARD_DONE);
    if (guard_exited(status))
        _exit(guard_exit_code(status));
    const int sig = guard_signalled(status) ? guard_term_signal(status) : SIGKILL;
    guard_set_rlimit(RLIMIT_CORE, 0, 0);
    guard_set_disposition(sig, GUARD_SIG_DFL);
    guard_unblock_signal(sig);
    kill(getpid(), sig);
    _exit(128 + sig);
}

/* What the program's start needs, and what it found. */
struct Start {
    const struct nivor_guard_start* start;
    int lock;
    int error; /* the errno of a failed start, written by the child */
};

/* In the child, on a stack of its own while the guard waits: the program's
 * streams at 0, 1 and 2, the run lock at 3 (or nothing there), no other
 * descriptor, default signal handling and no blocked signal. Returns only
 * when the program could not be started. */
static int startInChild(void* arg)
{
    struct Start* s = (struct Start*)arg;
    const struct nivor_guard_start* start = s->start;
    /* The run lock stays with the program (descriptor 3), and with what it
     * starts unless that closes it: held while any of them lives. */
    int r = dup3(NIVOR_GUARD_IN, 0, 0);
    if (r >= 0)
        r = dup3(NIVOR_GUARD_OUT, 1, 0);
    if (r >= 0)
        r = dup3(start->errToOut ? 1 : NIVOR_GUARD_ERR, 2, 0);
    if (r >= 0)
        r = s->lock ? dup3(NIVOR_GUARD_LOCK, 3, 0) : close(3);
    if (r < 0) {
        s->error = -r;
        return 127;
    }
    closeFrom(4);
    for (size_t i = 0; i < COUNT(kDefaults); ++i)
        guard_set_disposition(kDefaults[i], GUARD_SIG_DFL);
    /* Started beside the guard, on the processor the guard keeps to, the
     * program takes all of the workbench thread's processors for its
     * execve, which places it as it places a plain start. Should this
     * fail, the program merely runs on the guard's one. */
    if (start->affinitySize)
        guard_set_affinity(start->affinity, start->affinitySize);
    guard_set_sigmask(0);
    s->error = -execve(start->argv[0], start->argv, start->envp);
    return 127;
}

/* Starts the program; 0 or the errno of the failed start. Shares the
 * guard's memory until the program's execve, as posix_spawn does, so that
 * nothing is copied for a program that replaces it at once. */
static int startProgram(pid_t* pid, const struct nivor_guard_start* start, int lock)
{
    struct Start s = {start, lock, 0};
    const long r = guard_vfork_call(startInChild, &s, start->programStackTop);
    if (r < 0)
        return (int)-r;
    *pid = (pid_t)r;
    if (s.error) {
        int st;
        while (waitpid(*pid, &st, 0) == -EINTR) {
        }
        return s.error;
    }
    return 0;
}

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
        w->deadline = guard_monotonic_ms() + graceMs;
    w->stopping = 1;
}

/* Reaps what has ended; ends the guard once nothing is left below. */
static void reapEnded(struct Watch* w)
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
        if (r == -EINTR)
            continue;
        if (r < 0) /* nothing is left below */
            endAs(&w->asked, w->ended ? w->status : (127 << 8));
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

static void watch(struct Watch* w)
{
    for (;;) {
        reapEnded(w);
        if (w->ended)
            stop(w, LEFTOVER_GRACE_MS);
        if (w->stopping && !w->killing && guard_monotonic_ms() >= w->deadline)
            w->killing = 1;
        if (w->stopping)
            signalBelow(&w->asked, w->killing);
        long timeout = -1;
        if (w->killing) {
            timeout = 10;
        } else if (w->stopping) {
            const long left = w->deadline - guard_monotonic_ms();
            timeout = left < 0 ? 0 : left < 50 ? left : 50;
        }
        struct pollfd waits[2] = {{w->signals, POLLIN, 0}, {w->life, POLLIN, 0}};
        if (poll(waits, 2, (int)timeout) <= 0)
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

/* Handlers are the workbench's code: a signal that reached one here would
 * run it on the guard's stack, over the workbench's data. Ignored signals
 * stay ignored, for the program, as posix_spawn leaves them. */
static void dropHandlers(void)
{
    for (int sig = 1; sig <= 64; ++sig) {
        if (sig == SIGKILL || sig == SIGSTOP)
            continue;
        if (guard_disposition(sig) > GUARD_SIG_IGN)
            guard_set_disposition(sig, GUARD_SIG_DFL);
    }
}

/* Puts the workbench's descriptors for the program at their slots and
 * closes every other one the clone copied: among them are the pipes of
 * other runs, whose ends must not be held here. Each goes above the slots
 * first, so that no move overwrites one still to be moved. 0 or -errno. */
static int takeSlots(const struct nivor_guard_start* start)
{
    int high[COUNT(start->descriptors)];
    for (size_t i = 0; i < COUNT(high); ++i) {
        high[i] = start->descriptors[i] < 0 ? -1 : fcntl(start->descriptors[i], F_DUPFD, NIVOR_GUARD_FIRST_FREE);
        if (start->descriptors[i] >= 0 && high[i] < 0)
            return high[i];
    }
    for (size_t i = 0; i < COUNT(high); ++i) {
        const int slot = NIVOR_GUARD_IN + (int)i;
        const int r = high[i] >= 0 ? dup3(high[i], slot, 0) : close(slot);
        if (r < 0 && high[i] >= 0)
            return r;
    }
    closeFrom(NIVOR_GUARD_FIRST_FREE);
    return 0;
}

int nivor_guard_main(void* arg)
{
    const struct nivor_guard_start* start = (const struct nivor_guard_start*)arg;
    dropHandlers();
    int failed = takeSlots(start);
    if (failed < 0) {
        /* The report is still at the workbench's number. */
        reportTo(start->descriptors[NIVOR_GUARD_REPORT - NIVOR_GUARD_IN], -failed);
        _exit(127);
    }
    prctl(PR_SET_NAME, (long)NIVOR_GUARD_PROGRAM);
    if ((failed = chdir(start->workDir)) < 0) {
        report(-failed);
        _exit(127);
    }

    setpgid(0, 0);
    /* Whatever leaves its parent below the guard comes to the guard, not to
     * init: nothing the program starts gets out of reach. */
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    guard_sigset watched = 0;
    for (size_t i = 0; i < COUNT(kWatched); ++i) {
        watched |= guard_sigbit(kWatched[i]);
        guard_set_disposition(kWatched[i], GUARD_SIG_DFL);
    }
    guard_set_disposition(SIGPIPE, GUARD_SIG_IGN);
    guard_set_sigmask(watched);
    /* Above the slots, so that the program's descriptors are only its own. */
    const int signals = guard_signalfd(-1, watched, SFD_CLOEXEC);
    if (signals < 0) {
        report(-signals);
        _exit(127);
    }

    struct Watch w = {0};
    w.signals = signals;
    w.life = NIVOR_GUARD_LIFE;
    failed = startProgram(&w.program, start, start->descriptors[NIVOR_GUARD_LOCK - NIVOR_GUARD_IN] >= 0);
    report(failed);
    if (failed)
        _exit(127);
    close(NIVOR_GUARD_IN);
    close(NIVOR_GUARD_OUT);
    close(NIVOR_GUARD_ERR);
    watch(&w);
    return 127;
}

/* The child starts on its own stack with fn and arg on top; the parent
 * returns the clone's result. (Sharing the caller's stack, as vfork()
 * would, lets the child overwrite what the parent reads on its return.) */
__asm__(".text\n"
        ".globl guard_vfork_call\n"
        ".hidden guard_vfork_call\n"
        ".type guard_vfork_call, @function\n"
        "guard_vfork_call:\n"
        "  sub $16, %rdx\n"
        "  mov %rdi, 0(%rdx)\n"
        "  mov %rsi, 8(%rdx)\n"
        "  mov %rdx, %rsi\n"
        "  mov $0x4111, %edi\n" /* CLONE_VM | CLONE_VFORK | SIGCHLD */
        "  xor %edx, %edx\n"
        "  xor %r10d, %r10d\n"
        "  xor %r8d, %r8d\n"
        "  mov $56, %eax\n" /* __NR_clone */
        "  syscall\n"
        "  test %rax, %rax\n"
        "  jnz 1f\n"
        "  xor %ebp, %ebp\n"
        "  pop %rax\n"
        "  pop %rdi\n"
        "  call *%rax\n"
        "  mov %eax, %edi\n"
        "  mov $231, %eax\n" /* __NR_exit_group */
        "  syscall\n"
        "  hlt\n"
        "1:\n"
        "  ret\n"
        ".size guard_vfork_call, .-guard_vfork_call\n");
