// A workbench killed during a calibration leaves the run's programs (the
// suite, its model runs in sessions of their own) and the scenario's files
// set aside. The next open puts nothing back while one of those programs may
// still write into the scenario: it waits for their end, or asks to stop
// those that outlived their guard; meanwhile the results stay stale (red).

#include "app/projectform.h"
#include "app/resultsstatus.h"
#include "platform/controls_lists.h"
#include "shared/guardlauncher.h"
#include "shared/runaside.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/resultslight.h"
#include "shared/runlock.h"

#include "examplejourney.h"
#include "scripted_prompter.h"
#include "userprogram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace nivor;

namespace {

const char* kQuestion = "A run that a workbench which has ended started in the scenario \"Loam Maize\" is still going";
const char* kPutBack = "The scenario's files that the run had set aside were put back";

class RunOfEndedWorkbench : public ExampleJourney {
protected:
    void SetUp() override
    {
        ExampleJourney::SetUp();
        // Run to the end before: the results are current, the light green.
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "Scenario.qvp"),
                                    "Loam Maize\r\nRan\r\n0\r\n0\r\n1   0\r\n").ok);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "cntrl.dat"), "the last run\r\n").ok);
        ASSERT_TRUE(StartApp());
        ASSERT_EQ(ListedLight(), kLightGreen);
        m_before = FolderContents(m_scenario);
        ASSERT_EQ(m_before.count("OVERVIEW.OUT"), 0u);
    }
    // What a failed assertion left of a run (its program writes until it is
    // ended) is ended before the folder goes: nothing of it outlives the test.
    void TearDown() override
    {
        (void)StopRunLockHolders({m_scenario}, 200);
        ExampleJourney::TearDown();
    }

    // What a calibration does as it starts: the scenario's files set aside,
    // its results marked stale; then its program, which writes an output
    // into the scenario until it is ended.
    ProcessSpec StartRun(const std::vector<std::string>& args) const
    {
        RunAside inputs;
        EXPECT_TRUE(inputs.SetAside(m_scenario, {{"*"}, AsideHow::Copy, "", ""}).ok);
        EXPECT_TRUE(MarkResultsStale(m_scenario).ok);
        ProcessSpec s;
        s.program = NIVOR_CHILDPROG;
        s.args = args;
        s.args.insert(s.args.end(), {"--write", "OVERVIEW.OUT"});
        s.workDir = m_scenario;
        return s;
    }

    static bool Until(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    }
    bool Written() const { return PathExists(m_output); }
    // Nothing writes the output any more: it stays as it is for a while.
    bool OutputStill() const
    {
        const std::string before = Written() ? apptest::Read(m_output) : "-";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return (Written() ? apptest::Read(m_output) : "-") == before;
    }
    // The scenario holds what it held before the run, and no output of it.
    void ExpectAsBeforeTheRun() const
    {
        EXPECT_FALSE(Written());
        EXPECT_TRUE(OutputStill());
        for (const auto& [name, bytes] : m_before)
            EXPECT_EQ(apptest::Read(JoinPath(m_scenario, name)), bytes) << name;
        EXPECT_TRUE(FindFilesToList(m_scenario, "inputs-aside.*", FindKind::Both).empty());
    }
    static int ListedLight()
    {
        auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
        if (!form)
            return -1;
        form->RefreshScenarioList();
        return form->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST)->GetItemImage(0);
    }

    const std::string m_scenario = JoinPath(Cwd(), "Loam Maize");
    const std::string m_output = JoinPath(m_scenario, "OVERVIEW.OUT");
    std::map<std::string, std::string> m_before;
};

} // namespace

// The workbench is killed with its program and what that started in a
// session of its own alive (SIGTERM ignored: they end only at the guard's
// kill). The open right after waits for them, then puts back.
TEST_F(RunOfEndedWorkbench, TheOpenPutsBackOnlyOnceTheKilledWorkbenchsProgramsAreGone)
{
    const ProcessSpec run = StartRun({"--ignore-term", "--detach-stay"});
    pid_t workbench = ::fork();
    ASSERT_GE(workbench, 0);
    if (workbench == 0) {
        Process p;
        if (!p.Start(run))
            ::_exit(1);
        for (;;)
            ::pause();
    }
    // A failed assertion before the kill does not leave it waiting for ever.
    const struct KilledAtTheEnd {
        pid_t& pid;
        ~KilledAtTheEnd()
        {
            if (pid > 0 && ::kill(pid, SIGKILL) == 0)
                ::waitpid(pid, nullptr, 0);
        }
    } killed{workbench};
    ASSERT_TRUE(Until([&] { return Written(); }));
    ::kill(workbench, SIGKILL);
    ASSERT_EQ(::waitpid(workbench, nullptr, 0), workbench);
    workbench = -1;
    EXPECT_EQ(ListedLight(), kLightRed);

    ScriptedPrompter script;
    script.expectMessage(IDOK, kPutBack);
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    ASSERT_NE(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
    ExpectAsBeforeTheRun();
}

// A program that outlived its guard (the workbench, its launcher and the
// guard killed together) still holds the run lock: the open says so and asks. No: not
// opened, nothing put back, the light stays red. Yes: the program is
// stopped, then the files go back.
TEST_F(RunOfEndedWorkbench, AProgramThatOutlivedItsGuardIsStoppedOnlyWhenTheUserSaysSo)
{
    const ProcessSpec run = StartRun({"--ignore-term"});
    const pid_t workbench = ::fork();
    ASSERT_GE(workbench, 0);
    if (workbench == 0) {
        // The launcher first, so that none is left to stop the program;
        // then the guard, which came to this workbench.
        Process p;
        if (!p.Start(run))
            ::_exit(1);
        const pid_t launcher = LauncherPid();
        ::kill(launcher, SIGKILL);
        ::waitpid(launcher, nullptr, 0);
        ::kill(p.Pid(), SIGKILL);
        ::waitpid(p.Pid(), nullptr, 0);
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(workbench, nullptr, 0), workbench);
    ASSERT_TRUE(Until([&] { return Written(); }));

    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, kQuestion);
        script.expectMessage(IDOK, "The scenario \"Loam Maize\" was not opened, and nothing in it was changed");
        OpenOnlyScenarioFromProjectWindow();
        EXPECT_EQ(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
    }
    EXPECT_FALSE(OutputStill()) << "the program still writes";
    EXPECT_FALSE(FindFilesToList(m_scenario, "inputs-aside.*", FindKind::Both).empty());
    EXPECT_EQ(apptest::Lines(JoinPath(m_scenario, "Scenario.qvp")).at(4).substr(0, 1), "0");
    EXPECT_EQ(ListedLight(), kLightRed);

    ScriptedPrompter script;
    script.expectMessage(IDYES, kQuestion);
    script.expectMessage(IDOK, kPutBack);
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    ASSERT_NE(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
    ExpectAsBeforeTheRun();
}

// A user's own lock on the scenario's folder (`flock -s` from a terminal, a
// backup tool) is no run: the open neither refuses nor waits for it, and
// leaves the program running.
TEST_F(RunOfEndedWorkbench, AUsersOwnLockOnTheFolderIsNoRunAndIsLeftRunning)
{
    UserProgram flock({"/usr/bin/flock", "-s", m_scenario, "cat"});
    const pid_t user = flock.Pid();
    ASSERT_GT(user, 0);
    ASSERT_TRUE(Until([&] { return ProbeRunLock(m_scenario) == RunLockProbe::Held; }));
    {
        ScriptedPrompter script;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the open waited";
        EXPECT_NE(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
        EXPECT_TRUE(script.messages().empty());
    }
    EXPECT_EQ(::kill(user, 0), 0) << "the user's program was stopped";
    flock.End();
    for (const auto& [name, bytes] : m_before)
        EXPECT_EQ(apptest::Read(JoinPath(m_scenario, name)), bytes) << name;
}
