// A guarded start of /bin/true through RunAndWait (the guard, the run lock,
// the report, the wait) beside posix_spawn + waitpid of /bin/true, in
// alternating rounds of the same run, so that the machine's load weighs on
// both alike.
//
// Printed (medians over the rounds):
//   workbench_ms, reference_ms, ratio            wall of one start and wait;
//   workbench_cpu_ms, reference_cpu_ms, cpu_ratio processor time of every
//       thread of this process and of the programs started (the guard and
//       /bin/true; /bin/true alone for the reference).
// Goal: both ratios within 1.5.
//
//   build/bench/bench_guardedstart

#include "bench/benchclock.h"
#include "shared/process.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kProgram = "/bin/true";

bool GuardedStart(benchmark::State& state, const std::string& folder)
{
    nivor::ProcessSpec spec;
    spec.program = kProgram;
    spec.workDir = folder;
    const nivor::RunResult r = nivor::RunAndWait(spec);
    if (!r.ok()) {
        state.SkipWithError(("guarded start failed: " + r.message).c_str());
        return false;
    }
    return true;
}

bool PlainStart(benchmark::State& state)
{
    char* argv[] = {const_cast<char*>(kProgram), nullptr};
    pid_t pid = -1;
    int status = 0;
    if (::posix_spawn(&pid, kProgram, nullptr, nullptr, argv, environ) != 0 || ::waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("posix_spawn of /bin/true failed");
        return false;
    }
    return true;
}

void BM_GuardedStartBesidePlainStart(benchmark::State& state)
{
    char pattern[] = "/tmp/nivor-bench-start-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder) {
        state.SkipWithError("cannot make a folder");
        return;
    }
    benchclock::AlternateRounds(
        state, [&] { return GuardedStart(state, folder); }, [&] { return PlainStart(state); },
        benchclock::AllCpuSeconds);
    ::rmdir(folder);
}

BENCHMARK(BM_GuardedStartBesidePlainStart)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
