// A copy's wait for the disk when other work has left the file system
// full of dirty pages: New Scenario (a scenario of 15 files copied from
// the start-up folder's) and Save Project As of a hundred scenarios
// (bigproject.h), each beside a plain program doing the same copy in C++:
// every file copied and fsynced on its own, then every folder fsynced.
//
// Before each side of a round, untimed: the copies of the round before are
// removed, the disk synced, and kDirtyBytes written to an unrelated file on
// the same file system without a sync, which stays dirty in the page cache
// (far below the kernel's background threshold). A copy that waits for the
// whole file system pays for that file; one that waits for its own files
// does not. The two sides alternate in order from round to round.
//
// Printed (medians of the rounds):
//   workbench_ms, reference_ms, ratio          wall time
//   workbench_cpu_ms, reference_cpu_ms         processor time of every
//                                              thread of this process and of
//                                              the programs it started
//
//   build/bench/bench_copydirty

#include "app/projectops.h"
#include "app/scenarionew.h"
#include "bench/app/bigproject.h"
#include "bench/benchclock.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kDirtyBytes = std::size_t(300) << 20;

// The default scenario's files: its store images, settings and inputs.
constexpr const char* kScenarioFiles[] = {
    "Scenario.qvp", "qvzzzz.000", "qvzzzz.001", "qvzzzz.002", "qvzzzz.003", "qvzzzz.004",
    "qvzzzz.005",   "qvzzzz.006", "ipnames.dat", "PLGEN.DAT", "QVCropSel.qvq", "qvinit.dat",
    "qvdatcomments.dat", "pest.dat", "FORGMOW.DAT"};

// kDirtyBytes over `path`, left in the page cache unsynced.
bool Dirty(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::string block(std::size_t(1) << 20, 'd');
    static unsigned round = 0;
    block[0] = static_cast<char>('a' + round++ % 26); // new bytes each time
    bool ok = true;
    for (std::size_t at = 0; ok && at < kDirtyBytes; at += block.size())
        ok = ::pwrite(fd, block.data(), block.size(), off_t(at)) == ssize_t(block.size());
    return ::close(fd) == 0 && ok;
}

// --- The plain reference: cp -r, each file fsynced as it is written ---------

bool CopyFileSynced(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    char buf[1 << 16];
    for (ssize_t n; ok && (n = ::read(in, buf, sizeof buf)) != 0;)
        ok = n > 0 && ::write(out, buf, std::size_t(n)) == n;
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    return out >= 0 && ::close(out) == 0 && ok;
}

bool FsyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    return fd >= 0 && ::close(fd) == 0 && ok;
}

bool CopyTreeSynced(const std::string& from, const std::string& to)
{
    if (::mkdir(to.c_str(), 0755) != 0)
        return false;
    DIR* d = ::opendir(from.c_str());
    if (!d)
        return false;
    bool ok = true;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        const std::string src = from + "/" + name, dst = to + "/" + name;
        if (::lstat(src.c_str(), &st) != 0)
            ok = false;
        else if (S_ISDIR(st.st_mode))
            ok = CopyTreeSynced(src, dst) && ok;
        else if (S_ISREG(st.st_mode))
            ok = CopyFileSynced(src, dst) && ok;
    }
    ::closedir(d);
    return FsyncFolder(to) && ok;
}

// --- Rounds ------------------------------------------------------------------

// One round of each side, each after the leftovers are removed and the disk
// dirtied; false (having said why) stops the benchmark.
using Side = std::function<bool()>;
void DirtyRounds(benchmark::State& state, const std::string& root, const std::vector<std::string>& copies,
                 const Side& workbench, const Side& reference)
{
    const std::string unrelated = nivor::JoinPath(root, "unrelated.bin");
    std::vector<double> wall[2], cpu[2];
    bool flip = false;
    for (auto _ : state) {
        double t[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int which = flip ? 1 - k : k;
            state.PauseTiming();
            bool ready = true;
            for (const std::string& copy : copies)
                ready = (!nivor::PathExists(copy) || nivor::DeleteFolderTree(copy).ok) && ready;
            ::sync();
            ready = ready && Dirty(unrelated);
            state.ResumeTiming();
            if (!ready) {
                state.SkipWithError("the copies could not be removed or the disk dirtied");
                return;
            }
            const double cpuStart = benchclock::AllCpuSeconds();
            const auto start = benchclock::Clock::now();
            const bool done = which == 0 ? workbench() : reference();
            t[which] = benchclock::SecondsSince(start);
            cpu[which].push_back(benchclock::AllCpuSeconds() - cpuStart);
            if (!done) {
                state.SkipWithError(which == 0 ? "the workbench's copy failed" : "the plain copy failed");
                return;
            }
        }
        wall[0].push_back(t[0]);
        wall[1].push_back(t[1]);
        state.SetIterationTime(t[0]);
        flip = !flip;
    }
    benchclock::ReportSideBySide(state, wall[0], wall[1]);
    benchclock::ReportCpuSideBySide(state, cpu[0], cpu[1]);
    state.counters["dirty_mb"] = double(kDirtyBytes >> 20);
}

void BM_NewScenarioWithDirtyDisk(benchmark::State& state)
{
    const std::string root = nivor::MakeTemporaryFolder("bench_copydirty");
    const std::string project = nivor::JoinPath(root, "Project"), source = nivor::JoinPath(root, "Default");
    bool made = !root.empty() && nivor::MakeDirectory(project).ok && nivor::MakeDirectory(source).ok;
    for (const char* file : kScenarioFiles)
        made = made && nivor::CopyOneFile(nivor::JoinPath(NIVOR_DATA_DIR, file), nivor::JoinPath(source, file), false).ok;
    if (!made) {
        state.SkipWithError("the source scenario could not be made");
        return;
    }
    const std::string ours = nivor::JoinPath(project, "Field B"), theirs = nivor::JoinPath(project, "Field C");
    DirtyRounds(
        state, root, {ours, theirs},
        [&] {
            std::string newDir, message;
            ScenarioRecords records;
            return nivor::CreateScenario(project, "Field B", source, false, newDir, message, records);
        },
        [&] { return CopyTreeSynced(source, theirs); });
    state.counters["files"] = double(std::size(kScenarioFiles));
    nivor::DeleteFolderTree(root);
}
BENCHMARK(BM_NewScenarioWithDirtyDisk)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveProjectAsWithDirtyDisk(benchmark::State& state)
{
    bigproject::Bench b;
    if (!bigproject::MakeBench(state, "bench_copydirty", b))
        return;
    const std::string &root = b.root, &project = b.project, &ours = b.ours, &theirs = b.theirs;
    const std::vector<std::string>& scenarios = b.scenarios;
    DirtyRounds(
        state, root, {ours, theirs},
        [&] {
            nivor::ProjectPaths out;
            std::string message;
            return nivor::SaveProjectAs(project, scenarios, root, "Saved As", "copy", out, message) && message.empty();
        },
        [&] { return CopyTreeSynced(project, theirs); });
    state.counters["files"] = double(bigproject::kScenarios * bigproject::kFilesPerScenario);
    nivor::DeleteFolderTree(root);
}
BENCHMARK(BM_SaveProjectAsWithDirtyDisk)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
