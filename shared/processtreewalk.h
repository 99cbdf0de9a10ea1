#ifndef SHARED_PROCESSTREEWALK_H
#define SHARED_PROCESSTREEWALK_H

/* The one walk over /proc that finds the processes below a process: the
 * guard (processguard.c) and the workbench (processtree.h) both use it, so
 * it is written in the C both languages read. */

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

/* getdents64 through the C library's system call: older C libraries name
 * no wrapper for it. */
static inline ssize_t nivor_getdents64(int fd, void* buf, size_t n)
{
    return (ssize_t)syscall(SYS_getdents64, fd, buf, n);
}

/* A decimal number without sign ending at a blank or the end; -1 for
 * anything else or one too big for a pid. */
static inline long nivor_parse_pid(const char* s)
{
    long v = 0;
    if (*s < '0' || *s > '9')
        return -1;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > 0x7fffffffL)
            return -1;
    }
    return *s == '\0' || *s == ' ' ? v : -1;
}

/* The parent in a /proc/<pid>/stat line of n bytes (buf[n] is '\0'), 0
 * when the line does not give one: "pid (name) state ppid ...", where the
 * name may hold blanks and brackets, so the last ')' ends it. */
static inline pid_t nivor_stat_parent(const char* buf, size_t n)
{
    const char* p = NULL;
    for (size_t i = n; i > 0 && !p; --i)
        if (buf[i - 1] == ')')
            p = buf + i - 1;
    if (!p || p[1] != ' ' || p[2] == '\0' || p[3] != ' ')
        return 0;
    const long parent = nivor_parse_pid(p + 4);
    return parent < 0 ? 0 : (pid_t)parent;
}

/* The parent of the process whose /proc folder is `name`, 0 when it is gone. */
static inline pid_t nivor_parent_of(const char* name)
{
    char path[64] = "/proc/";
    size_t len = 0;
    while (name[len] && len <= 20)
        ++len;
    if (len > 20)
        return 0;
    for (size_t i = 0; i < len; ++i)
        path[6 + i] = name[i];
    const char tail[] = "/stat";
    for (size_t i = 0; i < sizeof tail; ++i)
        path[6 + len + i] = tail[i];
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buf[512];
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0)
        return 0;
    buf[n] = '\0';
    return nivor_stat_parent(buf, (size_t)n);
}

static inline int nivor_pid_in(pid_t pid, const pid_t* list, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (list[i] == pid)
            return 1;
    return 0;
}

static inline int nivor_is_pid_name(const char* name)
{
    if (!*name)
        return 0;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return 0;
    return 1;
}

/* The processes below `root` (its children, theirs, ...), children before
 * their own children, leaving out the `skipCount` processes of `skip` and
 * everything below them: an array of *count pids from malloc, which the
 * caller frees; NULL with *count 0 when there are none or /proc cannot be
 * read. */
static inline pid_t* nivor_processes_below_except(pid_t root, const pid_t* skip, size_t skipCount, size_t* count)
{
    *count = 0;
    const int dir = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return NULL;
    pid_t* pids = NULL;
    pid_t* parents = NULL;
    size_t n = 0, cap = 0;
    /* getdents64 records: inode (8), offset (8), length (2), type (1), name. */
    long entries[1024];
    char* const buf = (char*)entries;
    int full = 0;
    ssize_t got;
    while (!full && (got = nivor_getdents64(dir, buf, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const unsigned short length = (unsigned short)((unsigned char)buf[at + 16] | (unsigned char)buf[at + 17] << 8);
            if (length < 20 || length > got - at)
                break; /* not a record the kernel writes */
            const char* name = buf + at + 19;
            at += length;
            const long pid = nivor_is_pid_name(name) ? nivor_parse_pid(name) : -1;
            if (pid <= 0)
                continue;
            const pid_t parent = nivor_parent_of(name);
            if (parent <= 0)
                continue;
            if (n == cap) {
                cap = cap ? 2 * cap : 256;
                pid_t* morePids = (pid_t*)realloc(pids, cap * sizeof *pids);
                if (morePids)
                    pids = morePids;
                pid_t* moreParents = (pid_t*)realloc(parents, cap * sizeof *parents);
                if (moreParents)
                    parents = moreParents;
                if (!morePids || !moreParents) {
                    full = 1;
                    break;
                }
            }
            pids[n] = (pid_t)pid;
            parents[n] = parent;
            ++n;
        }
    }
    close(dir);
    /* Breadth first from the root: `below` grows as each found process's
     * children are found in turn. */
    pid_t* below = n ? (pid_t*)realloc(NULL, n * sizeof *below) : NULL;
    size_t found = 0;
    if (below) {
        for (size_t i = 0; i < n; ++i)
            if (parents[i] == root && !nivor_pid_in(pids[i], skip, skipCount))
                below[found++] = pids[i];
        /* (A number reused while /proc was read could make a loop: no
         * process is taken more often than there are processes.) */
        for (size_t k = 0; k < found; ++k)
            for (size_t i = 0; i < n && found < n; ++i)
                if (parents[i] == below[k] && pids[i] != root && !nivor_pid_in(pids[i], skip, skipCount))
                    below[found++] = pids[i];
    }
    free(pids);
    free(parents);
    if (!found) {
        free(below);
        return NULL;
    }
    *count = found;
    return below;
}

/* The processes below `root`, as above, none left out. */
static inline pid_t* nivor_processes_below(pid_t root, size_t* count)
{
    return nivor_processes_below_except(root, NULL, 0, count);
}

#endif
