#ifndef SHARED_PROCESSTREE_H
#define SHARED_PROCESSTREE_H

// The processes below one process, read from /proc: what a program started,
// in whatever process group or session it put them; and the processes of a
// run, known by the run mark (processguard.h) in their environment, which
// stays with them when their guard is gone.

#include <string>
#include <vector>

#include <sys/types.h>

namespace nivor {

// The processes below `pid` (its children, theirs, ...).
std::vector<pid_t> ProcessesBelow(pid_t pid);

// The parent of `pid`, 0 when it is gone.
pid_t ParentOf(pid_t pid);

// The run tokens `pid` carries in its run mark, outermost first; none when
// it carries no mark, is gone, or is not this user's to read.
std::vector<std::string> RunTokensOf(pid_t pid);

// The processes other than this one whose run mark holds `token`: the
// programs of that run (its guard shows no mark: processguard.h).
std::vector<pid_t> ProcessesOfRun(const std::string& token);

// The command line of `pid`, its arguments joined by blanks ("" when gone).
std::string CommandLineOf(pid_t pid);

} // namespace nivor

#endif
