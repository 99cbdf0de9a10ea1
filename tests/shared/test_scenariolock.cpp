// One scenario, one workbench: the lock beside a scenario folder holds
// against a second holder in this process or another, goes with a killed
// holder (and not to the programs it started), and says why a scenario
// cannot be protected where the file system does not lock files.

#include "shared/loopbackport.h"
#include "shared/paths.h"
#include "shared/scenariolock.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nivor;
using State = ScenarioLock::State;

namespace {

// A forked holder: takes the lock, says so on a pipe, then (with `startChild`)
// starts a long-lived program as the engine would be started, and waits to be killed.
struct Holder {
    pid_t pid = -1;
    pid_t grandchild = -1;
    State state = State::None;
};

Holder StartHolder(const std::string& scenarioDir, bool startChild)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return {};
    Holder h;
    h.pid = ::fork();
    if (h.pid == 0) {
        ::close(ready[0]);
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
    ::close(ready[1]);
    int msg[2] = {-1, -1};
    if (::read(ready[0], msg, sizeof msg) == sizeof msg) {
        h.state = static_cast<State>(msg[0]);
        h.grandchild = msg[1];
    }
    ::close(ready[0]);
    return h;
}

void Kill(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

int FailWith(int error)
{
    errno = error;
    return -1;
}
int NoLocks(int, int) { return FailWith(ENOLCK); }
int NotSupported(int, int) { return FailWith(EOPNOTSUPP); }
int BadDescriptor(int, int) { return FailWith(EBADF); }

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
    Holder h = StartHolder(dir, true);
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
    Kill(h.pid);
    // At once: the program the holder started (still running) inherited nothing.
    EXPECT_EQ(::kill(h.grandchild, 0), 0);
    EXPECT_EQ(here.Take(dir), State::Held);
    ::kill(h.grandchild, SIGKILL);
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

    // A link planted at the lock's name is never followed; a folder there is no lock file.
    const std::string target = project.file("elsewhere.txt");
    std::filesystem::create_symlink(target, ScenarioLockPath(dir));
    ScenarioLock linked;
    EXPECT_EQ(linked.Take(dir), State::Unprotected);
    EXPECT_FALSE(std::filesystem::exists(target));
    linked.Release();
    EXPECT_TRUE(std::filesystem::is_symlink(ScenarioLockPath(dir)));
    std::filesystem::remove(ScenarioLockPath(dir));
    std::filesystem::create_directory(ScenarioLockPath(dir));
    ScenarioLock folder;
    EXPECT_EQ(folder.Take(dir), State::Unprotected);
    EXPECT_NE(folder.Problem().find("the lock file cannot be made (Is a directory)"), std::string::npos)
        << folder.Problem();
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
    EXPECT_EQ(held.elsewhere, std::vector<std::string>{project.file("B")});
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
