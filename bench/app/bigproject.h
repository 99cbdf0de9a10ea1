#ifndef BENCH_APP_BIGPROJECT_H
#define BENCH_APP_BIGPROJECT_H

// A project of a hundred scenarios (14 files each, about 42 MB and 1,400
// files in all) for the benchmarks of Save Project As.

#include "app/projectfile.h"
#include "app/projectops.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bigproject {

constexpr int kScenarios = 100;
constexpr int kFilesPerScenario = 14;
constexpr std::size_t kFileBytes = 30 * 1024;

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

// The big project made in a temporary folder of its own, with the names a
// Save Project As writes to ("Saved As") and a plain copy beside it
// ("Copied"). False, with the benchmark skipped, when it could not be made.
struct Bench {
    std::string root, project, ours, theirs;
    std::vector<std::string> scenarios;
};

inline bool MakeBench(benchmark::State& state, const std::string& stem, Bench& b)
{
    b.root = nivor::MakeTemporaryFolder(stem);
    b.project = b.root.empty() ? "" : MakeProject(b.root);
    if (b.project.empty()) {
        state.SkipWithError("the project could not be made");
        return false;
    }
    b.scenarios = nivor::ProjectScenarioDirs(b.project);
    b.ours = nivor::JoinPath(b.root, "Saved As");
    b.theirs = nivor::JoinPath(b.root, "Copied");
    return true;
}

} // namespace bigproject

#endif
