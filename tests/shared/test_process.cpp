#include "shared/process.h"
#include "shared/cancelevent.h"
#include "shared/guardlauncher.h"
#include "shared/processtree.h"
#include "shared/runlock.h"

#include "tempdir.h"
#include "userprogram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using nivor::Process;
using nivor::ProcessSpec;
using nivor::StreamTarget;

namespace {

ProcessSpec child(const std::string& workDir, std::vector<std::string> args)
{
    ProcessSpec s;
    s.program = NIVOR_CHILDPROG;
    s.args = std::move(args);
    s.workDir = workDir;
    return s;
}

std::uintmax_t sizeOf(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(path, ec);
    return ec ? 0 : n;
}

bool until(const std::function<bool()>& done, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Whether the file stops growing: nothing writes into it any more.
bool stillAfter(const std::string& path, int ms = 200)
{
    const std::uintmax_t before = sizeOf(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return sizeOf(path) == before;
}

std::string commOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The guards of this process's runs: below its launcher, or come to this
// process once the launcher was ended.
std::vector<pid_t> guardsOfRuns()
{
    std::vector<pid_t> guards;
    for (pid_t pid : nivor::ProcessesBelow(::getpid()))
        if (commOf(pid) == "nivorguard" && pid != nivor::LauncherPid())
            guards.push_back(pid);
    return guards;
}

// Ends this process's launcher from outside and reaps it (it is a child of
// this process): its guards come here.
void killLauncher()
{
    const pid_t launcher = nivor::LauncherPid();
    ASSERT_GT(launcher, 0);
    ::kill(launcher, SIGKILL);
    ASSERT_EQ(::waitpid(launcher, nullptr, 0), launcher);
}

std::string allBytes()
{
    std::string b;
    for (int c = 0; c < 256; ++c)
        b += static_cast<char>(c);
    return b;
}

} // namespace

TEST(Process, ArgumentsReachTheChildLiterally)
{
    TempDir dir;
    const std::vector<std::string> args = {
        "$HOME", "a;b", "x & y", "%PATH%", "(paren)", "two  words", "'single'", "\"dq\"",
        "back\\slash", "*", "", "|", "`id`", "$(id)", "name>out.txt", "<in",
    };
    std::vector<std::string> argv = {"--args"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessSpec s = child(dir.path(), argv);
    s.out = StreamTarget::Pipe;
    nivor::RunResult r = nivor::RunAndWait(s, 10000);
    ASSERT_TRUE(r.ok()) << r.message;
    std::string expected;
    for (const std::string& a : args)
        expected += a + "\n";
    EXPECT_EQ(r.output, expected);
    EXPECT_FALSE(fs::exists(dir.file("out.txt")));
}

TEST(Process, StartsInTheGivenWorkingFolder)
{
    TempDir dir;
    fs::create_directory(dir.file("case 1"));
    ProcessSpec s = child(dir.file("case 1"), {"--cwd"});
    s.out = StreamTarget::Pipe;
    nivor::RunResult r = nivor::RunAndWait(s);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.output, fs::canonical(dir.file("case 1")).string() + "\n");
}

TEST(Process, MergedOutputToAFileIsByteExact)
{
    TempDir dir;
    // Bytes 0 to 10 and 128 to 255 on stdout, others of them on stderr.
    ProcessSpec s = child(dir.path(), {"--bytes", "--err", "E\x01\x0a\x0d\x80\xff", "--bytes"});
    s.out = StreamTarget::File;
    s.outFile = "NIVOR2.LOG"; // relative to the working folder
    s.err = StreamTarget::Stdout;
    nivor::RunResult r = nivor::RunAndWait(s);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(dir.read("NIVOR2.LOG"), allBytes() + "E\x01\x0a\x0d\x80\xff" + allBytes());
}

TEST(Process, MergedOutputThroughAPipeIsCopiedUnchanged)
{
    TempDir dir;
    ProcessSpec s = child(dir.path(), {"--bytes", "--err", "\x01\x02\xfe", "--bytes"});
    s.out = StreamTarget::Pipe;
    s.err = StreamTarget::Stdout;
    Process p;
    ASSERT_TRUE(p.Start(s)) << p.Error();
    const int fd = p.TakeOutputPipe();
    ASSERT_GE(fd, 0);
    bool copied = false;
    std::thread copier([&] { copied = nivor::CopyPipeToFile(fd, dir.file("NIVOR2.LOG")); });
    ASSERT_TRUE(p.Wait(10000));
    copier.join();
    EXPECT_TRUE(copied);
    EXPECT_TRUE(p.Status().exited);
    EXPECT_EQ(dir.read("NIVOR2.LOG"), allBytes() + "\x01\x02\xfe" + allBytes());
}

TEST(Process, StandardInputFromAFileOrNothing)
{
    TempDir dir;
    dir.write("answers.txt", "\"F\\pest\\main.jco\"\r\n");
    ProcessSpec s = child(dir.path(), {"--cat"});
    s.stdinFile = "ANSWERS.TXT"; // found whatever its case
    s.out = StreamTarget::Pipe;
    nivor::RunResult r = nivor::RunAndWait(s, 10000);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.output, "\"F\\pest\\main.jco\"\r\n");

    s.stdinFile.clear(); // /dev/null: the child reads an end at once
    r = nivor::RunAndWait(s, 10000);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.output, "");
}

TEST(Process, TimeOutThenTerminate)
{
    TempDir dir;
    Process p;
    ASSERT_TRUE(p.Start(child(dir.path(), {"--sleep", "20000"}))) << p.Error();
    EXPECT_FALSE(p.Wait(100));
    EXPECT_TRUE(p.IsRunning());
    p.Terminate();
    EXPECT_FALSE(p.IsRunning());
    EXPECT_TRUE(p.Finished());
    EXPECT_FALSE(p.Status().exited);
    EXPECT_EQ(p.Status().signal, SIGTERM);

    nivor::RunResult r = nivor::RunAndWait(child(dir.path(), {"--sleep", "20000"}), 150);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message.find(NIVOR_CHILDPROG), std::string::npos) << r.message;
}

TEST(Process, ExitCodeIsKept)
{
    TempDir dir;
    Process p;
    ASSERT_TRUE(p.Start(child(dir.path(), {"--exit", "7"})));
    ASSERT_TRUE(p.Wait());
    EXPECT_TRUE(p.Status().exited);
    EXPECT_EQ(p.Status().code, 7);
    EXPECT_TRUE(p.Wait(0)); // waiting again is harmless
    EXPECT_EQ(p.Status().code, 7);
    EXPECT_EQ(nivor::DescribeExit("prog", p.Status()), "\"prog\" ended with exit code 7");

    nivor::RunResult r = nivor::RunAndWait(child(dir.path(), {"--exit", "0"}));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.message, "");
}

TEST(Process, FailedStartIsReportedNamingTheProgram)
{
    TempDir dir;
    dir.write("notes.txt", "not a program");
    // Executable, but nothing the system can run: the program's own start fails.
    dir.write("script", "not a program either");
    fs::permissions(dir.file("script"), fs::perms::owner_exec, fs::perm_options::add);
    struct Case {
        std::string program, workDir, stdinFile, mustMention;
    };
    const Case cases[] = {
        {dir.file("DIRIRirudazu"), dir.path(), "", "DIRIRirudazu"},
        {dir.file("notes.txt"), dir.path(), "", "not an executable"},
        {NIVOR_CHILDPROG, dir.file("no such folder"), "", "no such folder"},
        {NIVOR_CHILDPROG, "", "", "working folder"},
        {NIVOR_CHILDPROG, dir.path(), "pestIn.txt", "pestIn.txt"},
        {dir.file("script"), dir.path(), "", "Exec format error"},
    };
    for (const Case& c : cases) {
        ProcessSpec s;
        s.program = c.program;
        s.workDir = c.workDir;
        s.stdinFile = c.stdinFile;
        Process p;
        EXPECT_FALSE(p.Start(s)) << c.program;
        EXPECT_FALSE(p.Started());
        EXPECT_NE(p.Error().find(c.mustMention), std::string::npos) << p.Error();
        EXPECT_NE(p.Error().find(c.program), std::string::npos) << p.Error();
        EXPECT_TRUE(p.Wait()); // nothing to wait for

        nivor::RunResult r = nivor::RunAndWait(s);
        EXPECT_FALSE(r.started);
        EXPECT_EQ(r.message, p.Error());
    }
}

TEST(Process, OtherDescriptorsDoNotReachTheChild)
{
    TempDir dir;
    dir.write("held.txt", "x");
    // Opened without close-on-exec, as code outside our control may do.
    const int leaked = ::open(dir.file("held.txt").c_str(), O_RDONLY);
    ASSERT_GE(leaked, 0);
    ProcessSpec s = child(dir.path(), {"--fds"});
    s.out = StreamTarget::Pipe;
    nivor::RunResult r = nivor::RunAndWait(s, 10000);
    ::close(leaked);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.output, "1\n"); // only the run lock, descriptor 3
}

TEST(Process, RelativeProgramIsFoundFromTheCallersFolder)
{
    // The child changes folder before the program is loaded: a relative
    // program name must still mean what it meant to the caller.
    ScopedTempCwd cwd;
    fs::copy_file(NIVOR_CHILDPROG, cwd.dir().file("prog"));
    fs::create_directory(cwd.dir().file("work"));
    ProcessSpec s;
    s.program = "./prog";
    s.args = {"--exit", "3"};
    s.workDir = "work";
    nivor::RunResult r = nivor::RunAndWait(s, 10000);
    ASSERT_TRUE(r.started) << r.message;
    EXPECT_EQ(r.status.code, 3);
}

TEST(Process, CancelEndsTheWatchedChild)
{
    TempDir dir;
    CEvent cancel;
    Process p;
    ASSERT_TRUE(p.Start(child(dir.path(), {"--sleep", "20000"})));
    std::thread gui([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        cancel.Set();
    });
    EXPECT_FALSE(nivor::WaitOrCancel(p, cancel, 20));
    gui.join();
    EXPECT_FALSE(p.IsRunning());
    EXPECT_FALSE(cancel.IsSet());

    // The end is seen as it happens, not at the next look for a cancel:
    // with an hour between looks this returns at once.
    Process quick;
    ASSERT_TRUE(quick.Start(child(dir.path(), {"--exit", "2"})));
    EXPECT_TRUE(nivor::WaitOrCancel(quick, cancel, 3600 * 1000));
    EXPECT_EQ(quick.Status().code, 2);
}

// A guard serves one run after another: a Terminate of an earlier run that
// reaches it late (sent as that run ended) carries that run's number and
// stops nothing of the run it serves now, whether it comes while the guard
// waits or while it runs the next program; a user's kill still counts.
TEST(Process, ALateTerminateOfAnEarlierRunLeavesTheGuardsNextRun)
{
    TempDir dir;
    Process first;
    ASSERT_TRUE(first.Start(child(dir.path(), {"--exit", "0"})));
    ASSERT_TRUE(first.Wait(10000));
    const pid_t guard = first.Pid();
    // Late while the guard waits for its next run: no run of another number ends it.
    sigval earlier{};
    earlier.sival_int = 0;
    ASSERT_EQ(::sigqueue(guard, SIGTERM, earlier), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Process next;
    ASSERT_TRUE(next.Start(child(dir.path(), {"--sleep", "20000"})));
    EXPECT_EQ(next.Pid(), guard) << "the free guard took the next run";
    // Late while it runs the next program.
    ASSERT_EQ(::sigqueue(next.Pid(), SIGTERM, earlier), 0);
    ASSERT_EQ(::sigqueue(next.Pid(), SIGUSR1, earlier), 0);
    EXPECT_FALSE(next.Wait(400)) << "an earlier run's Terminate stopped the next run";
    EXPECT_TRUE(next.IsRunning());
    // The run's own Terminate, and a user's kill of another guard's run, stop them.
    next.Terminate(200);
    EXPECT_FALSE(next.IsRunning());
    Process users;
    ASSERT_TRUE(users.Start(child(dir.path(), {"--sleep", "20000"})));
    ASSERT_EQ(::kill(users.Pid(), SIGTERM), 0);
    EXPECT_TRUE(users.Wait(10000)) << "a user's kill of the guard was not obeyed";
}

// The GUI thread's wait: the tick runs while the child works, with and
// without a piped output, and the output is still collected whole.
TEST(Process, RunAndWaitTicksWhileTheChildRuns)
{
    TempDir dir;
    for (const bool piped : {true, false}) {
        ProcessSpec s = child(dir.path(), {"--out", "said", "--sleep", "300"});
        s.out = piped ? StreamTarget::Pipe : StreamTarget::Null;
        int ticks = 0;
        const nivor::RunResult r = nivor::RunAndWait(s, 10000, [&] { ++ticks; });
        EXPECT_TRUE(r.ok()) << r.message;
        EXPECT_GE(ticks, 3) << piped;
        EXPECT_EQ(r.output, piped ? "said" : "");
    }
}

// A program that starts another in a session of its own, which keeps writing
// (and may ignore SIGTERM): however the program's end comes (a cancel, a
// time-out, its own end), what it started writes nothing afterwards, and the
// run lock is free once the wait or Terminate returns.
TEST(Process, NothingTheProgramStartedWritesAfterItsEnd)
{
    struct Case {
        const char* how;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"cancel", {"--detach-stay", "--write", "out.txt"}},
        {"cancel, SIGTERM ignored", {"--ignore-term", "--detach-stay", "--write", "out.txt"}},
        {"time-out", {"--detach-stay", "--write", "out.txt"}},
        {"ends by itself", {"--ignore-term", "--detach", "--write", "out.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        const std::string out = dir.file("out.txt");
        const std::string how = c.how;
        if (how.rfind("cancel", 0) == 0) {
            CEvent cancel;
            Process p;
            ASSERT_TRUE(p.Start(child(dir.path(), c.args))) << p.Error();
            std::thread gui([&] {
                until([&] { return sizeOf(out) > 0; });
                cancel.Set();
            });
            EXPECT_FALSE(nivor::WaitOrCancel(p, cancel, 20));
            gui.join();
        } else {
            const nivor::RunResult r = nivor::RunAndWait(child(dir.path(), c.args), how == "time-out" ? 1000 : -1);
            EXPECT_EQ(r.timedOut, how == "time-out");
            EXPECT_TRUE(r.started) << r.message;
        }
        EXPECT_GT(sizeOf(out), 0u);
        EXPECT_TRUE(stillAfter(out));
        EXPECT_EQ(nivor::ProbeRunLock(dir.path()), nivor::RunLockProbe::Free);
    }
}

// The workbench killed with -9 while its program runs, and what that started
// in a session of its own: both end within the guard's grace, and until then
// the run lock of the folder is held.
TEST(Process, AKilledOwnersProgramsEndAndHoldTheRunLockTillThen)
{
    TempDir dir;
    const std::string out = dir.file("out.txt");
    const pid_t workbench = ::fork();
    ASSERT_GE(workbench, 0);
    if (workbench == 0) {
        Process p;
        if (!p.Start(child(dir.path(), {"--ignore-term", "--detach-stay", "--write", "out.txt"})))
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ASSERT_TRUE(until([&] { return sizeOf(out) > 0; }));
    EXPECT_EQ(nivor::ProbeRunLock(dir.path()), nivor::RunLockProbe::Held);
    ::kill(workbench, SIGKILL);
    ASSERT_EQ(::waitpid(workbench, nullptr, 0), workbench);
    EXPECT_EQ(nivor::ProbeRunLock(dir.path()), nivor::RunLockProbe::Held);
    ASSERT_TRUE(nivor::WaitForRunLocks({dir.path()}, 5000));
    EXPECT_TRUE(stillAfter(out));
}

// Each guard keeps only its own program's descriptors: the guards of two
// runs started one after the other both see the killed workbench go (one
// holding the other's life pipe would keep that run going), and both runs
// end with their locks.
TEST(Process, EveryRunOfAKilledWorkbenchEnds)
{
    TempDir first, second;
    const pid_t workbench = ::fork();
    ASSERT_GE(workbench, 0);
    if (workbench == 0) {
        // A workbench holds many descriptors of its own: the runs' pipes
        // are above the guard's slots, as they are there.
        for (int i = 0; i < 16; ++i)
            ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        Process a, b;
        if (!a.Start(child(first.path(), {"--ignore-term", "--write", "out.txt"})) ||
            !b.Start(child(second.path(), {"--ignore-term", "--detach-stay", "--write", "out.txt"})))
            ::_exit(1);
        for (;;)
            ::pause();
    }
    for (const TempDir* dir : {&first, &second})
        ASSERT_TRUE(until([&] { return sizeOf(dir->file("out.txt")) > 0; }));
    ::kill(workbench, SIGKILL);
    ASSERT_EQ(::waitpid(workbench, nullptr, 0), workbench);
    ASSERT_TRUE(nivor::WaitForRunLocks({first.path(), second.path()}, 5000));
    for (const TempDir* dir : {&first, &second})
        EXPECT_TRUE(stillAfter(dir->file("out.txt")));
}

namespace {

std::string allowedLine(const std::string& statusFile)
{
    std::ifstream in(statusFile);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Cpus_allowed_list:", 0) == 0)
            return line + "\n";
    return {};
}

} // namespace

// The program runs on the processors of the thread that started it, as a
// user who confined the workbench (or that thread) set them, whatever the
// guard that serves the run ran on before; the thread keeps its own.
TEST(Process, AProgramRunsOnTheProcessorsOfTheThreadThatStartedIt)
{
    TempDir dir;
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    // Given back however the test ends: the tests after it run on this thread.
    struct Restore {
        const cpu_set_t& mask;
        ~Restore() { ::sched_setaffinity(0, sizeof mask, &mask); }
    } restore{all};
    std::vector<cpu_set_t> masks = {all};
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = CPU_SETSIZE - 1, taken = 0; cpu >= 0 && taken < 2; --cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    masks.push_back(two);
    for (const cpu_set_t& mask : masks) {
        ASSERT_EQ(::sched_setaffinity(0, sizeof mask, &mask), 0);
        const std::string mine = allowedLine("/proc/thread-self/status");
        ASSERT_FALSE(mine.empty());
        ProcessSpec s;
        s.program = "/bin/grep";
        s.args = {"Cpus_allowed_list:", "/proc/self/status"};
        s.workDir = dir.path();
        s.out = StreamTarget::Pipe;
        const nivor::RunResult r = nivor::RunAndWait(s, 10000);
        ASSERT_TRUE(r.ok()) << r.message;
        EXPECT_EQ(r.output, mine);
        EXPECT_EQ(allowedLine("/proc/thread-self/status"), mine);
    }
}

// A live run's guard holds the run lock beside its program: both are the
// run's (the guard shows the launcher's environment, not the run mark),
// the guard named as such, and stopping the holders ends the run.
TEST(Process, ALiveGuardIsTheRunsHolderOfItsLock)
{
    TempDir dir;
    Process p;
    ASSERT_TRUE(p.Start(child(dir.path(), {"--write", "out.txt"}))) << p.Error();
    ASSERT_TRUE(until([&] { return sizeOf(dir.file("out.txt")) > 0; }));
    bool guard = false, program = false;
    for (const nivor::RunLockHolder& h : nivor::RunLockHolders(dir.path())) {
        EXPECT_TRUE(h.ofRun) << h.pid << " " << h.command;
        guard = guard || (h.pid == p.Pid() && h.command == "nivorguard");
        program = program || h.command.find(NIVOR_CHILDPROG) != std::string::npos;
    }
    EXPECT_TRUE(guard);
    EXPECT_TRUE(program);
    EXPECT_TRUE(nivor::StopRunLockHolders({dir.path()}, 1000));
    EXPECT_TRUE(p.Wait(5000));
    EXPECT_EQ(nivor::ProbeRunLock(dir.path()), nivor::RunLockProbe::Free);
}

// The guard alone ended from outside while the run's programs write on (one
// with the run lock in hand, one in a session of its own that closed every
// descriptor, SIGTERM ignored): the end is told only once none of them is
// left, through Wait, IsRunning and RunAndWait alike. Then the run lock is
// free, nothing is written any more, and the status says what happened.
TEST(Process, AGuardEndedFromOutsideIsToldEndedOnlyOnceItsProgramsAreGone)
{
    struct Case {
        const char* program;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a writer holding the run lock", {"--ignore-term", "--write", "out.txt"}},
        {"a detached writer without descriptors", {"--ignore-term", "--detach-stay", "--close-fds", "--write", "out.txt"}},
    };
    for (const Case& c : cases) {
        for (const std::string how : {"Wait", "IsRunning", "RunAndWait"}) {
            SCOPED_TRACE(std::string(c.program) + ", " + how);
            TempDir dir;
            const std::string out = dir.file("out.txt");
            nivor::ExitStatus status;
            if (how == "RunAndWait") {
                // The guard is the one guard of this process the run has.
                std::thread killer([&] {
                    until([&] { return sizeOf(out) > 0; });
                    for (pid_t pid : guardsOfRuns())
                        ::kill(pid, SIGKILL);
                });
                const nivor::RunResult r = nivor::RunAndWait(child(dir.path(), c.args), 20000);
                killer.join();
                EXPECT_FALSE(r.ok());
                EXPECT_FALSE(r.timedOut);
                EXPECT_NE(r.message.find("was ended from outside by signal 9"), std::string::npos) << r.message;
                status = r.status;
            } else {
                Process p;
                ASSERT_TRUE(p.Start(child(dir.path(), c.args))) << p.Error();
                ASSERT_TRUE(until([&] { return sizeOf(out) > 0; }));
                ::kill(p.Pid(), SIGKILL);
                if (how == "Wait") {
                    while (!p.Wait(20)) {
                    }
                } else {
                    while (p.IsRunning())
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                status = p.Status();
            }
            EXPECT_EQ(nivor::ProbeRunLock(dir.path()), nivor::RunLockProbe::Free);
            EXPECT_GT(sizeOf(out), 0u);
            EXPECT_TRUE(stillAfter(out)) << "a program of the run writes on after its end was told";
            EXPECT_TRUE(status.guardEnded);
            EXPECT_FALSE(status.exited);
            EXPECT_EQ(status.signal, SIGKILL);
        }
    }
}

// What holds a lock on the folder is told apart: a run's program that
// outlived its guard (the workbench, its launcher and the guard all killed) is a run's
// and is stopped; a user's own `flock` on the folder, and the command it
// runs, are named and left running.
TEST(Process, OnlyTheRunsProgramsAreStoppedByTheirRunLock)
{
    TempDir dir;
    const std::string out = dir.file("out.txt");
    const pid_t workbench = ::fork();
    ASSERT_GE(workbench, 0);
    if (workbench == 0) {
        // The launcher first, so that none is left to stop the program;
        // then the guard, which came to this process.
        Process p;
        if (!p.Start(child(dir.path(), {"--ignore-term", "--write", "out.txt"})))
            ::_exit(1);
        const pid_t launcher = nivor::LauncherPid();
        ::kill(launcher, SIGKILL);
        ::waitpid(launcher, nullptr, 0);
        ::kill(p.Pid(), SIGKILL);
        ::waitpid(p.Pid(), nullptr, 0);
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(workbench, nullptr, 0), workbench);
    ASSERT_TRUE(until([&] { return sizeOf(out) > 0; }));

    const std::string folder = dir.path();
    UserProgram flock({"/usr/bin/flock", "-s", folder, "cat"});
    ASSERT_GT(flock.Pid(), 0);
    ASSERT_TRUE(until([&] { return nivor::RunLockHolders(folder).size() >= 3; }));

    std::vector<pid_t> others;
    int ofRun = 0;
    for (const nivor::RunLockHolder& h : nivor::RunLockHolders(folder)) {
        if (h.ofRun) {
            ++ofRun;
            EXPECT_NE(h.command.find(NIVOR_CHILDPROG), std::string::npos) << h.command;
        } else {
            others.push_back(h.pid);
            EXPECT_TRUE(h.command == "/usr/bin/flock -s " + folder + " cat" || h.command == "cat")
                << h.command;
        }
    }
    EXPECT_EQ(ofRun, 1);
    EXPECT_EQ(others.size(), 2u);
    EXPECT_TRUE(nivor::StopRunLockHolders({folder}, 200));
    EXPECT_TRUE(stillAfter(out));
    for (pid_t pid : others)
        EXPECT_EQ(::kill(pid, 0), 0) << "the user's program was stopped";
    EXPECT_EQ(nivor::ProbeRunLock(folder), nivor::RunLockProbe::Held);
}

// The launcher ended from outside: its guards came to the workbench and go
// on; each run ends as its program does, told as such, with nothing left
// to reap, and the next start gets a new launcher.
TEST(Process, AKilledLauncherLeavesItsRunsGoingAndIsReplaced)
{
    TempDir dir;
    Process p;
    ASSERT_TRUE(p.Start(child(dir.path(), {"--sleep", "300", "--exit", "5"}))) << p.Error();
    const pid_t old = nivor::LauncherPid();
    killLauncher();
    EXPECT_EQ(nivor::ParentOf(p.Pid()), ::getpid()) << "the guard came to the workbench";
    ASSERT_TRUE(p.Wait(10000));
    EXPECT_TRUE(p.Status().exited);
    EXPECT_EQ(p.Status().code, 5);
    EXPECT_FALSE(p.Status().guardEnded);
    EXPECT_EQ(::waitpid(p.Pid(), nullptr, WNOHANG), -1) << "the guard was reaped";

    const nivor::RunResult r = nivor::RunAndWait(child(dir.path(), {"--exit", "0"}), 10000);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_NE(nivor::LauncherPid(), old);
    EXPECT_GT(nivor::LauncherPid(), 0);
}

// The guard and the launcher both ended from outside: what the run left came
// to the workbench. What it can tell to be the run's (the program, what
// carries the run mark and what runs below either) is stopped before the end
// is told; a program that cleared its environment, left its parent and
// closed its descriptors cannot be told from a program the user opened, and
// is named as still running instead.
TEST(Process, AGuardAndItsLauncherEndedTogetherLeaveNothingOfTheRunUntold)
{
    struct Case {
        const char* program;
        std::vector<std::string> args;
        bool named;
    };
    const Case cases[] = {
        {"a writer holding the run lock", {"--ignore-term", "--write", "out.txt"}, false},
        {"a writer that cleared its environment, left its parent and closed its descriptors",
         {"--clear-env", "--ignore-term", "--detach-stay", "--pid", "writer.pid", "--close-fds", "--write", "out.txt"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TempDir dir;
        const std::string out = dir.file("out.txt");
        Process p;
        ASSERT_TRUE(p.Start(child(dir.path(), c.args))) << p.Error();
        ASSERT_TRUE(until([&] { return sizeOf(out) > 0; }));
        killLauncher();
        ::kill(p.Pid(), SIGKILL);
        ASSERT_TRUE(p.Wait(10000));
        const nivor::ExitStatus status = p.Status();
        EXPECT_TRUE(status.guardEnded);
        EXPECT_TRUE(status.launcherEnded);
        EXPECT_EQ(status.signal, SIGKILL);
        const std::string told = nivor::DescribeExit("prog", status);
        EXPECT_NE(told.find("and so was the launcher above it"), std::string::npos) << told;
        if (!c.named) {
            EXPECT_EQ(status.leftRunning, "");
            EXPECT_TRUE(stillAfter(out)) << "a program of the run writes on after its end was told";
            EXPECT_EQ(nivor::ProbeRunLock(dir.path()), nivor::RunLockProbe::Free);
            continue;
        }
        const pid_t writer = std::stoi(dir.read("writer.pid"));
        EXPECT_NE(status.leftRunning.find("    " + std::to_string(writer) + "  "), std::string::npos)
            << status.leftRunning;
        EXPECT_NE(told.find(std::to_string(writer)), std::string::npos) << told;
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
}

// A program the system cannot run (no "#!" line) fails its start each time
// and leaves nothing: no memory, no descriptor, no process.
TEST(Process, FailedStartsLeaveNothingBehind)
{
    TempDir dir;
    dir.write("script", "echo not a program\n");
    fs::permissions(dir.file("script"), fs::perms::owner_exec, fs::perm_options::add);
    ProcessSpec s;
    s.program = dir.file("script");
    s.workDir = dir.path();
    const auto residentKb = [] {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        return 0L;
    };
    const auto descriptors = [] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    };
    const auto fail = [&](int times) {
        for (int i = 0; i < times; ++i) {
            Process p;
            ASSERT_FALSE(p.Start(s));
            ASSERT_NE(p.Error().find("Exec format error"), std::string::npos) << p.Error();
        }
    };
    fail(100);
    const long before = residentKb();
    const std::size_t fds = descriptors();
    fail(2000);
    EXPECT_LT(residentKb() - before, 1024) << "kB more after 2,000 failed starts";
    EXPECT_EQ(descriptors(), fds);
    // The guards wait for the next run; nothing else is left below them.
    const std::vector<pid_t> below = nivor::ProcessesBelow(nivor::LauncherPid());
    EXPECT_LE(below.size(), 2u);
    for (pid_t pid : below)
        EXPECT_EQ(commOf(pid), "nivorguard") << pid;
}

namespace {

// Ends this process's launcher, when it has one, so that the next start
// starts a fresh one (with the environment the test set).
void freshLauncher()
{
    if (nivor::LauncherPid() > 0)
        killLauncher();
}

// The guards that came to this process and ended, not yet reaped.
std::vector<pid_t> guardZombies()
{
    std::vector<pid_t> zombies;
    for (pid_t pid : nivor::ProcessesBelow(::getpid())) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat;
        std::getline(in, stat);
        const std::size_t close = stat.rfind(')');
        if (close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0 &&
            stat.find("(nivorguard)") != std::string::npos)
            zombies.push_back(pid);
    }
    return zombies;
}

std::string outputOf(const std::string& dir, const std::string& program, std::vector<std::string> args)
{
    ProcessSpec s;
    s.program = program;
    s.args = std::move(args);
    s.workDir = dir;
    s.out = StreamTarget::Pipe;
    const nivor::RunResult r = nivor::RunAndWait(s, 20000);
    EXPECT_TRUE(r.ok()) << r.message;
    return r.output;
}

} // namespace

// Many programs alive at once on a fresh launcher, which then holds many
// descriptors: every start succeeds (a guard whose socket came at the very
// number it moves it to must still start its run).
TEST(Process, EveryProgramOfABurstStarts)
{
    TempDir dir;
    for (const int burst : {10, 16, 50}) {
        SCOPED_TRACE(burst);
        freshLauncher();
        std::vector<std::unique_ptr<Process>> alive;
        for (int i = 0; i < burst; ++i) {
            alive.push_back(std::make_unique<Process>());
            EXPECT_TRUE(alive.back()->Start(child(dir.path(), {"--sleep", "20000"}))) << i << ": " << alive.back()->Error();
        }
        for (auto& p : alive)
            p->Terminate(0);
    }
}

// A launcher that the machine's load keeps from letting go of a request's
// descriptors at once (here for 300 ms): a short run is told ended only once
// the run lock is free of it too.
TEST(Process, TheRunLockIsFreeWhenARunOfASlowLauncherIsToldEnded)
{
    TempDir dir;
    ::setenv("NIVOR_GUARD_LET_GO_DELAY_MS", "300", 1);
    freshLauncher();
    for (int run = 0; run < 3; ++run) {
        Process p;
        ASSERT_TRUE(p.Start(child(dir.path(), {"--exit", "0"}))) << p.Error();
        ASSERT_TRUE(p.Wait(10000));
        EXPECT_TRUE(p.Status().exited);
        EXPECT_EQ(nivor::ProbeRunLock(dir.path()), nivor::RunLockProbe::Free) << "run " << run;
    }
    ::unsetenv("NIVOR_GUARD_LET_GO_DELAY_MS");
    freshLauncher();
}

// A guard or the launcher stopped from outside (a system monitor's Stop, a
// debugger) holds no start: a stopped idle guard is passed over and the
// program starts through another; a stopped launcher makes the start fail
// within its limit, saying so, and the next start gets a new launcher.
TEST(Process, AStoppedGuardOrLauncherHoldsNoStart)
{
    TempDir dir;
    ASSERT_TRUE(nivor::RunAndWait(child(dir.path(), {"--exit", "0"}), 10000).ok());
    const std::vector<pid_t> stopped = guardsOfRuns();
    ASSERT_FALSE(stopped.empty());
    for (pid_t guard : stopped)
        ::kill(guard, SIGSTOP);
    const auto since = std::chrono::steady_clock::now();
    const nivor::RunResult r = nivor::RunAndWait(child(dir.path(), {"--exit", "0"}), 20000);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_LT(std::chrono::steady_clock::now() - since, std::chrono::seconds(5));
    for (pid_t guard : stopped)
        ::kill(guard, SIGCONT);

    const pid_t launcher = nivor::LauncherPid();
    ASSERT_GT(launcher, 0);
    ::kill(launcher, SIGSTOP);
    Process p;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.Start(child(dir.path(), {"--exit", "0"})));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_NE(p.Error().find("is stopped"), std::string::npos) << p.Error();
    ::kill(launcher, SIGCONT);
    EXPECT_TRUE(nivor::RunAndWait(child(dir.path(), {"--exit", "0"}), 10000).ok());
    EXPECT_NE(nivor::LauncherPid(), launcher);
}

// A guard the user reniced or limited (as a system monitor does) passes
// neither on: the next run's program starts with the workbench's priority
// and limits. Every signal starts at its default, none blocked, whatever
// the C library left the launcher with.
TEST(Process, AProgramStartsWithTheWorkbenchsPriorityLimitsAndSignals)
{
    TempDir dir;
    const std::string nice = outputOf(dir.path(), "/usr/bin/nice", {});
    const std::string files = outputOf(dir.path(), "/bin/grep", {"Max open files", "/proc/self/limits"});
    ASSERT_EQ(nice, std::to_string(::getpriority(PRIO_PROCESS, 0)) + "\n");
    for (pid_t guard : guardsOfRuns()) {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(guard), 10);
        rlimit few{};
        ASSERT_EQ(::prlimit(guard, RLIMIT_NOFILE, nullptr, &few), 0);
        few.rlim_cur = 64;
        ::prlimit(guard, RLIMIT_NOFILE, &few, nullptr);
    }
    EXPECT_EQ(outputOf(dir.path(), "/usr/bin/nice", {}), nice);
    EXPECT_EQ(outputOf(dir.path(), "/bin/grep", {"Max open files", "/proc/self/limits"}), files);
    EXPECT_EQ(outputOf(dir.path(), "/bin/grep", {"-E", "^Sig(Ign|Blk):", "/proc/self/status"}),
              "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

// The launcher ended from outside while its guards wait for runs: they
// come to this process and end, and are reaped, not left as zombies.
TEST(Process, AKilledLaunchersIdleGuardsAreReaped)
{
    TempDir dir;
    {
        std::vector<std::unique_ptr<Process>> runs;
        for (int i = 0; i < 4; ++i) {
            runs.push_back(std::make_unique<Process>());
            ASSERT_TRUE(runs.back()->Start(child(dir.path(), {"--exit", "0"}))) << runs.back()->Error();
        }
        for (auto& p : runs)
            ASSERT_TRUE(p->Wait(10000));
    }
    ASSERT_GE(guardsOfRuns().size(), 1u);
    killLauncher();
    EXPECT_TRUE(until([] {
        nivor::LauncherPid();
        return guardZombies().empty();
    }));
    EXPECT_TRUE(nivor::RunAndWait(child(dir.path(), {"--exit", "0"}), 10000).ok());
}

// What is told of a guard and launcher both ended from outside names what
// is known: the guard's signal, or that the launcher, ended too, could not
// tell it, and the launcher's signal when it is known.
TEST(Process, AGuardAndLauncherEndedTogetherAreToldWithWhatIsKnown)
{
    nivor::ExitStatus s;
    s.guardEnded = s.launcherEnded = true;
    s.launcherSignal = SIGKILL;
    EXPECT_EQ(nivor::DescribeExit("prog", s),
              "\"prog\" was stopped: its guard \"nivorguard\" was ended from outside, and so was the launcher above "
              "it by signal 9 (Killed), before it could tell how the guard ended; the programs of its run that "
              "carried its mark or ran below it were stopped");
    s.signal = SIGTERM;
    s.launcherSignal = 0;
    EXPECT_EQ(nivor::DescribeExit("prog", s),
              "\"prog\" was stopped: its guard \"nivorguard\" was ended from outside by signal 15 (Terminated), and "
              "so was the launcher above it; the programs of its run that carried its mark or ran below it were "
              "stopped");
}
