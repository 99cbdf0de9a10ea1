#ifndef SHARED_PROCESSTREEWALK_H
#define SHARED_PROCESSTREEWALK_H

/* The one walk over /proc that finds the processes below a process: the
 * guard (plain C) and the workbench (processtree.h) both use it, so it is
 * written in the C both languages read, with the C library only. */

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

/* The parent of the process whose /proc folder is `name`, 0 when it is gone. */
static inline pid_t nivor_parent_of(const char* name)
{
    char path[64] = "/proc/";
    const size_t len = strlen(name);
    if (len > 20)
        return 0;
    memcpy(path + 6, name, len);
    memcpy(path + 6 + len, "/stat", 6);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buf[512];
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0)
        return 0;
    buf[n] = '\0';
    /* "pid (name) state ppid ...": the name may hold blanks and brackets. */
    const char* p = strrchr(buf, ')');
    if (!p || p[1] != ' ' || p[2] == '\0' || p[3] != ' ')
        return 0;
    return (pid_t)strtol(p + 4, NULL, 10);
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
 * their own children: a malloc'd array of *count pids, which the caller
 * frees; NULL with *count 0 when there are none or /proc cannot be read. */
static inline pid_t* nivor_processes_below(pid_t root, size_t* count)
{
    *count = 0;
    DIR* dir = opendir("/proc");
    if (!dir)
        return NULL;
    pid_t* pids = NULL;
    pid_t* parents = NULL;
    size_t n = 0, cap = 0;
    const struct dirent* e;
    while ((e = readdir(dir)) != NULL) {
        if (!nivor_is_pid_name(e->d_name))
            continue;
        const pid_t parent = nivor_parent_of(e->d_name);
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
            if (!morePids || !moreParents)
                break;
        }
        pids[n] = (pid_t)strtol(e->d_name, NULL, 10);
        parents[n] = parent;
        ++n;
    }
    closedir(dir);
    /* Breadth first from the root: `below` grows as each found process's
     * children are found in turn. */
    pid_t* below = n ? (pid_t*)malloc(n * sizeof *below) : NULL;
    size_t found = 0;
    if (below) {
        for (size_t i = 0; i < n; ++i)
            if (parents[i] == root)
                below[found++] = pids[i];
        /* (A number reused while /proc was read could make a loop: no
         * process is taken more often than there are processes.) */
        for (size_t k = 0; k < found; ++k)
            for (size_t i = 0; i < n && found < n; ++i)
                if (parents[i] == below[k] && pids[i] != root)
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

#endif
