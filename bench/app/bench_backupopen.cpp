// The working backup's part of opening and closing a scenario, on a
// project of 1,000 scenarios whose scenario holds 2,000 run outputs beside
// its inputs: what a crash left is looked for (FinishInterruptedSteps),
// the backup is made, compared with the folder (as Exit asks whether
// anything changed) and removed. Against a plain program doing the same
// work with POSIX calls: one listing of each folder, the input files
// matched by fnmatch, copied (each synced) into a hidden folder renamed
// into place, compared byte for byte, and removed. Alternating rounds,
// medians printed (wall: workbench_ms, reference_ms; all threads'
// processor time: workbench_cpu_ms, reference_cpu_ms).
//
//   build/bench/bench_backupopen

#include "app/workingbackup.h"
#include "bench/benchclock.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kScenarios = 1000;
constexpr int kOutputs = 2000;

struct Project {
    std::string dir, scenario;
};

const Project& MakeProject()
{
    static const Project p = [] {
        char tmpl[] = "/tmp/nivor-bench-backup-XXXXXX";
        Project out;
        out.dir = ::mkdtemp(tmpl);
        for (int i = 0; i < kScenarios; ++i)
            nivor::MakeDirectory(out.dir + "/" + nivor::StrFormat("Field %04d", i));
        out.scenario = "Field 0000";
        const std::string s = out.dir + "/" + out.scenario;
        const std::string image(4096, 'x');
        for (int k = 0; k < 8; ++k)
            nivor::WriteFileAtomic(s + "/qvzzzz.00" + std::to_string(k), image, nivor::FileSync::NoSync);
        for (const char* input : {"Scenario.qvp", "ipnames.dat", "cntrl.dat", "plgen.dat", "maize.cul", "IT1.ss2"})
            nivor::WriteFileAtomic(s + "/" + input, std::string(input) + "\n" + image, nivor::FileSync::NoSync);
        for (int k = 0; k < kOutputs; ++k)
            nivor::WriteFileAtomic(s + "/" + nivor::StrFormat("run%04d.out", k), "output\n", nivor::FileSync::NoSync);
        return out;
    }();
    return p;
}

std::vector<std::string> ListNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && (e->d_name[1] != '.' || e->d_name[2])))
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

bool ReadAll(const std::string& path, std::string& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    out.clear();
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return n == 0;
}

// The same work with plain calls: one listing per folder, fnmatch, copies
// synced, one rename, a byte comparison, a removal.
bool PlainRound(const Project& p)
{
    const std::string s = p.dir + "/" + p.scenario;
    (void)ListNames(p.dir); // the look for what a crash left
    std::vector<std::string> inputs;
    for (const std::string& name : ListNames(s))
        for (const char* pattern : {"*.dat*", "*.cul*", "*.qvx", "*.qvq", "*.qvp", "*.ss2", "*.bin", "qvzzzz.*"})
            if (::fnmatch(pattern, name.c_str(), FNM_CASEFOLD) == 0) {
                inputs.push_back(name);
                break;
            }
    const std::string build = p.dir + "/.~" + p.scenario + ".making.plain", b = p.dir + "/~" + p.scenario;
    if (::mkdir(build.c_str(), 0755) != 0)
        return false;
    std::string bytes, again;
    for (const std::string& name : inputs) {
        if (!ReadAll(s + "/" + name, bytes))
            return false;
        const int fd = ::open((build + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::fsync(fd) != 0)
            return false;
        ::close(fd);
    }
    if (::rename(build.c_str(), b.c_str()) != 0)
        return false;
    for (const std::string& name : inputs)
        if (!ReadAll(s + "/" + name, bytes) || !ReadAll(b + "/" + name, again) || bytes != again)
            return false;
    for (const std::string& name : inputs)
        ::unlink((b + "/" + name).c_str());
    return ::rmdir(b.c_str()) == 0;
}

bool WorkbenchRound(benchmark::State& state, const Project& p)
{
    std::vector<std::string> notes;
    if (!nivor::FinishInterruptedSteps(p.dir, p.scenario, notes).ok || !notes.empty()) {
        state.SkipWithError("the open found something to finish");
        return false;
    }
    if (const nivor::FileResult made = nivor::MakeScenarioBackup(p.dir, p.scenario); !made.ok) {
        state.SkipWithError(made.error.c_str());
        return false;
    }
    if (!nivor::ScenarioMatchesBackup(p.dir, p.scenario)) {
        state.SkipWithError("the backup differs from the folder");
        return false;
    }
    if (const nivor::FileResult gone = nivor::DeleteScenarioBackup(p.dir, p.scenario); !gone.ok) {
        state.SkipWithError(gone.error.c_str());
        return false;
    }
    return true;
}

void BM_BackupAtOpenAndExit(benchmark::State& state)
{
    const Project& p = MakeProject();
    benchclock::AlternateRounds(
        state, [&] { return WorkbenchRound(state, p); },
        [&] {
            if (PlainRound(p))
                return true;
            state.SkipWithError("the plain round failed");
            return false;
        });
}
BENCHMARK(BM_BackupAtOpenAndExit)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
