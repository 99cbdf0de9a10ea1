#ifndef BENCH_GUARDCPU_H
#define BENCH_GUARDCPU_H

// The processor time of the workbench's launcher and guards
// (shared/processguard.h) and of the programs they reaped: none of them is
// reaped by the workbench, so getrusage(RUSAGE_CHILDREN) does not see it.
// Read from /proc in clock ticks: exact enough over many starts.

#include "shared/guardlauncher.h"
#include "shared/processtree.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace guardcpu {

// The processor time of `pid` and of every process it reaped, in seconds.
inline double ReapedCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> f;
    for (std::string w; fields >> w;)
        f.push_back(w);
    if (f.size() < 15)
        return 0;
    // utime, stime, cutime, cstime: fields 14 to 17, the state being 3.
    const double ticks = double(::sysconf(_SC_CLK_TCK));
    return (std::atof(f[11].c_str()) + std::atof(f[12].c_str()) + std::atof(f[13].c_str()) +
            std::atof(f[14].c_str())) /
           ticks;
}

// The launcher and its guards, each with what it reaped (a guard serves many
// runs and reaps their programs); 0 before the first start.
inline double LauncherCpuSeconds()
{
    const pid_t launcher = nivor::LauncherPid();
    if (launcher <= 0)
        return 0;
    double all = ReapedCpuSeconds(launcher);
    for (pid_t guard : nivor::ProcessesBelow(launcher))
        all += ReapedCpuSeconds(guard);
    return all;
}

} // namespace guardcpu

#endif
