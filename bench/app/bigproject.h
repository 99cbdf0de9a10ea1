#ifndef BENCH_APP_BIGPROJECT_H
#define BENCH_APP_BIGPROJECT_H

// A project of a hundred scenarios (14 files each, about 42 MB and 1,400
// files in all) for the benchmarks of Save Project As, and the processor
// time of a benchmark's own threads and of the programs it waited for.

#include "app/projectfile.h"
#include "bench/benchclock.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <sys/resource.h>
#include <unistd.h>

#include <string>

namespace bigproject {

constexpr int kScenarios = 100;
constexpr int kFilesPerScenario = 14;
constexpr std::size_t kFileBytes = 30 * 1024;

inline double ChildCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Every thread of this process and every program it waited for.
inline double AllCpuSeconds() { return benchclock::ProcessCpuSeconds() + ChildCpuSeconds(); }

// "Big Project" under `root`: its header, weather and analysis folders, and
// kScenarios scenario folders of kFilesPerScenario files, on the disk.
// "" when it could not be made.
inline std::string MakeProject(const std::string& root)
{
    const std::string project = nivor::JoinPath(root, "Big Project");
    if (!nivor::MakeDirectory(nivor::JoinPath(project, "Meteorology")).ok ||
        !nivor::MakeDirectory(nivor::JoinPath(project, "Analysis")).ok ||
        !nivor::WriteProjectHeader(project, "A project of a hundred scenarios").ok)
        return "";
    std::string bytes(kFileBytes, ' ');
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<char>('a' + (k * 7 + k / 61) % 26);
    for (int s = 0; s < kScenarios; ++s) {
        const std::string dir = nivor::JoinPath(project, "Field " + std::to_string(s));
        if (!nivor::MakeDirectory(dir).ok ||
            !nivor::WriteFileAtomic(nivor::JoinPath(dir, "Scenario.qvp"), "scenario\n", nivor::FileSync::NoSync).ok)
            return "";
        for (int f = 1; f < kFilesPerScenario; ++f)
            if (!nivor::WriteFileAtomic(nivor::JoinPath(dir, "qvzzzz.0" + std::to_string(10 + f)), bytes,
                                        nivor::FileSync::NoSync)
                     .ok)
                return "";
    }
    ::sync();
    return project;
}

} // namespace bigproject

#endif
