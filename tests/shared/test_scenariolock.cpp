// One scenario, one workbench: the lock beside a scenario folder holds
// against a second holder in this process or another, goes with a killed
// holder (and not to the programs it started), and says why a scenario
// cannot be protected where the file system does not lock files.

#include "shared/loopbackport.h"
#include "shared/paths.h"
#include "shared/scenariolock.h"

#include "smallfs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nivor;
using State = ScenarioLock::State;

namespace {

// A forked holder: takes the lock, says so on a pipe, then (with `startChild`)
// starts a long-lived program as the engine would be started, and waits to be
// killed. It leads a process group of its own, which its program joins: the
// group is ended when the holder goes out of scope, however the test ends,
// and the holder dies with the test's process.
struct Holder {
    pid_t pid = -1;
    pid_t grandchild = -1;
    pid_t group = -1;
    State state = State::None;

    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder()
    {
        if (group > 0 && (pid > 0 || grandchild > 0))
            ::kill(-group, SIGKILL);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
    }
    // Kills the holder alone; its program runs on.
    void KillHolder()
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

void StartHolder(Holder& h, const std::string& scenarioDir, bool startChild)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    const pid_t parent = ::getpid();
    h.pid = ::fork();
    if (h.pid == 0) {
        ::close(ready[0]);
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
        ScenarioLock lock;
        const State s = lock.Take(scenarioDir);
        pid_t g = -1;
        if (startChild && (g = ::fork()) == 0) {
            ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const int msg[2] = {static_cast<int>(s), static_cast<int>(g)};
        (void)!::write(ready[1], msg, sizeof msg);
        for (;;)
            ::pause();
    }
    if (h.pid > 0) {
        // Set on both sides, so the group exists whichever runs first.
        ::setpgid(h.pid, h.pid);
        h.group = h.pid;
    }
    ::close(ready[1]);
    int msg[2] = {-1, -1};
    if (::read(ready[0], msg, sizeof msg) == sizeof msg) {
        h.state = static_cast<State>(msg[0]);
        h.grandchild = msg[1];
    }
    ::close(ready[0]);
}

int FailWith(int error)
{
    errno = error;
    return -1;
}
int NoLocks(int, int) { return FailWith(ENOLCK); }
int NotSupported(int, int) { return FailWith(EOPNOTSUPP); }
int BadDescriptor(int, int) { return FailWith(EBADF); }
int IoError(int, int) { return FailWith(EIO); }

} // namespace

TEST(ScenarioLock, HoldsAgainstASecondHolderAndLetsGoWithoutATrace)
{
    TempDir project;
    const std::string dir = project.file("Loam Maize");
    std::filesystem::create_directory(dir);
    EXPECT_EQ(ScenarioLockPath(dir), project.file(".~Loam Maize.lock"));
    EXPECT_EQ(ScenarioLockPath(dir + "/"), project.file(".~Loam Maize.lock"));
    EXPECT_TRUE(IsScenarioLockName(".~Loam Maize.lock"));
    EXPECT_FALSE(IsScenarioLockName("~Loam Maize"));
    EXPECT_FALSE(IsScenarioLockName(".~.lock"));

    ScenarioLock first;
    ASSERT_EQ(first.Take(dir), State::Held);
    EXPECT_EQ(first.Name(), "Loam Maize");
    // Another holder in this very process is another workbench's window or command.
    ScenarioLock second;
    EXPECT_EQ(second.Take(dir), State::HeldElsewhere);
    EXPECT_FALSE(second.Holds());
    // A move keeps the hold.
    ScenarioLock moved = std::move(first);
    EXPECT_TRUE(moved.Holds());
    EXPECT_EQ(second.Take(dir), State::HeldElsewhere);
    moved.Release();
    EXPECT_FALSE(std::filesystem::exists(ScenarioLockPath(dir)));
    EXPECT_EQ(second.Take(dir), State::Held);

    // A file that took the place of the holder's is another holder's: it stays.
    const std::string path = ScenarioLockPath(dir);
    std::filesystem::rename(path, project.file("aside"));
    project.write(".~Loam Maize.lock", "");
    second.Release();
    EXPECT_TRUE(std::filesystem::exists(path));
    // ... and the holder that finds the file it locked gone takes the new one.
    ScenarioLock third;
    EXPECT_EQ(third.Take(dir), State::Held);
}

TEST(ScenarioLock, AKilledHolderNeverBlocksAndTheProgramsItStartedHoldNothing)
{
    TempDir project;
    const std::string dir = project.file("Loam Maize");
    std::filesystem::create_directory(dir);
    Holder h;
    StartHolder(h, dir, true);
    ASSERT_EQ(h.state, State::Held);
    ASSERT_GT(h.grandchild, 0);
    ScenarioLock here;
    EXPECT_EQ(here.Take(dir), State::HeldElsewhere);
    // Once the program has replaced the forked copy of the holder (which
    // shares its descriptors until then), as the engine does.
    for (int i = 0; i < 500; ++i) {
        std::ifstream comm("/proc/" + std::to_string(h.grandchild) + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == "sleep")
            break;
        ::usleep(10000);
    }
    h.KillHolder();
    // At once: the program the holder started (still running) inherited nothing.
    EXPECT_EQ(::kill(h.grandchild, 0), 0);
    EXPECT_EQ(here.Take(dir), State::Held);
}

TEST(ScenarioLock, WhatCannotBeLockedIsUnprotectedAndSaysWhy)
{
    TempDir project;
    const std::string dir = project.file("Field");
    std::filesystem::create_directory(dir);
    struct Case {
        FlockCall call;
        const char* says;
    } cases[] = {
        {NoLocks, "does not lock files"},
        {NotSupported, "does not lock files"},
        {BadDescriptor, ".~Field.lock"},
    };
    for (const Case& c : cases) {
        ScenarioLock lock;
        EXPECT_EQ(lock.Take(dir, c.call), State::Unprotected) << c.says;
        EXPECT_NE(lock.Problem().find(c.says), std::string::npos) << lock.Problem();
        EXPECT_NE(UnprotectedText(lock).find("The scenario \"Field\" cannot be protected from a second workbench"),
                  std::string::npos);
    }
}

// Only a holder removes its lock file: a workbench whose flock fails (a
// network file system locked by one client and not by another) leaves the
// holder's file where it is, so a third still finds the scenario held.
TEST(ScenarioLock, AFlockThatFailsHereLeavesTheHoldersLockFileAlone)
{
    TempDir project;
    const std::string dir = project.file("Field");
    std::filesystem::create_directory(dir);
    ScenarioLock holder;
    ASSERT_EQ(holder.Take(dir), State::Held);
    struct stat held {};
    ASSERT_EQ(::lstat(ScenarioLockPath(dir).c_str(), &held), 0);
    for (FlockCall failing : {NoLocks, NotSupported, BadDescriptor, IoError}) {
        ScenarioLock cannot;
        EXPECT_EQ(cannot.Take(dir, failing), State::Unprotected);
        EXPECT_FALSE(cannot.Holds());
        cannot.Release();
        struct stat now {};
        ASSERT_EQ(::lstat(ScenarioLockPath(dir).c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, held.st_ino);
        ScenarioLock third;
        EXPECT_EQ(third.Take(dir), State::HeldElsewhere);
    }
}

// Through a link to the scenario folder, or to the project, the hold is the
// folder's own: whoever holds one way, the other is refused.
TEST(ScenarioLock, IsTakenOnTheFoldersRealPath)
{
    TempDir project, elsewhere;
    const std::string dir = project.file("Loam Maize");
    std::filesystem::create_directory(dir);
    std::filesystem::create_directory_symlink(dir, elsewhere.file("Shortcut"));
    std::filesystem::create_directory_symlink(project.path(), elsewhere.file("Project"));
    for (const std::string& link : {elsewhere.file("Shortcut"), elsewhere.file("Project") + "/Loam Maize/"}) {
        SCOPED_TRACE(link);
        ScenarioLock real, linked;
        ASSERT_EQ(real.Take(dir), State::Held);
        EXPECT_EQ(linked.Take(link), State::HeldElsewhere);
        real.Release();
        ASSERT_EQ(linked.Take(link), State::Held);
        EXPECT_EQ(linked.Name(), "Loam Maize");
        EXPECT_TRUE(std::filesystem::exists(project.file(".~Loam Maize.lock")));
        EXPECT_EQ(real.Take(dir), State::HeldElsewhere);
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.file("Shortcut")));
}

// A link, a folder or a FIFO at the lock's name: the open returns at once,
// unprotected, names what is in the way and what to remove, and leaves it.
TEST(ScenarioLock, WhatStandsAtTheLockNameIsNamedAndLeftAtOnce)
{
    TempDir project;
    const std::string dir = project.file("Field");
    std::filesystem::create_directory(dir);
    const std::string path = ScenarioLockPath(dir), target = project.file("elsewhere.txt");
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a symbolic link", [&] { std::filesystem::create_symlink(target, path); }},
        {"a folder", [&] { std::filesystem::create_directory(path); }},
        {"a FIFO (named pipe)", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        ScenarioLock lock;
        std::future<State> taken = std::async(std::launch::async, [&] { return lock.Take(dir); });
        if (taken.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the open waits on " << path;
            // A writer lets a reader blocked in open(2) go.
            const int unblock = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            taken.wait();
            ::close(unblock);
        }
        EXPECT_EQ(taken.get(), State::Unprotected);
        EXPECT_EQ(lock.Problem(), path + " is " + c.what + ", where the scenario's lock file belongs, so the "
                                         "scenario cannot be locked. Remove " + path +
                                         " (the workbench makes its lock file itself).");
        lock.Release();
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        std::filesystem::remove(path);
    }
}

// A read-only project says why the lock file cannot be made, not why the
// open of a file that is not there failed.
TEST(ScenarioLock, AReadOnlyProjectSaysWhyTheLockFileCannotBeMade)
{
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    const std::string dir = fs.file("Field");
    std::filesystem::create_directory(dir);
    ASSERT_TRUE(fs.SetReadOnly(true));
    {
        ScenarioLock lock;
        EXPECT_EQ(lock.Take(dir), State::Unprotected);
        EXPECT_EQ(lock.Problem(), ScenarioLockPath(dir) + ": the lock file cannot be made (Read-only file system)");
    }
    ASSERT_TRUE(fs.SetReadOnly(false));
}

TEST(ScenarioLock, ACommandHoldsWhatNoWindowHereHasAndNamesWhatIsHeldElsewhere)
{
    TempDir project;
    for (const char* n : {"A", "B", "C"})
        std::filesystem::create_directory(project.file(n));
    ScenarioLock otherWorkbench, window;
    ASSERT_EQ(otherWorkbench.Take(project.file("B")), State::Held);
    ASSERT_EQ(window.Take(project.file("C")), State::Held);
    const OpenHere openHere = [&](const std::string& d) { return d == project.file("C"); };
    ScenarioHolds held = HoldScenarios({project.file("A"), project.file("B"), project.file("C")}, openHere);
    EXPECT_EQ(held.elsewhere, std::vector<std::string>{std::filesystem::canonical(project.file("B")).string()});
    ASSERT_EQ(held.locks.size(), 1u);
    EXPECT_TRUE(held.locks[0].Holds());
    EXPECT_EQ(held.locks[0].Name(), "A");

    EXPECT_EQ(OpenElsewhereText({project.file("B")}),
              "The scenario \"B\" is open elsewhere: another NIVOR2 workbench has it open, or is running, copying or "
              "deleting it.");
    EXPECT_EQ(OpenElsewhereText({"A", "B", "C"}).substr(0, 49), "The scenarios \"A\", \"B\" and \"C\" are open elsewhere");
}

// The calibration's port locks in the shared temporary folder: a folder of
// the fixed name that others can write into is made private; one that
// another user made (or a link) is left alone for a private folder of this
// user's own, the same one for every workbench of the user.
TEST(PortLockFolder, IsPrivateToTheUserWhoeverMadeTheFixedName)
{
    TempDir tmp;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedRuntime = runtime ? runtime : "", savedTmp = oldTmp ? oldTmp : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    const std::string fixed = tmp.file("nivor2-" + std::to_string(::getuid()));

    std::string folder, error, note;
    ASSERT_TRUE(PreparePortLockFolder(folder, error, note)) << error;
    EXPECT_EQ(folder, fixed);
    EXPECT_EQ(note, "");
    struct stat st {};
    ASSERT_EQ(::stat(fixed.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::chmod(fixed.c_str(), 0777);
    ASSERT_TRUE(PreparePortLockFolder(folder, error, note)) << error;
    EXPECT_EQ(folder, fixed);
    EXPECT_NE(note.find("could be written by other users; it was made private to you"), std::string::npos) << note;
    ASSERT_EQ(::stat(fixed.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Another user's folder of that name (made here by giving it away), then a link.
    const bool canGiveAway = ::chown(fixed.c_str(), ::getuid() + 1, ::getgid()) == 0;
    if (!canGiveAway) {
        std::filesystem::remove(fixed);
        std::filesystem::create_directory_symlink(tmp.path(), fixed);
    }
    ASSERT_TRUE(PreparePortLockFolder(folder, error, note)) << error;
    EXPECT_NE(folder, fixed);
    EXPECT_EQ(folder.rfind(fixed + "-", 0), 0u) << folder;
    EXPECT_NE(note.find("is not yours (another user made it)"), std::string::npos) << note;
    EXPECT_NE(note.find(folder + ", a private folder of your own"), std::string::npos) << note;
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string again;
    ASSERT_TRUE(PreparePortLockFolder(again, error, note)) << error;
    EXPECT_EQ(again, folder);
    // A port is taken in it.
    PortLock lock;
    ASSERT_TRUE(lock.Take(FreeLoopbackPort(41000 + ::getpid() % 8000), error)) << error;
    EXPECT_TRUE(std::filesystem::exists(folder + "/nivor2-agents-" + std::to_string(lock.Port()) + ".lock"));
    EXPECT_FALSE(lock.Note().empty());

    if (runtime)
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    if (oldTmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}
