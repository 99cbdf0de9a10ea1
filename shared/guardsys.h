#ifndef SHARED_GUARDSYS_H
#define SHARED_GUARDSYS_H

/* The system calls of the guard (processguard.c), made directly. The guard
 * is a process of its own that shares the workbench's memory until it ends
 * (it loads no program: a start costs what a plain start costs), so it must
 * not touch what belongs to the workbench's threads: no C library call that
 * keeps state (errno, locks, the allocator's per-thread caches), and no
 * variable that is not its own. These calls return what the kernel returns:
 * the result, or -errno. The names the process-tree walk (processtreewalk.h)
 * uses keep the C library's: open, read, close, getdents64. Linux on x86-64.
 * Included by processguard.c only. */

#ifndef __x86_64__
#error "the guard's system calls are written for Linux on x86-64"
#endif

#include <stddef.h>

#include <asm/signal.h>
#include <asm/unistd.h>
#include <linux/errno.h>
#include <linux/fcntl.h>
#include <linux/mman.h>
#include <linux/poll.h>
#include <linux/prctl.h>
#include <linux/resource.h>
#include <linux/signalfd.h>
#include <linux/time_types.h>
#include <linux/wait.h>

typedef int pid_t;
typedef long ssize_t;

/* Starts fn(arg) in a child that shares this process's memory, on the
 * stack that ends at stackTop (16-byte aligned), and returns once the
 * child has called execve or ended (clone with CLONE_VM | CLONE_VFORK):
 * the child's pid, or -errno. fn's return value is the child's exit code. */
long guard_vfork_call(int (*fn)(void*), void* arg, void* stackTop);

static inline long guard_syscall(long n, long a, long b, long c, long d, long e, long f)
{
    long r;
    register long r10 __asm__("r10") = d;
    register long r8 __asm__("r8") = e;
    register long r9 __asm__("r9") = f;
    __asm__ volatile("syscall"
                     : "=a"(r)
                     : "a"(n), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                     : "rcx", "r11", "memory");
    return r;
}

#define GUARD_SYSCALL(n, a, b, c, d, e, f)                                                                       \
    guard_syscall((n), (long)(a), (long)(b), (long)(c), (long)(d), (long)(e), (long)(f))

static inline ssize_t read(int fd, void* buf, size_t n) { return GUARD_SYSCALL(__NR_read, fd, buf, n, 0, 0, 0); }
static inline ssize_t write(int fd, const void* buf, size_t n)
{
    return GUARD_SYSCALL(__NR_write, fd, buf, n, 0, 0, 0);
}
static inline int open(const char* path, int flags)
{
    return (int)GUARD_SYSCALL(__NR_openat, AT_FDCWD, path, flags, 0, 0, 0);
}
static inline int close(int fd) { return (int)GUARD_SYSCALL(__NR_close, fd, 0, 0, 0, 0, 0); }
static inline int fcntl(int fd, int cmd, long arg) { return (int)GUARD_SYSCALL(__NR_fcntl, fd, cmd, arg, 0, 0, 0); }
static inline int dup3(int from, int to, int flags) { return (int)GUARD_SYSCALL(__NR_dup3, from, to, flags, 0, 0, 0); }
static inline int close_range(unsigned first, unsigned last, int flags)
{
    return (int)GUARD_SYSCALL(__NR_close_range, first, last, flags, 0, 0, 0);
}
static inline ssize_t getdents64(int fd, void* buf, size_t n)
{
    return GUARD_SYSCALL(__NR_getdents64, fd, buf, n, 0, 0, 0);
}
static inline pid_t getpid(void) { return (pid_t)guard_syscall(__NR_getpid, 0, 0, 0, 0, 0, 0); }
static inline int chdir(const char* path) { return (int)GUARD_SYSCALL(__NR_chdir, path, 0, 0, 0, 0, 0); }
static inline int kill(pid_t pid, int sig) { return (int)GUARD_SYSCALL(__NR_kill, pid, sig, 0, 0, 0, 0); }
static inline int setpgid(pid_t pid, pid_t group) { return (int)GUARD_SYSCALL(__NR_setpgid, pid, group, 0, 0, 0, 0); }
static inline int prctl(int option, long arg)
{
    return (int)GUARD_SYSCALL(__NR_prctl, option, arg, 0, 0, 0, 0);
}
static inline pid_t waitpid(pid_t pid, int* status, int options)
{
    return (pid_t)GUARD_SYSCALL(__NR_wait4, pid, status, options, 0, 0, 0);
}
static inline int execve(const char* path, char* const* argv, char* const* envp)
{
    return (int)GUARD_SYSCALL(__NR_execve, path, argv, envp, 0, 0, 0);
}
static inline __attribute__((noreturn)) void _exit(int code)
{
    for (;;)
        guard_syscall(__NR_exit_group, code, 0, 0, 0, 0, 0);
}
/* poll() by its successor: the timeout in milliseconds, -1 for none. */
static inline int poll(struct pollfd* fds, unsigned long n, int timeoutMs)
{
    struct __kernel_timespec ts = {timeoutMs / 1000, (long long)(timeoutMs % 1000) * 1000000LL};
    return (int)GUARD_SYSCALL(__NR_ppoll, fds, n, timeoutMs < 0 ? NULL : &ts, NULL, 8, 0);
}
static inline long guard_monotonic_ms(void)
{
    struct __kernel_timespec ts = {0, 0};
    guard_syscall(__NR_clock_gettime, 1 /* CLOCK_MONOTONIC */, (long)&ts, 0, 0, 0, 0);
    return (long)ts.tv_sec * 1000L + (long)(ts.tv_nsec / 1000000);
}
/* The soft limit of `resource`, or 0 when it cannot be read. */
static inline unsigned long long guard_rlimit(int resource)
{
    struct rlimit64 limit = {0, 0};
    return GUARD_SYSCALL(__NR_prlimit64, 0, resource, NULL, &limit, 0, 0) == 0 ? limit.rlim_cur : 0;
}
static inline int guard_set_rlimit(int resource, unsigned long long soft, unsigned long long hard)
{
    struct rlimit64 limit = {soft, hard};
    return (int)GUARD_SYSCALL(__NR_prlimit64, 0, resource, &limit, NULL, 0, 0);
}

static inline int guard_set_affinity(const unsigned long* mask, unsigned long size)
{
    return (int)GUARD_SYSCALL(__NR_sched_setaffinity, 0, size, mask, 0, 0, 0);
}

/* Signal sets as the kernel takes them: one bit per signal, 64 in all. */
typedef unsigned long long guard_sigset;
static inline guard_sigset guard_sigbit(int sig) { return 1ULL << (sig - 1); }

/* The kernel's own sigaction record; only SIG_DFL and SIG_IGN are set, so
 * no restorer is needed. */
struct guard_sigaction {
    unsigned long handler, flags, restorer;
    guard_sigset mask;
};
enum { GUARD_SIG_DFL = 0, GUARD_SIG_IGN = 1 };
static inline int guard_set_disposition(int sig, unsigned long handler)
{
    struct guard_sigaction sa = {handler, 0, 0, 0};
    return (int)GUARD_SYSCALL(__NR_rt_sigaction, sig, &sa, NULL, sizeof(guard_sigset), 0, 0);
}
/* The handler `sig` has, or -errno. */
static inline long guard_disposition(int sig)
{
    struct guard_sigaction sa = {0, 0, 0, 0};
    const long r = GUARD_SYSCALL(__NR_rt_sigaction, sig, NULL, &sa, sizeof(guard_sigset), 0, 0);
    return r < 0 ? r : (long)sa.handler;
}
static inline int guard_set_sigmask(guard_sigset mask)
{
    return (int)GUARD_SYSCALL(__NR_rt_sigprocmask, 2 /* SIG_SETMASK */, &mask, NULL, sizeof mask, 0, 0);
}
static inline int guard_unblock_signal(int sig)
{
    const guard_sigset one = guard_sigbit(sig);
    return (int)GUARD_SYSCALL(__NR_rt_sigprocmask, 1 /* SIG_UNBLOCK */, &one, NULL, sizeof one, 0, 0);
}
static inline int guard_signalfd(int fd, guard_sigset mask, int flags)
{
    return (int)GUARD_SYSCALL(__NR_signalfd4, fd, &mask, sizeof mask, flags, 0, 0);
}

/* Memory of the guard's own: each block a mapping with its length in
 * front, so that nothing is shared with the workbench's allocator. */
enum { GUARD_BLOCK_HEADER = 16 };
static inline int guard_failed(long r) { return r < 0 && r > -4096; }
static inline void* guard_realloc(void* old, size_t size)
{
    const size_t total = size + GUARD_BLOCK_HEADER;
    char* base = old ? (char*)old - GUARD_BLOCK_HEADER : NULL;
    const long p = base ? GUARD_SYSCALL(__NR_mremap, base, *(size_t*)base, total, MREMAP_MAYMOVE, 0, 0)
                        : GUARD_SYSCALL(__NR_mmap, 0, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (guard_failed(p))
        return NULL;
    *(size_t*)p = total;
    return (char*)p + GUARD_BLOCK_HEADER;
}
static inline void guard_free(void* p)
{
    if (!p)
        return;
    char* base = (char*)p - GUARD_BLOCK_HEADER;
    GUARD_SYSCALL(__NR_munmap, base, *(size_t*)base, 0, 0, 0, 0);
}

/* Wait statuses as waitpid gives them. */
static inline int guard_exited(int st) { return (st & 0x7f) == 0; }
static inline int guard_exit_code(int st) { return (st >> 8) & 0xff; }
static inline int guard_signalled(int st) { return (st & 0x7f) != 0 && (st & 0x7f) != 0x7f; }
static inline int guard_term_signal(int st) { return st & 0x7f; }

#endif
