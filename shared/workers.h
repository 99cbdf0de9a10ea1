#ifndef SHARED_WORKERS_H
#define SHARED_WORKERS_H

// How many cases run side by side: a share of the logical processors, so
// that some stay free for the desktop. Share 2 = all, 1 = three quarters,
// any other value = one half; integer division, at least 1.
// Example: 8 processors give 8, 6 and 4 for shares 2, 1 and 0.
// The cases themselves run through shared/casepool.h.

namespace nivor {

int WorkerCount(int cpuShare, int processors);

// The logical processors the system reports (at least 1).
int LogicalProcessors();

// WorkerCount(cpuShare, LogicalProcessors()).
int WorkerCount(int cpuShare);

} // namespace nivor

#endif
