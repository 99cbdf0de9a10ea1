#include "shared/workers.h"

#include <thread>
#include <unistd.h>

namespace nivor {

int WorkerCount(int cpuShare, int processors)
{
    int n;
    if (cpuShare == 2)
        n = processors;
    else if (cpuShare == 1)
        n = 3 * processors / 4;
    else
        n = processors / 2;
    return n < 1 ? 1 : n;
}

int LogicalProcessors()
{
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (n < 1)
        n = static_cast<long>(std::thread::hardware_concurrency());
    return n < 1 ? 1 : static_cast<int>(n);
}

int WorkerCount(int cpuShare) { return WorkerCount(cpuShare, LogicalProcessors()); }

} // namespace nivor
