#ifndef SHARED_PROCESSGUARD_H
#define SHARED_PROCESSGUARD_H

/* The guard between the workbench and every program it starts: the program
 * "nivorguard" (processguard.c, plain C over the C library), a process of
 * its own that shares no memory with the workbench.
 *
 * One of them per workbench, the launcher, is started once (guardlauncher.h)
 * and asked over a socket pair to start each program: a request (below)
 * with the program's descriptors passed alongside. It hands each to a guard
 * that waits for a run (forking one when none waits; a guard serves one run
 * at a time and then waits for the next), which starts the program and ends
 * everything below it
 * when told to (SIGTERM: gently, SIGKILL after a grace; SIGUSR1: at once),
 * when the workbench's end of the run's life pipe closes (the Process object
 * or the whole workbench is gone, killed with -9 included), and when the
 * program ended while something it started still runs. It ends only once
 * nothing is left below it, and holds the run lock (runlock.h) until then;
 * the program inherits the lock too (descriptor 3).
 *
 * Each is a child subreaper: whatever leaves its parent below a guard comes
 * to that guard; what a guard ended from outside leaves comes to the
 * launcher, which stops it (SIGTERM, SIGKILL after a grace) and reaps it;
 * and what a launcher ended from outside leaves (the guards, which go on)
 * comes to the workbench, itself a child subreaper.
 *
 * The run's report pipe carries records (struct nivor_guard_report): the
 * guard's START once the program runs or could not start, the guard's DONE
 * with the program's wait status once nothing below it is left (the guard
 * has let go of the run lock then, and so has the launcher, whose copies of
 * the request's descriptors the guard waits to see closed; it waits for its
 * next run), and, for
 * a guard ended from outside during the run, the launcher's END with the
 * guard's wait status once it has stopped what the guard left. DONE ends the run; a report
 * that ends without DONE and END lost both its guard and the launcher: the
 * workbench then stops what it finds of the run, by the run mark
 * (NIVOR_RUN_MARK, a list of run tokens joined by ':', the innermost last)
 * in the environment of the run's programs, and below the program.
 *
 * A program of its own rather than a clone of the workbench, so that
 * neither shares the other's memory, name or command line (a kill by name
 * or pattern meant for one never ends the other), and it builds on every
 * processor; started once, and its guards kept for later runs, so that a
 * start costs two messages beside the program's own start (a guard forked
 * for each run made a start cost 1.4 to 1.8 times a plain one, as a fork
 * costs nearly what a program's start does on a virtual machine). This
 * header is read by the guard (C) and by the workbench (C++). */

#include <stdint.h>

/* The descriptors a request passes, in this order; the lock is left out
 * when the request has none. */
enum {
    NIVOR_GUARD_IN = 0,   /* the program's standard input */
    NIVOR_GUARD_OUT,      /* its standard output */
    NIVOR_GUARD_ERR,      /* its standard error (unused with ERR_TO_OUT) */
    NIVOR_GUARD_LIFE,     /* read end of the life pipe */
    NIVOR_GUARD_REPORT,   /* write end of the report */
    NIVOR_GUARD_LOCK,     /* the run lock (with HAS_LOCK) */
    NIVOR_GUARD_DESCRIPTORS,
};

enum {
    NIVOR_GUARD_ERR_TO_OUT = 1, /* standard error joins standard output */
    NIVOR_GUARD_HAS_LOCK = 2,   /* the run lock is passed */
    NIVOR_GUARD_HAS_CPUS = 4,   /* `cpus` holds the starting thread's processors */
};

#define NIVOR_GUARD_MAGIC 0x4e475231u /* "NGR1" */

/* A start request: this head, then `bytes` bytes of NUL-ended strings:
 * the program's path, its working folder, `argc` arguments after the
 * program's own name, and `envc` environment entries ("NAME=value"). */
struct nivor_guard_request {
    uint32_t magic;
    uint32_t flags;
    uint32_t argc;
    uint32_t envc;
    uint32_t bytes;
    uint32_t cpusSize;    /* bytes of `cpus` in use */
    /* The run's number (never 0). A Terminate sends its signals with it
     * (sigqueue): a guard serves one run after another, and a queued signal
     * of another number is an earlier run's, sent as that run ended, which
     * must not stop this one. A signal sent with kill(2) (a user's) counts. */
    uint32_t serial;
    uint32_t reserved;
    uint64_t cpus[16];    /* the processors the program runs on */
};

/* At most this many bytes of strings (the kernel's own limit on a
 * program's arguments and environment is lower). */
#define NIVOR_GUARD_MAX_BYTES (64u << 20)

enum {
    NIVOR_REPORT_START = 1, /* a: the guard's pid, b: the program's pid, c: 0 or errno of the failed start */
    NIVOR_REPORT_DONE = 2,  /* a: the program's wait status; nothing of the run is left */
    NIVOR_REPORT_END = 3,   /* a: the guard's wait status, b: 1 when what it left was stopped */
};

struct nivor_guard_report {
    int32_t kind, a, b, c;
};

/* The launcher's end of the socket pair, as the launcher finds it. */
#define NIVOR_GUARD_SOCKET 3

/* The guard's process name, as ps and messages show it. */
#define NIVOR_GUARD_PROGRAM "nivorguard"

/* The environment variable naming the runs a process belongs to. */
#define NIVOR_RUN_MARK "NIVOR_RUN"

#ifdef __cplusplus
namespace nivor {

inline constexpr const char* kGuardProgram = NIVOR_GUARD_PROGRAM;
inline constexpr const char* kRunMark = NIVOR_RUN_MARK;

} // namespace nivor
#endif

#endif
