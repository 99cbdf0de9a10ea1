// What Save Project As does before it copies anything: each scenario's steps
// that a crash cut are finished (FinishCutStepsOf), among them the run
// folders a stopped run left beside it, on projects of 100 and 1,000
// scenarios (each with its calibration folder and a few files, and a
// working backup beside every tenth). Against a plain program doing the
// least such a look takes with POSIX calls: one listing of the project
// folder, and one of each scenario folder and its calibration folder with
// an lstat of every entry. Alternating rounds, medians printed (wall:
// workbench_ms, reference_ms; all threads' processor time:
// workbench_cpu_ms, reference_cpu_ms).
//
//   build/bench/bench_saveasrecovery

#include "app/workingbackup.h"
#include "bench/benchclock.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/runfolder.h"
#include "shared/strformat.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Project {
    std::string dir;
    std::vector<std::string> scenarios;
};

Project MakeProject(int count)
{
    char tmpl[] = "/tmp/nivor-bench-saveas-XXXXXX";
    Project out;
    out.dir = ::mkdtemp(tmpl);
    nivor::MakeDirectory(out.dir + "/Analysis");
    nivor::MakeDirectory(out.dir + "/Meteorology");
    const std::string bytes(2048, 'x');
    for (int i = 0; i < count; ++i) {
        const std::string name = nivor::StrFormat("Field %04d", i), s = out.dir + "/" + name;
        nivor::MakeDirectory(s + "/pest");
        for (const char* file : {"Scenario.qvp", "ipnames.dat", "cntrl.dat", "plgen.dat", "maize.cul", "NIVOR.OUT"})
            nivor::WriteFileAtomic(s + "/" + file, std::string(file) + "\n" + bytes, nivor::FileSync::NoSync);
        for (const char* file : {"main.pst", "main.rec"})
            nivor::WriteFileAtomic(s + "/pest/" + file, std::string(file) + "\n", nivor::FileSync::NoSync);
        nivor::WriteFileAtomic(out.dir + "/Analysis/" + name + ".ana", "days\n", nivor::FileSync::NoSync);
        if (i % 10 == 0) {
            nivor::MakeDirectory(out.dir + "/~" + name);
            nivor::WriteFileAtomic(out.dir + "/~" + name + "/Scenario.qvp", "saved\n", nivor::FileSync::NoSync);
        }
        out.scenarios.push_back(s);
    }
    ::sync();
    return out;
}

std::size_t ListAndLook(const std::string& folder)
{
    std::size_t n = 0;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            struct stat st {};
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                ++n;
        }
        ::closedir(d);
    }
    return n;
}

bool PlainRound(const Project& p)
{
    std::size_t n = 0;
    if (DIR* d = ::opendir(p.dir.c_str())) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    for (const std::string& s : p.scenarios)
        n += ListAndLook(s) + ListAndLook(s + "/pest");
    return n > p.scenarios.size();
}

// As Save Project As does it, scenario by scenario.
bool WorkbenchRound(benchmark::State& state, const Project& p)
{
    std::vector<std::string> notes;
    const nivor::RunFolderNames runFolders = nivor::ListRunFolderNames(p.dir);
    for (const std::string& s : p.scenarios)
        if (!nivor::FinishCutStepsOf(p.dir, nivor::PathName(s), notes, &runFolders).ok) {
            state.SkipWithError("a scenario's steps could not be finished");
            return false;
        }
    if (!notes.empty()) {
        state.SkipWithError(notes.front().c_str());
        return false;
    }
    return true;
}

void BM_SaveAsRecoveryBesidePlainLook(benchmark::State& state)
{
    const Project p = MakeProject(static_cast<int>(state.range(0)));
    benchclock::AlternateRounds(
        state, [&] { return WorkbenchRound(state, p); },
        [&] {
            if (PlainRound(p))
                return true;
            state.SkipWithError("the plain look failed");
            return false;
        },
        benchclock::AllCpuSeconds);
    state.counters["scenarios"] = double(p.scenarios.size());
    nivor::DeleteFolderTree(p.dir);
}
BENCHMARK(BM_SaveAsRecoveryBesidePlainLook)->Arg(100)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
