#ifndef SHARED_PROCESSGUARD_H
#define SHARED_PROCESSGUARD_H

/* The guard between the workbench and every program it starts: a process
 * of its own (named "nivorguard") that the workbench clones without loading
 * any program for it. It shares the workbench's memory, runs only the code
 * of processguard.c (guardsys.h says what that code may touch) and gets a
 * copy of the workbench's descriptors, of which it keeps the program's
 * streams, the life pipe, the start report and the run lock at fixed
 * descriptors (the slots below) and closes the rest.
 *
 * The guard makes itself the reaper of everything below it (a child
 * subreaper), so a program that starts others, in whatever process group or
 * session they put themselves, cannot leave one running out of its reach.
 * It starts the program (its working folder is the guard's) and ends
 * everything below it when told to (SIGTERM: gently, SIGKILL after a grace;
 * SIGUSR1: at once), when the workbench's end of the life pipe closes (the
 * Process object or the whole workbench is gone, killed with -9 included:
 * the guard lives on without it), and when the program ended while
 * something it started still runs. It ends only once nothing is left below
 * it, with the program's own exit status, and holds the run lock
 * (runlock.h) until then; the program inherits the lock too (descriptor 3).
 *
 * The start report carries one word once the program runs (0) or could not
 * start (its errno; the guard then ends with code 127), and a last word
 * (NIVOR_GUARD_DONE) just before the guard ends having seen everything below
 * it end. A guard that ends without that word was ended from outside, and
 * what it started may still run: the workbench then finds those programs by
 * the run mark they carry in their environment (NIVOR_RUN_MARK, a list of
 * run tokens joined by ':', the innermost last). The guard itself shows the
 * workbench's environment and command line, as it shares its memory; it is
 * known as the parent of its program and of what that program left.
 *
 * Cloned rather than started as a program: a start then costs what a plain
 * start costs, where a guard program, even one without any library, made a
 * start cost 1.7 times as much (an address space made and torn down for it
 * at every start). This header is read by the guard (C) and by the
 * workbench (C++).
 */

enum {
    NIVOR_GUARD_IN = 3,     /* the program's standard input */
    NIVOR_GUARD_OUT = 4,    /* its standard output */
    NIVOR_GUARD_ERR = 5,    /* its standard error (unused with "e") */
    NIVOR_GUARD_LIFE = 6,   /* read end of the life pipe */
    NIVOR_GUARD_REPORT = 7, /* write end of the start report */
    NIVOR_GUARD_LOCK = 8,   /* the run lock (anything without "l") */
    NIVOR_GUARD_FIRST_FREE = 9,
};

/* The report's last word: everything below the guard has ended. */
#define NIVOR_GUARD_DONE (-1)

/* The guard's process name, as ps and messages show it. */
#define NIVOR_GUARD_PROGRAM "nivorguard"

/* The environment variable naming the runs a process belongs to. */
#define NIVOR_RUN_MARK "NIVOR_RUN"

/* What the workbench hands the guard, in memory of the workbench's that
 * stays the guard's until the guard is reaped. */
struct nivor_guard_start {
    /* The workbench's descriptors for the slots NIVOR_GUARD_IN to
     * NIVOR_GUARD_LOCK, in that order; the lock's is -1 when there is none. */
    int descriptors[6];
    int errToOut;            /* standard error joins standard output */
    const char* workDir;     /* the guard's and the program's working folder */
    char* const* argv;       /* argv[0] is the program's path */
    char* const* envp;       /* the program's environment, the run mark in it */
    void* programStackTop;   /* the program's stack until its execve */
    /* The processors of the workbench's thread that cloned the guard on
     * one of them, for the program from its execve on (the guard keeps to
     * that one); affinitySize is 0 when they could not be read. */
    unsigned long affinity[16];
    unsigned long affinitySize;
};

#ifdef __cplusplus
extern "C" {
#endif
/* The guard's body: the workbench calls
 *   clone(nivor_guard_main, stackTop, CLONE_VM | SIGCHLD, start)
 * with every signal blocked in the calling thread. Never returns. */
int nivor_guard_main(void* start);
#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
namespace nivor {

inline constexpr int kGuardDone = NIVOR_GUARD_DONE;
inline constexpr const char* kGuardProgram = NIVOR_GUARD_PROGRAM;
inline constexpr const char* kRunMark = NIVOR_RUN_MARK;

} // namespace nivor
#endif

#endif
