#ifndef SHARED_PROCESSTREE_H
#define SHARED_PROCESSTREE_H

// The processes below one process, read from /proc: what a program started,
// in whatever process group or session it put them.

#include <vector>

#include <sys/types.h>

namespace nivor {

// The processes below `pid` (its children, theirs, ...).
std::vector<pid_t> ProcessesBelow(pid_t pid);

} // namespace nivor

#endif
