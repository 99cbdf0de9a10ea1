// The run as the dialog drives it, with the stand-in engine and scrivo: one
// scenario end to end, cancel, passes, a queue, and the refusals.

#include "runs/anafile.h"
#include "runs/enginerun.h"

#include "runs/plot3dbinfile.h"
#include "runs/plotbinfile.h"
#include "runs/plotfromoutput.h"
#include "runs/scrivocall.h"
#include "shared/cancelevent.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/runaside.h"
#include "shared/filesteps.h"
#include "shared/runfolder.h"
#include "shared/runlock.h"
#include "shared/store.h"
#include "shared/strformat.h"
#include "standins/scrivo/cntrlfile.h"
#include "filesystemkind.h"
#include "notifycapture.h"
#include "tempdir.h"
#include "tests/standins/scenariofixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <cstdio>
#include <thread>
#include <utility>

using namespace nivor;

namespace {

using Clock = std::chrono::steady_clock;

// The owner's thread: calls posted by the worker wait here until pumped.
class Pump {
public:
    void post(std::function<void()> f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(f));
        m_cv.notify_one();
    }
    // Runs posted calls until done() or the time-out; tick() between waits.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs,
                  const std::function<void()>& tick = {})
    {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (Clock::now() > end)
                return false;
            std::function<void()> f;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait_for(lock, std::chrono::milliseconds(20), [&] { return !m_queue.empty(); });
                if (!m_queue.empty()) {
                    f = std::move(m_queue.front());
                    m_queue.pop_front();
                }
            }
            if (f)
                f();
            if (tick)
                tick();
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
};

class SlowEngine {
public:
    explicit SlowEngine(int ms) { setenv("NIVOR_STANDIN_DAY_MS", std::to_string(ms).c_str(), 1); }
    ~SlowEngine() { unsetenv("NIVOR_STANDIN_DAY_MS"); }
};

std::string Read(const std::string& path)
{
    std::string bytes;
    ReadFileBytes(FindPathNoCase(path), bytes);
    return bytes;
}

std::vector<std::string> Lines(const std::string& path)
{
    return SplitLines(Read(path));
}

// A scenario folder ready for a run: engine inputs, "qvzzzz.003" and
// "Scenario.qvp"; the writer stand-in leaves "newout.dat"/"newint.dat".
std::string MakeScenario(const TempDir& project, const std::string& name, int days,
                         int numberOfPasses, int readState = 0, int writeState = 0)
{
    const std::string dir = JoinPath(project.path(), name);
    MakeDirectory(dir);
    FixtureOptions o;
    o.days = days;
    WriteScenarioInputs(dir, o);
    CMastero rec{};
    rec.breakthroughNode = 1;
    rec.numberOfPasses = numberOfPasses;
    rec.readStateBin = readState;
    rec.writeStateBin = writeState;
    EXPECT_TRUE(SaveStore(rec, dir).ok);
    WriteFileAtomic(JoinPath(dir, "Scenario.qvp"), name + "\r\nA test field\r\n0\r\n0\r\n2   0\r\n");
    return dir;
}

CMastero StoredControls(const std::string& dir)
{
    CMastero o{};
    LoadStore(o, dir);
    return o;
}

CMastero ControlFile(const std::string& dir)
{
    CMastero o{};
    std::string error;
    EXPECT_TRUE(standin::ParseControlFile(Read(JoinPath(dir, "CNTRL.DAT")), "CNTRL.DAT", o, error))
        << error;
    return o;
}

// Ends a workbench's stand-in and the engine it runs, as a kill does.
void KillWithItsEngine(pid_t child)
{
    const std::vector<pid_t> engine = ProcessesBelow(child);
    ::kill(child, SIGKILL);
    for (pid_t p : engine)
        ::kill(p, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// One run with everything a test looks at afterwards.
struct Harness {
    Pump pump;
    CEvent cancel;
    NotifyCapture notes; // the messages the run shows, instead of boxes
    bool finished = false;
    std::vector<std::string> titles, passTitles;
    std::vector<int> totals;
    std::vector<std::pair<int, bool>> done;
    std::vector<std::string> inputWrites;
    std::vector<std::pair<int, int>> controlFlags;  // readStateBin, writeStateBin at each scrivo
    std::string executableDir = NIVOR_BIN_DIR;
    bool useRealWriter = false;  // the workbench's writer and the templates of data/
    std::string startupDir;      // when set, in place of the above
    std::vector<std::string> writerFails;  // scenarios for which the writer stand-in writes nothing
    // After scrivo's call number `call` (from 1) in the scenario folder.
    std::function<void(const std::string& scenarioDir, int call)> afterScrivo;
    std::unique_ptr<EngineRun> run;

    void Start(std::vector<std::string> dirs)
    {
        EngineRunSettings s;
        s.dirs = std::move(dirs);
        s.startupDir = !startupDir.empty() ? startupDir
                       : useRealWriter    ? std::string(NIVOR_SOURCE_DIR) + "/data"
                                          : "/startup";
        s.executableDir = executableDir;
        s.databaseDir = std::string(NIVOR_SOURCE_DIR) + "/data";
        EngineRunCalls c;
        if (!useRealWriter)
            c.writeEngineInput = [this](const std::string& dir, const std::string& startup,
                                    const std::string& name) {
            inputWrites.push_back(name + "|" + startup);
            if (std::find(writerFails.begin(), writerFails.end(), name) != writerFails.end())
                return;
            WriteFileAtomic(JoinPath(dir, "newout.dat"), "= written for " + name + "\n0.3 0.4\n");
            WriteFileAtomic(JoinPath(dir, "newint.dat"), "= initial state\n-333.0\n");
        };
        c.writeControlFile = [this](const std::string& dir, const std::string& startup) {
            const CMastero o = StoredControls(dir);
            controlFlags.push_back({o.readStateBin, o.writeStateBin});
            std::string error;
            EXPECT_TRUE(CallScrivo(NIVOR_BIN_DIR, dir, startup, &error)) << error;
            if (afterScrivo)
                afterScrivo(PathFolder(dir), int(controlFlags.size()));
        };
        c.post = [this](std::function<void()> f) { pump.post(std::move(f)); };
        EngineRunEvents e;
        e.directoryStarted = [this](const std::string& t, int total) {
            titles.push_back(t);
            totals.push_back(total);
        };
        e.passStarted = [this](const std::string& t) { passTitles.push_back(t); };
        e.directoryFinished = [this](int i, bool current) { done.push_back({i, current}); };
        e.finished = [this] { finished = true; };
        run = std::make_unique<EngineRun>(s, c, e, cancel);
        run->Start();
    }
    bool Wait(int timeoutMs = 60000, const std::function<void()>& tick = {})
    {
        return pump.RunUntil([this] { return finished; }, timeoutMs, tick);
    }
};

// The one message a run of one folder that failed tells, once it is over;
// the folder is not reported current.
std::string OneFailureTold(const Harness& h)
{
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, false}}));
    EXPECT_EQ(h.notes.messages.size(), 1u);
    if (h.notes.messages.size() != 1)
        return {};
    EXPECT_EQ(h.notes.messages[0].icon, NotifyIcon::Error);
    return h.notes.messages[0].text;
}

// A workbench of its own, running the scenario slowly, to be killed.
pid_t RunInAChild(const std::vector<std::string>& dirs)
{
    const pid_t child = ::fork();
    if (child == 0) {
        SlowEngine slow(50);
        Harness h;
        h.Start(dirs);
        h.Wait(60000);
        ::_exit(0);
    }
    return child;
}

// The folder a run of `dir` works in (in another process too); "" when none.
std::string RunDirOf(const std::string& dir)
{
    const std::vector<std::string> found = RunFoldersLeftBeside(dir);
    return found.empty() ? std::string() : found.front();
}

// A killed engine's lock on its run's folder goes with its last process.
void WaitForTheKilledRun(const std::string& dir)
{
    if (const std::string run = RunDirOf(dir); !run.empty()) {
        EXPECT_TRUE(WaitForRunLocks({run}, 10000));
    }
}

// The failed pass's log the run kept in the scenario, from its message:
// "See the log <path> for why".
std::string KeptLogNamed(const std::string& text)
{
    const std::string see = "See the log ", why = " for why";
    const std::size_t at = text.find(see), end = text.find(why, at);
    return at == std::string::npos || end == std::string::npos ? std::string()
                                                                : text.substr(at + see.size(), end - at - see.size());
}

} // namespace

// Whatever the engine writes, on either stream, reaches the log unchanged:
// tabs, CR LF, control bytes and bytes above 127.
TEST(EngineWorker, LogKeepsTheEnginesBytes)
{
    TempDir bin, work;
    const std::string engine = bin.write("engine", "#!/bin/sh\n"
                                                   "printf 'a\\tb\\r\\n\\001\\377'\n"
                                                   "printf 'err\\n' >&2\n"
                                                   "printf 'c\\0d'\n");
    ASSERT_EQ(chmod(engine.c_str(), 0755), 0);
    CEvent cancel;
    const EngineWorkerResult r = RunEngineWorker(engine, work.path(), work.file("NIVOR2.LOG"), cancel);
    ASSERT_TRUE(r.completed()) << r.detail;
    EXPECT_EQ(work.read("NIVOR2.LOG"), std::string("a\tb\r\n\001\377err\nc\0d", 14));

    // A folder that cannot take the log: nothing is started.
    const EngineWorkerResult noLog =
        RunEngineWorker(engine, work.path(), work.file("missing/NIVOR2.LOG"), cancel);
    EXPECT_FALSE(noLog.logCreated);
    EXPECT_FALSE(noLog.started);
}

TEST(EngineRun, RunsOneScenarioEndToEnd)
{
    TempDir project;
    const std::string dir = MakeScenario(project, "Field 7", 30, 0);
    SlowEngine slow(20);
    Harness h;
    h.Start({dir});
    int lastDay = 0;
    ASSERT_TRUE(h.Wait(60000, [&] {
        if (h.run->Running())
            lastDay = std::max(lastDay, BuildRunStatus(h.run->Progress(), h.run->TotalDays()).position);
    }));
    EXPECT_EQ(h.notes.texts(), std::vector<std::string>{});
    EXPECT_EQ(h.titles, std::vector<std::string>{"Scenario: Field 7"});
    EXPECT_EQ(h.totals, std::vector<int>{30});
    EXPECT_EQ(h.inputWrites, std::vector<std::string>{"Field 7|/startup"});
    EXPECT_EQ(lastDay, 30);  // the progress reached the day count
    EXPECT_EQ(h.run->ScenarioDir(), dir);
    EXPECT_EQ(h.run->ScenarioName(), "Field 7");

    // The writer's files became the engine's inputs; scrivo's the control file.
    EXPECT_EQ(Read(JoinPath(dir, "NIVOR.DAT")), "= written for Field 7\n0.3 0.4\n");
    EXPECT_FALSE(PathExists(JoinPath(dir, "newout.dat")));
    EXPECT_FALSE(PathExists(JoinPath(dir, "newint.dat")));
    EXPECT_FALSE(PathExists(JoinPath(dir, "newcntrl.dat")));
    EXPECT_EQ(ControlFile(dir).breakthroughNode, 1);

    // The log holds the engine's bytes as written, tabs and line feeds included.
    const std::string log = Read(JoinPath(dir, "NIVOR2.LOG"));
    EXPECT_EQ(log.rfind("NIVOR2 stand-in engine\tsimulating 30 days\nDay 1\t1/1/1990\tflags 0\n", 0), 0u)
        << log;
    EXPECT_NE(log.find("normal end\n"), std::string::npos);

    TempDir columns;
    for (const char* name : kEngineOutputs) {
        SCOPED_TRACE(name);
        const std::string plt = JoinPath(dir, std::string(name) + ".plt");
        EXPECT_EQ(CheckPlotFile(Read(plt)), "");
        EXPECT_FALSE(PathExists(JoinPath(dir, std::string(name) + ".OUT")));
        // The chart window's converters take every one of them.
        if (std::string(name) == "profile") {
            CPlot3DBinFile f;
            EXPECT_TRUE(f.Convert(plt, columns.path())) << f.m_strError;
            EXPECT_EQ(f.m_nSubPlots, 3);
            EXPECT_EQ(f.m_nRows, 30 * 6);
        } else {
            CPlotBinFile f;
            EXPECT_TRUE(f.Convert(plt, columns.path())) << f.m_strError;
            EXPECT_EQ(f.m_nSubPlots, 1);
            EXPECT_EQ(f.m_nRows, 30);
            EXPECT_EQ(f.m_nStartValue, 1990);
        }
    }
    const std::vector<std::string> stamp = Lines(JoinPath(dir, "Scenario.qvp"));
    ASSERT_EQ(stamp.size(), 5u);
    EXPECT_EQ(stamp[0], "Field 7");
    EXPECT_EQ(stamp[1], "A test field");
    EXPECT_EQ(stamp[4], "1   0");  // green
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, true}}));
    // One pass: no numbered copies, the log stays.
    EXPECT_FALSE(PathExists(JoinPath(dir, "NIVOR2-1.log")));
}

// The workbench's own engine-input writer and the stand-in scrivo and
// engine, from the store images of a scenario.
TEST(EngineRun, RunsWithTheRealInputWriter)
{
    TempDir project;
    const std::string dir = MakeScenario(project, "Stores", 6, 0);
    EXPECT_TRUE(DeleteOneFile(JoinPath(dir, "NIVOR.DAT")).ok);
    EXPECT_TRUE(DeleteOneFile(JoinPath(dir, "QVINIT.DAT")).ok);
    CMasterp site{};
    CMasteri init{};
    auto man = std::make_unique<CMasterm>();
    CMasters settings{};
    ASSERT_TRUE(SaveStore(site, dir).ok && SaveStore(init, dir).ok && SaveStore(*man, dir).ok &&
                SaveStore(settings, dir).ok);

    Harness h;
    h.useRealWriter = true;
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    EXPECT_EQ(h.notes.texts(), std::vector<std::string>{});
    EXPECT_FALSE(Read(JoinPath(dir, "NIVOR.DAT")).empty());
    EXPECT_FALSE(Read(JoinPath(dir, "QVINIT.DAT")).empty());
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp"))[4], "1   0");
    EXPECT_EQ(CheckPlotFile(Read(JoinPath(dir, "nutri.plt"))), "");
}

// The example project as shipped, opened from another folder: the run-file
// list names that folder (as the scenario window rewrites it), then the
// workbench's writer, scrivo and the engine run a year.
TEST(EngineRun, RunsTheExampleScenario)
{
    TempDir project;
    ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", project.path()).ok);
    const std::string dir = JoinPath(project.path(), "Loam Maize");
    std::string ip = Read(JoinPath(dir, "ipnames.dat"));
    for (size_t at; (at = ip.find("/NIVOR2/examples/Example")) != std::string::npos;)
        ip.replace(at, 24, project.path());
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "ipnames.dat"), ip).ok);

    Harness h;
    h.useRealWriter = true;
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    EXPECT_EQ(h.notes.texts(), std::vector<std::string>{});
    EXPECT_EQ(h.totals, std::vector<int>{365});
    EXPECT_EQ(h.run->Progress().day, 365);
    EXPECT_NE(Read(JoinPath(dir, "NIVOR2.LOG")).find("normal end"), std::string::npos)
        << Read(JoinPath(dir, "NIVOR2.LOG"));
    TempDir columns;
    for (const char* name : kEngineOutputs) {
        SCOPED_TRACE(name);
        const std::string plt = JoinPath(dir, std::string(name) + ".plt");
        if (std::string(name) == "profile") {
            CPlot3DBinFile f;
            EXPECT_TRUE(f.Convert(plt, columns.path())) << f.m_strError;
        } else {
            CPlotBinFile f;
            EXPECT_TRUE(f.Convert(plt, columns.path())) << f.m_strError;
            EXPECT_EQ(f.m_nRows, 365);
        }
    }
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp"))[4], "1   0");

    // The daily analysis file lands in the project's Analysis folder, and
    // the summaries read every day of it.
    const std::string ana = Read(JoinPath(project.path(), "Analysis/Loam Maize.ana"));
    ColumnSeriesMap series;
    const AnaReadResult r = ReadAnaColumns(ana, "Loam Maize.ana", {{1, "\tA"}, {138, "\tB"}}, series);
    EXPECT_TRUE(r.AllRead()) << DescribeSkippedLines(r, "Loam Maize.ana");
    EXPECT_EQ(series[1].size(), 365u);
    EXPECT_GT(series[1].values.front(), 0.0);
}

TEST(EngineRun, ThreePassesLeaveNumberedCopiesAndPutTheSettingsBack)
{
    TempDir project;
    const std::string dir = MakeScenario(project, "Passes", 15, 3);
    const std::string stored = Read(JoinPath(dir, "qvzzzz.003"));
    Harness h;
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    EXPECT_EQ(h.notes.texts(), std::vector<std::string>{});
    EXPECT_EQ(h.titles, std::vector<std::string>{"Scenario: Passes  [Iteration: 1 of 3]"});
    EXPECT_EQ(h.passTitles, (std::vector<std::string>{"Scenario: Passes  [Iteration: 2 of 3]",
                                                      "Scenario: Passes  [Iteration: 3 of 3]"}));
    // Pass 1 saves the state; 2 and 3 restart from it and save their own;
    // then the scenario's own settings come back.
    EXPECT_EQ(h.controlFlags, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 1}, {0, 0}}));
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const std::string log = Read(JoinPath(dir, StrFormat("NIVOR2-%d.log", p)));
        EXPECT_NE(log.find("normal end"), std::string::npos);
        EXPECT_EQ(log.find("restarting from STATE.BIN") != std::string::npos, p > 1);
        EXPECT_EQ(CheckPlotFile(Read(JoinPath(dir, StrFormat("Nutri-%d.plt", p)))), "");
    }
    EXPECT_NE(Read(JoinPath(dir, "Nutri-1.plt")), Read(JoinPath(dir, "Nutri-2.plt")));
    EXPECT_FALSE(PathExists(JoinPath(dir, "NIVOR2.LOG")));
    EXPECT_FALSE(PathExists(JoinPath(dir, "nutri.plt")));
    EXPECT_EQ(StoredControls(dir).readStateBin, 0);
    EXPECT_EQ(StoredControls(dir).writeStateBin, 0);
    EXPECT_EQ(ControlFile(dir).readStateBin, 0);
    EXPECT_EQ(ControlFile(dir).writeStateBin, 0);
    EXPECT_EQ(Read(JoinPath(dir, "qvzzzz.003")), stored);
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp"))[4], "1   0");
}

// After the last of two passes the control file cannot get the scenario's
// own restart settings back (a folder took its name): the engine started
// there next would restart from the passes' saved state, so the results are
// not current and the user hears where and why.
TEST(EngineRun, AControlFileNotGivenBackItsSettingsLeavesTheResultsNotCurrent)
{
    TempDir project;
    const std::string dir = MakeScenario(project, "Restart", 10, 2);
    const std::string before = Read(JoinPath(dir, "qvzzzz.003"));
    std::string control;
    Harness h;
    h.afterScrivo = [&](const std::string& runDir, int call) {
        if (call == 3) { // the scenario's own settings, after the passes, in the run's folder
            ASSERT_EQ(runDir, h.run->WorkDir());
            control = JoinPath(runDir, "CNTRL.DAT");
            ASSERT_TRUE(DeleteOneFile(control).ok);
            ASSERT_TRUE(MakeDirectory(JoinPath(control, "inside")).ok);
        }
    };
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    EXPECT_EQ(h.controlFlags, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {0, 0}}));
    const std::vector<std::string> stamp = Lines(JoinPath(dir, "Scenario.qvp"));
    EXPECT_EQ(stamp[4], "0   1");
    EXPECT_EQ(stamp[3], "0"); // no run time: none completed
    const std::string text = OneFailureTold(h);
    EXPECT_EQ(text.rfind("The run failed; its results are not current.\n\nScenario \"Restart\": the engine's control "
                         "file could not be given back the scenario's own restart settings",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("CNTRL.DAT: is a folder"), std::string::npos) << text;
    // Nothing of the run that did not complete reaches the scenario.
    EXPECT_FALSE(PathExists(JoinPath(dir, "NIVOR2-2.log")));
    EXPECT_FALSE(PathExists(JoinPath(dir, "CNTRL.DAT")));
    EXPECT_EQ(Read(JoinPath(dir, "qvzzzz.003")), before);
    EXPECT_FALSE(PathExists(JoinPath(dir, kPassControlFolder)));
    EXPECT_TRUE(RunFoldersLeftBeside(dir).empty());
}

// The run's last stamp cannot be written (a full disk, here a folder in its
// place): told once, with the run's failures after the progress box, and
// the folder is not reported current.
TEST(EngineRun, AStampThatCannotBeWrittenIsToldOnceAtTheEnd)
{
    TempDir project;
    const std::string dir = MakeScenario(project, "Full", 5, 0);
    const std::string stamp = JoinPath(dir, "Scenario.qvp");
    Harness h;
    h.afterScrivo = [&](const std::string&, int) {
        ASSERT_TRUE(DeleteOneFile(stamp).ok);
        ASSERT_TRUE(MakeDirectory(JoinPath(stamp, "inside")).ok);
    };
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    const std::string text = OneFailureTold(h);
    EXPECT_EQ(text.rfind("The run failed; its results are not current.\n\nScenario \"Full\": its results could not be "
                         "stamped, so they are not current.\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find(stamp), std::string::npos) << text;
}

TEST(EngineRun, CancelEndsTheEngineQuicklyAndLeavesNoCurrentResults)
{
    TempDir project;
    const std::string dir = MakeScenario(project, "Cancelled", 60, 3, 0, 1);
    const std::string next = MakeScenario(project, "Never", 5, 0);
    SlowEngine slow(50);
    Harness h;
    h.Start({dir, next});
    // Cancel during pass 2, a few days in.
    ASSERT_TRUE(h.pump.RunUntil(
        [&] { return h.run->CurrentPass() == 2 && h.run->Progress().day >= 3; }, 60000));
    const auto cancelled = Clock::now();
    h.run->Cancel();
    ASSERT_TRUE(h.Wait(10000));
    EXPECT_LT(Clock::now() - cancelled, std::chrono::seconds(1));
    EXPECT_TRUE(h.run->Cancelled());
    EXPECT_EQ(h.notes.texts(), std::vector<std::string>{});

    EXPECT_LT(h.run->Progress().day, 60);
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp"))[4], "0   1");  // not current
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, false}}));
    // The scenario's settings are its own, and nothing of the cancelled
    // run reached its folder: no control file, no pass's log.
    EXPECT_EQ(StoredControls(dir).readStateBin, 0);
    EXPECT_EQ(StoredControls(dir).writeStateBin, 1);
    EXPECT_FALSE(PathExists(JoinPath(dir, "CNTRL.DAT")));
    for (const char* log : {"NIVOR2.LOG", "NIVOR2-1.log", "NIVOR2-2.log", "NIVOR2-3.log", "STATE.BIN"})
        EXPECT_FALSE(PathExists(JoinPath(dir, log))) << log;
    EXPECT_TRUE(RunFoldersLeftBeside(dir).empty());
    // The queue stopped.
    EXPECT_EQ(Lines(JoinPath(next, "Scenario.qvp"))[4], "2   0");
    EXPECT_EQ(h.run->ScenarioName(), "Cancelled");
}

// The workbench is killed while the second of two passes runs: the
// scenario's record never held the passes' restart settings, so the next
// run starts from the scenario's own flags, not from the dead run's state.
TEST(EngineRun, ARunKilledInItsSecondPassLeavesTheScenariosOwnFlags)
{
    TempDir project;
    const std::string dir = MakeScenario(project, "Killed", 40, 2);
    const std::string stored = Read(JoinPath(dir, "qvzzzz.003"));
    const pid_t child = RunInAChild({dir});
    ASSERT_GE(child, 0);
    // Pass 2 runs once its control file restarts from the saved state; a few days in, the kill comes.
    const auto secondPass = [&] {
        CMastero o{};
        std::string error;
        const std::string run = RunDirOf(dir);
        return !run.empty() &&
               standin::ParseControlFile(Read(JoinPath(run, "CNTRL.DAT")), "CNTRL.DAT", o, error) &&
               o.readStateBin == 1;
    };
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until && !secondPass())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(secondPass()) << "the second pass had not started";
    EXPECT_EQ(Read(JoinPath(dir, "qvzzzz.003")), stored);
    KillWithItsEngine(child);
    EXPECT_EQ(Read(JoinPath(dir, "qvzzzz.003")), stored);
    EXPECT_EQ(StoredControls(dir).readStateBin, 0);
    // The dead run's control file never reached the scenario; the open
    // removes the folder it worked in.
    EXPECT_FALSE(PathExists(JoinPath(dir, "CNTRL.DAT")));
    WaitForTheKilledRun(dir);
    std::vector<std::string> notes;
    ASSERT_TRUE(FinishLeftRunFolders(dir, notes).ok);
    EXPECT_TRUE(RunDirOf(dir).empty());

    // The next run: its first pass reads no saved state.
    Harness h;
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    ASSERT_FALSE(h.controlFlags.empty());
    EXPECT_EQ(h.controlFlags.front(), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(Read(JoinPath(dir, "NIVOR2-1.log")).find("restarting from STATE.BIN"), std::string::npos);
    EXPECT_EQ(Read(JoinPath(dir, "qvzzzz.003")), stored);
    EXPECT_FALSE(PathExists(JoinPath(dir, kPassControlFolder)));
}

namespace {

// A scenario whose engine writes its analysis file into the project's
// "Analysis" folder, as the workbench's run-file list names it.
std::string MakeScenarioWithAnalysis(const TempDir& project, const std::string& name, int days, int passes)
{
    const std::string dir = MakeScenario(project, name, days, passes);
    EXPECT_TRUE(MakeDirectory(JoinPath(project.path(), "Analysis")).ok);
    std::string ip = Read(JoinPath(dir, "ipnames.dat"));
    const std::string own = JoinPath(dir, "field.ana");
    ip.replace(ip.find(own), own.size(), JoinPath(project.path(), "Analysis/" + name + ".ana"));
    EXPECT_TRUE(WriteFileAtomic(JoinPath(dir, "ipnames.dat"), ip).ok);
    return dir;
}

// The folder a run worked in, as the engine's overview names it: one name
// for every run, so that two runs' outputs compare.
std::string OneRunFolderName(std::string text)
{
    for (std::size_t at = text.find("/.~"); at != std::string::npos; at = text.find("/.~", at + 1)) {
        const std::size_t run = text.find(".run.", at);
        const std::size_t slash = text.find('/', at + 1);
        if (run != std::string::npos && slash != std::string::npos && run + 11 == slash)
            text.replace(run + 5, 6, "XXXXXX");
    }
    return text;
}

// The scenario's results: every output a run replaces, and its analysis file.
std::map<std::string, std::string> Results(const std::string& dir)
{
    std::map<std::string, std::string> held;
    for (const std::string& name : FindFilesToList(dir, "*", FindKind::Files))
        for (const std::string& pattern : ReplacedOutputPatterns())
            if (MatchPattern(pattern, name))
                held[name] = OneRunFolderName(Read(JoinPath(dir, name)));
    const std::string ana = JoinPath(PathFolder(dir), "Analysis/" + PathName(dir) + ".ana");
    if (PathExists(ana))
        held["the analysis file"] = OneRunFolderName(Read(ana));
    return held;
}

// Runs the scenario to its end; its results.
std::map<std::string, std::string> RunWhole(const std::string& dir)
{
    Harness h;
    h.Start({dir});
    EXPECT_TRUE(h.Wait());
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, true}}));
    return Results(dir);
}

// Runs the scenario and cancels it in its second pass, a few days in.
void CancelInPassTwo(const std::string& dir)
{
    SlowEngine slow(40);
    Harness h;
    h.Start({dir});
    ASSERT_TRUE(h.pump.RunUntil([&] { return h.run->CurrentPass() == 2 && h.run->Progress().day >= 3; }, 60000));
    h.run->Cancel();
    ASSERT_TRUE(h.Wait(10000));
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, false}}));
    EXPECT_EQ(h.notes.texts(), std::vector<std::string>{});
}

} // namespace

// A run cancelled in its second pass after a complete run, and one the
// engine refuses: the scenario shows the complete run's outputs and
// analysis file byte for byte, not the cut run's; and a first run cut so
// leaves no outputs to be drawn.
TEST(EngineRun, ACancelledOrFailedRunLeavesTheLastCompleteOutputs)
{
    TempDir project;
    const std::string dir = MakeScenarioWithAnalysis(project, "Kept", 20, 2);
    const std::map<std::string, std::string> complete = RunWhole(dir);
    // The saved state of the last complete run's passes comes back too.
    for (const char* name :
         {"LAYER.PLT", "NIVOR.OUT", "OVERVIEW.OUT", "Nutri-1.plt", "Nutri-2.plt", "STATE.BIN", "the analysis file"})
        EXPECT_EQ(complete.count(name), 1u) << name;
    CancelInPassTwo(dir);
    EXPECT_EQ(Results(dir), complete);
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp"))[4], "0   1"); // and the light says they are not current
    EXPECT_TRUE(FindFilesToList(dir, "inputs-aside.*", FindKind::Both).empty());

    // The engine refuses the scenario (its snowpack file is gone).
    ASSERT_TRUE(DeleteOneFile(JoinPath(dir, "met/field.sno")).ok);
    {
        Harness h;
        h.Start({dir});
        ASSERT_TRUE(h.Wait());
        EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, false}}));
    }
    EXPECT_EQ(Results(dir), complete);
    EXPECT_TRUE(FindFilesToList(dir, "inputs-aside.*", FindKind::Both).empty());

    const std::string first = MakeScenarioWithAnalysis(project, "First", 20, 2);
    CancelInPassTwo(first);
    EXPECT_EQ(Results(first), (std::map<std::string, std::string>{}));
}

// An engine of the test's own that exits 0 after a complete run, without
// its log saying that it terminated normally or without writing its
// outputs: the run failed, told with its log's path; the light stays red
// and the complete run's outputs and analysis file are back byte for byte.
TEST(EngineRun, AnEngineThatExitsZeroIsCompleteOnlyWithItsLogAndOutputs)
{
    struct Case {
        const char* what;
        const char* script;
        std::string problem;  // after the program's quoted path
    };
    const std::string notNormal = " exited 0, but its log does not say that it terminated normally.";
    const Case cases[] = {
        {"writes nothing", "#!/bin/sh\nexit 0\n", notNormal},
        {"one line of its own", "#!/bin/sh\necho 'ERROR in NIVOR.DAT: run stopped'\n", notNormal},
        {"says so, writes nothing", "#!/bin/sh\necho '  NORMAL TERMINATION'\n", " wrote no <dir>/NIVOR.OUT."},
        {"a summary only", "#!/bin/sh\necho rows > NIVOR.OUT\necho 'model run: NORMAL TERMINATION'\n",
         " wrote no <dir>/OVERVIEW.OUT."},
    };
    TempDir project;
    const std::string dir = MakeScenarioWithAnalysis(project, "Kept", 20, 1);
    const std::map<std::string, std::string> complete = RunWhole(dir);
    ASSERT_EQ(complete.count("NIVOR.OUT"), 1u);
    ASSERT_EQ(complete.count("the analysis file"), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir bin;
        const std::string engine = bin.write("DIRIRirudazu", c.script);
        ASSERT_TRUE(MakeExecutable(engine).ok);
        Harness h;
        h.executableDir = bin.path();
        h.Start({dir});
        ASSERT_TRUE(h.Wait());
        std::string problem = c.problem;
        if (const std::size_t at = problem.find("<dir>"); at != std::string::npos)
            problem.replace(at, 5, dir);
        const std::string told = OneFailureTold(h);
        // The failed pass's log is kept in the scenario under a name of its own.
        const std::string log = KeptLogNamed(told);
        EXPECT_EQ(log.rfind(JoinPath(dir, "NIVOR2-failed"), 0), 0u) << told;
        EXPECT_TRUE(PathExists(log)) << log;
        EXPECT_EQ(told, "The run failed; its results are not current.\n\nScenario \"Kept\": \"" + engine + "\"" +
                            problem + "\nSee the log " + log + " for why, then run the scenario again.");
        EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp"))[4], "0   1");
        EXPECT_EQ(Results(dir), complete);
        EXPECT_TRUE(RunDirOf(dir).empty());
    }

    // A first pass of two that is not complete ends the passes: no second
    // pass starts from its saved state, and its log is the one named.
    const std::string two = MakeScenarioWithAnalysis(project, "Two", 20, 2);
    const std::map<std::string, std::string> completeTwo = RunWhole(two);
    TempDir bin;
    ASSERT_TRUE(MakeExecutable(bin.write("DIRIRirudazu", "#!/bin/sh\necho 'first pass'\n")).ok);
    Harness h;
    h.executableDir = bin.path();
    h.Start({two});
    ASSERT_TRUE(h.Wait());
    EXPECT_TRUE(h.passTitles.empty());
    EXPECT_EQ(Read(KeptLogNamed(OneFailureTold(h))), "first pass\n");
    EXPECT_EQ(Results(two), completeTwo);
}

// The workbench is killed while a run goes: the scenario's next open puts
// the last complete run's outputs and analysis file back.
TEST(EngineRun, ARunKilledMidwayHasTheLastCompleteOutputsBackAtTheNextOpen)
{
    TempDir project;
    const std::string dir = MakeScenarioWithAnalysis(project, "Killed", 40, 1);
    const std::map<std::string, std::string> complete = RunWhole(dir);
    ASSERT_EQ(complete.count("the analysis file"), 1u);
    ASSERT_TRUE(RemoveIfPresent(JoinPath(dir, "ZUVIZAV.OUT")).ok); // the complete run's progress
    const pid_t child = RunInAChild({dir});
    ASSERT_GE(child, 0);
    const auto until = Clock::now() + std::chrono::seconds(60);
    const auto progress = [&] { return RunDirOf(dir).empty() ? 0 : ReadRunProgress(RunDirOf(dir)).day; };
    while (Clock::now() < until && progress() < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(progress(), 3) << "the run had not started";
    const std::string runDir = RunDirOf(dir);
    EXPECT_EQ(Results(dir), complete); // the run writes in its own folder
    KillWithItsEngine(child);
    EXPECT_EQ(Results(dir), complete);

    WaitForTheKilledRun(dir);
    std::vector<std::string> notes;
    ASSERT_TRUE(FinishLeftRunFolders(dir, notes).ok);
    EXPECT_EQ(Results(dir), complete);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "A folder left by a run that did not finish was removed: " + runDir +
                            ". Nothing of that run reached " + dir + ", which holds what its last complete run left.");
}

// The workbench is killed while a batch runs its second scenario: the first
// stays current, the second's last complete outputs come back at its open,
// and the third, never started, is as it was.
TEST(EngineRun, ABatchKilledMidwayLeavesEachScenarioAsItsTurnLeftIt)
{
    TempDir project;
    std::vector<std::string> dirs;
    std::vector<std::map<std::string, std::string>> complete;
    for (const char* name : {"First", "Second", "Third"}) {
        dirs.push_back(MakeScenarioWithAnalysis(project, name, 40, 1));
        complete.push_back(RunWhole(dirs.back()));
        ASSERT_TRUE(RemoveIfPresent(JoinPath(dirs.back(), "ZUVIZAV.OUT")).ok); // the complete run's progress
    }
    const std::string thirdStamp = Read(JoinPath(dirs[2], "Scenario.qvp"));
    const pid_t child = RunInAChild(dirs);
    ASSERT_GE(child, 0);
    const auto until = Clock::now() + std::chrono::seconds(60);
    const auto progress = [&] { return RunDirOf(dirs[1]).empty() ? 0 : ReadRunProgress(RunDirOf(dirs[1])).day; };
    while (Clock::now() < until && progress() < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(progress(), 3) << "the second scenario had not started";
    KillWithItsEngine(child);

    EXPECT_EQ(Lines(JoinPath(dirs[0], "Scenario.qvp"))[4], "1   0");
    EXPECT_EQ(Results(dirs[0]), complete[0]);
    EXPECT_TRUE(RunDirOf(dirs[0]).empty());
    EXPECT_EQ(Lines(JoinPath(dirs[1], "Scenario.qvp"))[4], "0   1");
    EXPECT_EQ(Results(dirs[1]), complete[1]);
    WaitForTheKilledRun(dirs[1]);
    std::vector<std::string> notes;
    ASSERT_TRUE(FinishLeftRunFolders(dirs[1], notes).ok);
    EXPECT_EQ(Results(dirs[1]), complete[1]);
    EXPECT_TRUE(RunDirOf(dirs[1]).empty());
    EXPECT_EQ(Read(JoinPath(dirs[2], "Scenario.qvp")), thirdStamp);
    EXPECT_EQ(Results(dirs[2]), complete[2]);
    EXPECT_TRUE(RunDirOf(dirs[2]).empty());
}

TEST(EngineRun, RunsAQueueInOrder)
{
    TempDir project;
    const std::vector<std::string> dirs = {MakeScenario(project, "A", 8, 1),
                                           MakeScenario(project, "B", 12, 2),
                                           MakeScenario(project, "C", 10, 0)};
    Harness h;
    h.Start(dirs);
    ASSERT_TRUE(h.Wait());
    EXPECT_EQ(h.notes.texts(), std::vector<std::string>{});
    EXPECT_EQ(h.titles, (std::vector<std::string>{"Scenario: A", "Scenario: B  [Iteration: 1 of 2]",
                                                  "Scenario: C"}));
    EXPECT_EQ(h.totals, (std::vector<int>{8, 12, 10}));
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}}));
    EXPECT_EQ(h.run->ScenarioDir(), dirs[2]);
    EXPECT_EQ(h.run->ScenarioName(), "C");
    for (const std::string& d : dirs) {
        EXPECT_EQ(Lines(JoinPath(d, "Scenario.qvp"))[4], "1   0") << d;
        EXPECT_EQ(CheckPlotFile(Read(JoinPath(d, "plprod.plt"))), "") << d;
    }
    EXPECT_TRUE(PathExists(JoinPath(dirs[1], "Nutri-2.plt")));
    // One pass (numberOfPasses 1): no numbered copies, the log stays.
    EXPECT_TRUE(PathExists(JoinPath(dirs[0], "NIVOR2.LOG")));
    EXPECT_FALSE(PathExists(JoinPath(dirs[0], "NIVOR2-1.log")));
}

TEST(EngineRun, AnEmptyQueueEndsAtOnce)
{
    Harness h;
    h.Start({});
    EXPECT_TRUE(h.finished);
    EXPECT_FALSE(h.run->Running());
}

TEST(EngineRun, AnEngineThatCannotStartOrRefusesGivesNoCurrentResults)
{
    TempDir project, noPrograms;
    const std::string missing = MakeScenario(project, "NoEngine", 5, 0);
    {
        Harness h;
        h.executableDir = noPrograms.path();
        h.Start({missing});
        ASSERT_TRUE(h.Wait());
        ASSERT_EQ(h.notes.texts().size(), 1u);
        // Which program, and why.
        EXPECT_EQ(h.notes.texts()[0].rfind("Could not start NIVOR2 Science!\n", 0), 0u) << h.notes.texts()[0];
        EXPECT_NE(h.notes.texts()[0].find(noPrograms.path()), std::string::npos) << h.notes.texts()[0];
        EXPECT_EQ(Lines(JoinPath(missing, "Scenario.qvp"))[4], "0   1");
    }
    const std::string refused = MakeScenario(project, "Refused", 5, 0);
    EXPECT_TRUE(DeleteOneFile(JoinPath(refused, "met/field.sno")).ok);
    Harness h;
    h.Start({refused});
    ASSERT_TRUE(h.Wait());
    ASSERT_EQ(h.notes.messages.size(), 1u);
    EXPECT_NE(Read(KeptLogNamed(h.notes.messages[0].text)).find("snowpack file"), std::string::npos);
    EXPECT_FALSE(PathExists(JoinPath(refused, "NIVOR2.LOG")));
    EXPECT_EQ(Lines(JoinPath(refused, "Scenario.qvp"))[4], "0   1");
    // The message names the program that ran, where its log is and what to do.
    ASSERT_EQ(h.notes.messages.size(), 1u);
    const std::string& text = h.notes.messages[0].text;
    EXPECT_NE(text.find("\"" + std::string(NIVOR_BIN_DIR) + "/DIRIRirudazu\" ended with exit code"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("See the log " + JoinPath(refused, "NIVOR2-failed.log") + " for why, then run the scenario again."),
              std::string::npos)
        << text;
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, false}}));
}

// An engine input that was not written this time: the engine does not run
// on the previous "NIVOR.DAT" (nor on a "newout.dat" left from before), the
// scenario keeps its light, the message says what failed, and the next
// scenario of the queue runs.
TEST(EngineRun, AnInputNotWrittenStopsThatScenarioAndKeepsItsLight)
{
    struct Case {
        const char* what;
        bool realWriter;
        const char* problem;
    };
    for (const Case& c : {Case{"the writer left nothing", false, "/newout.dat: not written"},
                          Case{"the writer refused", true, "Can't Open qvdatcomments.dat"}}) {
        SCOPED_TRACE(c.what);
        TempDir project, noTemplates;
        const std::string failed = MakeScenario(project, "Failed", 5, 0);
        const std::string ran = MakeScenario(project, "Ran", 5, 0);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(failed, "newout.dat"), "= an earlier run's\n").ok);
        const std::string inputs = Read(JoinPath(failed, "NIVOR.DAT"));
        const std::string stamp = Read(JoinPath(failed, "Scenario.qvp"));
        ASSERT_FALSE(inputs.empty());
        Harness h;
        h.writerFails = {"Failed"};
        if (c.realWriter)
            h.startupDir = noTemplates.path();
        h.useRealWriter = c.realWriter;
        h.Start(c.realWriter ? std::vector<std::string>{failed} : std::vector<std::string>{failed, ran});
        ASSERT_TRUE(h.Wait());
        ASSERT_EQ(h.notes.messages.size(), 1u);
        const std::string& text = h.notes.messages[0].text;
        EXPECT_EQ(text.rfind("Scenario \"Failed\" was not run: its engine input could not be written.\n", 0), 0u)
            << text;
        EXPECT_NE(text.find(c.problem), std::string::npos) << text;
        EXPECT_NE(text.find("run the scenario again"), std::string::npos) << text;
        EXPECT_EQ(Read(JoinPath(failed, "NIVOR.DAT")), inputs);
        EXPECT_EQ(Read(JoinPath(failed, "Scenario.qvp")), stamp);
        EXPECT_FALSE(PathExists(JoinPath(failed, "NIVOR2.LOG")));
        if (!c.realWriter) {
            EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{2, true}}));
            EXPECT_EQ(Lines(JoinPath(ran, "Scenario.qvp"))[4], "1   0");
        } else {
            EXPECT_TRUE(h.done.empty());
        }
    }
}

// What stands in the scenario under an output's name (here a folder of the
// user's named as the progress file) never passes for the run's: the run
// works in its own folder, completes, and its file goes beside the user's,
// told; the scenario is then not one run's whole set, so its light is not
// green; the queue goes on.
TEST(EngineRun, AnEntryInTheWayOfAnOutputStaysAndTheRunsGoesBeside)
{
    TempDir project;
    const std::string stuck = MakeScenario(project, "Stuck", 5, 0);
    const std::string ran = MakeScenario(project, "Ran", 5, 0);
    ASSERT_TRUE(MakeDirectory(JoinPath(stuck, "ZUVIZAV.OUT")).ok);
    Harness h;
    h.Start({stuck, ran});
    ASSERT_TRUE(h.Wait());
    ASSERT_EQ(h.notes.messages.size(), 1u);
    const std::string& text = h.notes.messages[0].text;
    EXPECT_EQ(h.notes.messages[0].icon, NotifyIcon::Warning);
    EXPECT_NE(text.find(JoinPath(stuck, "ZUVIZAV.OUT.from-run") + " (beside " + JoinPath(stuck, "ZUVIZAV.OUT") +
                        ": not a file"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("not current"), std::string::npos) << text;
    EXPECT_TRUE(IsDirectory(JoinPath(stuck, "ZUVIZAV.OUT")));
    EXPECT_EQ(Lines(JoinPath(stuck, "Scenario.qvp"))[4], "0   1");
    EXPECT_EQ(Lines(JoinPath(ran, "Scenario.qvp"))[4], "1   0");
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
}

// A scenario of the queue whose output settings image cannot be read (cut
// short by a crash) is skipped with its name and the reason, left byte for
// byte as it was, and the rest of the queue runs.
TEST(EngineRun, AnUnreadableStoreSkipsThatScenarioAndTheQueueGoesOn)
{
    TempDir project;
    const std::string cut = MakeScenario(project, "Cut", 5, 0);
    const std::string ran = MakeScenario(project, "Ran", 5, 0);
    const std::string image = JoinPath(cut, "qvzzzz.003");
    std::string bytes = Read(image);
    ASSERT_EQ(bytes.size(), 260u);
    bytes.resize(130);
    ASSERT_TRUE(WriteFileAtomic(image, bytes).ok);
    const std::string stamp = Read(JoinPath(cut, "Scenario.qvp"));
    Harness h;
    h.Start({cut, ran});
    ASSERT_TRUE(h.Wait());
    EXPECT_EQ(h.notes.texts(),
              std::vector<std::string>{"Scenario \"Cut\" was not run: its output settings could not be read.\n"
                                       "Error Reading from binary file " + image + "\ncut short (130 of 260 bytes)\n"
                                       "Its results are as they were. Put the file right (or restore it from a copy) "
                                       "and run the scenario again."});
    EXPECT_EQ(Read(image), bytes);
    EXPECT_EQ(Read(JoinPath(cut, "Scenario.qvp")), stamp);
    EXPECT_EQ(h.inputWrites.size(), 1u); // only Ran's
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{2, true}}));
    EXPECT_EQ(Lines(JoinPath(ran, "Scenario.qvp"))[4], "1   0");
}

TEST(EngineRun, PathLengthWarnsOrRefusesWithoutCutting)
{
    TempDir project;
    // Names that bring the folder's path to 230 and to 260 characters.
    const size_t base = project.path().size() + 1;
    ASSERT_LT(base + 10, 200u);
    const std::string longName(230 - base, 'w');
    const std::string tooLong = std::string(200 - base, 'x') + "/" + std::string(59, 'y');
    const std::string warned = MakeScenario(project, longName, 3, 0);
    MakeDirectory(JoinPath(project.path(), tooLong.substr(0, tooLong.find('/'))));
    const std::string refused = MakeScenario(project, tooLong, 3, 0);
    ASSERT_EQ(warned.size(), 230u);
    ASSERT_EQ(refused.size(), 260u);

    Harness h;
    h.Start({refused, warned});
    ASSERT_TRUE(h.Wait());
    EXPECT_EQ(h.notes.texts(),
              (std::vector<std::string>{
                  "project path length is longer than allowable,\nMove project to shorter path "
                  "length directory...\nlength: 260",
                  "Project path length is longer than supported by science module.\nMove project "
                  "to shorter path length directory."}));
    // The refused folder was not touched; the warned one ran.
    EXPECT_EQ(h.inputWrites.size(), 1u);
    EXPECT_FALSE(PathExists(JoinPath(refused, "CNTRL.DAT")));
    EXPECT_FALSE(PathExists(JoinPath(refused, "NIVOR2.LOG")));
    EXPECT_EQ(Lines(JoinPath(refused, "Scenario.qvp"))[4], "2   0");
    EXPECT_EQ(Lines(JoinPath(warned, "Scenario.qvp"))[4], "1   0");
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{2, true}}));

    // A scenario's path the engine would take, whose run's folder beside it
    // is longer than the engine takes: not run, and its folder untouched.
    const std::string nearly = std::string(200 - base, 'x') + "/" + std::string(52, 'z');
    const std::string near = MakeScenario(project, nearly, 3, 0);
    ASSERT_EQ(near.size(), 253u);
    const std::string stamp = Read(JoinPath(near, "Scenario.qvp"));
    Harness n;
    n.Start({near});
    ASSERT_TRUE(n.Wait());
    ASSERT_EQ(n.notes.texts().size(), 2u);
    EXPECT_NE(n.notes.texts()[1].find("has a path of 266 characters, and the science module takes at most 259"),
              std::string::npos)
        << n.notes.texts()[1];
    EXPECT_EQ(Read(JoinPath(near, "Scenario.qvp")), stamp);
    EXPECT_TRUE(RunDirOf(near).empty());
}

namespace {

// The user's own files, of names like the run's, in a scenario.
const std::pair<const char*, const char*> kUsersFiles[] = {
    {"Nutri-summary.plt", "the user's own summary plot\n"},
    {"NIVOR2-old.log", "the user's own old log\n"},
    {"newint.out.mine", "the user's own state\n"},
    {"expdata.dat", "the user's measurements\n"},
};

void AddUsersFiles(const std::string& dir)
{
    for (const auto& [name, bytes] : kUsersFiles)
        ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, name), bytes).ok);
}

std::string UsersFilesChanged(const std::string& dir)
{
    std::string changed;
    for (const auto& [name, bytes] : kUsersFiles)
        if (Read(JoinPath(dir, name)) != bytes)
            changed += std::string(name) + " ";
    return changed;
}

} // namespace

// A user's files of any name survive a complete run byte for byte, and so
// do the edits the user saves while the run goes: an input changed and an
// output written meanwhile are kept, the run's version of the output goes
// beside it, one box names both and why, and the light is not green. A
// cancelled run changes nothing at all in the scenario.
TEST(EngineRun, TheUsersFilesAndEditsSurviveEveryRun)
{
    TempDir project;
    const std::string dir = MakeScenarioWithAnalysis(project, "Users", 10, 2);
    AddUsersFiles(dir);
    Harness h;
    h.afterScrivo = [&](const std::string&, int call) {
        if (call == 1) { // while the run goes
            ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "expdata.dat"), "measurements, corrected\n").ok);
            ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "MZCER.cul"), "a cultivar the user adds\n").ok);
            ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "NIVOR.OUT"), "the user's summary\n").ok);
        }
    };
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, false}}));
    ASSERT_EQ(h.notes.messages.size(), 1u);
    const std::string& told = h.notes.messages[0].text;
    EXPECT_EQ(h.notes.messages[0].icon, NotifyIcon::Warning);
    EXPECT_NE(told.find(JoinPath(dir, "NIVOR.OUT.from-run") + " (beside " + JoinPath(dir, "NIVOR.OUT") +
                        ": changed while the run went)"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find(JoinPath(dir, "expdata.dat") + " (changed while the run went)"), std::string::npos) << told;
    EXPECT_NE(told.find("not current"), std::string::npos) << told;
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp"))[4], "0   1");
    EXPECT_EQ(Read(JoinPath(dir, "NIVOR.OUT")), "the user's summary\n");
    EXPECT_NE(Read(JoinPath(dir, "NIVOR.OUT.from-run")), "");
    EXPECT_EQ(Read(JoinPath(dir, "expdata.dat")), "measurements, corrected\n");
    EXPECT_EQ(Read(JoinPath(dir, "MZCER.cul")), "a cultivar the user adds\n");
    EXPECT_EQ(UsersFilesChanged(dir), "expdata.dat ");
    EXPECT_TRUE(PathExists(JoinPath(dir, "Nutri-2.plt")));
    ASSERT_TRUE(DeleteOneFile(JoinPath(dir, "NIVOR.OUT")).ok);

    // The engine reads every cultivar file: the next run goes without it.
    ASSERT_TRUE(DeleteOneFile(JoinPath(dir, "MZCER.cul")).ok);
    AddUsersFiles(dir);
    const std::map<std::string, std::string> complete = Results(dir);
    CancelInPassTwo(dir);
    EXPECT_EQ(UsersFilesChanged(dir), "");
    EXPECT_EQ(Results(dir), complete);
    EXPECT_TRUE(RunDirOf(dir).empty());
}

// A stale second spelling of an output ("nivor.out" beside "NIVOR.OUT")
// never lets an engine that wrote nothing pass: the run's folder holds only
// what this run wrote.
TEST(EngineRun, AStaleSpellingOfAnOutputNeverPassesForTheRunsOwn)
{
    TempDir project;
    const std::string dir = MakeScenarioWithAnalysis(project, "Stale", 10, 1);
    (void)RunWhole(dir);
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "nivor.out"), "a stale summary\n").ok);
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "overview.out"), "a stale overview\n").ok);
    const std::map<std::string, std::string> before = Results(dir);
    TempDir bin;
    ASSERT_TRUE(MakeExecutable(bin.write("DIRIRirudazu", "#!/bin/sh\necho '  NORMAL TERMINATION'\n")).ok);
    Harness h;
    h.executableDir = bin.path();
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    EXPECT_NE(OneFailureTold(h).find(" wrote no " + JoinPath(dir, "NIVOR.OUT")), std::string::npos);
    EXPECT_EQ(Results(dir), before);
}

// A program of the run that escaped its guard (a new session, its
// environment cleared) and writes on after the run was told ended changes
// nothing in the scenario.
TEST(EngineRun, AProgramThatEscapedTheRunWritesNothingIntoTheScenario)
{
    TempDir project;
    const std::string dir = MakeScenarioWithAnalysis(project, "Escaped", 10, 1);
    const std::map<std::string, std::string> complete = RunWhole(dir);
    TempDir bin;
    ASSERT_TRUE(MakeExecutable(bin.write("DIRIRirudazu",
                                         "#!/bin/sh\n"
                                         "setsid env -i /bin/sh -c 'sleep 0.6; echo late > NIVOR.OUT; "
                                         "echo late > escaped.txt; echo late > \"$0/NIVOR.OUT\"' \"$PWD\" "
                                         "</dev/null >/dev/null 2>&1 &\n"
                                         "echo 'stopped on an error'\n"))
                    .ok);
    Harness h;
    h.executableDir = bin.path();
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, false}}));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(Results(dir), complete);
    EXPECT_FALSE(PathExists(JoinPath(dir, "escaped.txt")));
}

// The workbench killed at every step of a run's start, its passes, its
// publish and its clean-up: after the next open the scenario holds the
// last complete run's results or the new complete run's, never a mix, and
// the user's files byte for byte.
TEST(EngineRun, AKillAtAnyStepLeavesTheLastOrTheNewCompleteRun)
{
    TempDir project;
    const std::string dir = MakeScenarioWithAnalysis(project, "Cut", 8, 2);
    (void)RunWhole(dir);
    AddUsersFiles(dir);
    const std::map<std::string, std::string> last = Results(dir);
    // The new run differs: three passes.
    CMastero three = StoredControls(dir);
    three.numberOfPasses = 3;
    ASSERT_TRUE(SaveStore(three, dir).ok);
    std::vector<std::map<std::string, std::string>> seen;
    int k = 1;
    for (;; ++k) {
        const pid_t child = ::fork();
        if (child == 0) {
            SetCrashAtStepForTests(k);
            Harness h;
            h.Start({dir});
            const bool complete = h.Wait(60000) && h.done == std::vector<std::pair<int, bool>>{{1, true}};
            for (const std::string& text : h.notes.texts())
                std::fprintf(stderr, "step %d: %s\n", k, text.c_str());
            ::_exit(complete ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << "step " << k << " code " << code;
        WaitForTheKilledRun(dir);
        std::vector<std::string> notes;
        ASSERT_TRUE(FinishLeftRunFolders(dir, notes).ok) << "step " << k;
        EXPECT_TRUE(RunDirOf(dir).empty()) << "step " << k;
        EXPECT_EQ(UsersFilesChanged(dir), "") << "step " << k;
        seen.push_back(Results(dir));
        if (code == 0)
            break;
    }
    const std::map<std::string, std::string> next = seen.back();
    ASSERT_TRUE(next.count("Nutri-3.plt"));
    int lastCount = 0, nextCount = 0;
    for (std::size_t n = 0; n < seen.size(); ++n) {
        EXPECT_TRUE(seen[n] == last || seen[n] == next) << "cut at step " << n + 1;
        (seen[n] == last ? lastCount : nextCount) += 1;
    }
    EXPECT_GT(lastCount, 10);
    EXPECT_GT(nextCount, 1);
    std::fprintf(stderr, "scenario run cut at %d steps: %d left the last complete run, %d the new one (on %s)\n",
                 k - 1, lastCount, nextCount - 1, FileSystemKindOf(dir).c_str());
}

// A plot file of the first of three passes cannot be written (on a full
// disk; here a folder in its place in the run's folder): the run ends there
// as failed, in one box that names the scenario's file, no pass follows,
// and nothing of the run reaches the scenario.
TEST(EngineRun, TheFirstFailedWriteEndsTheRunInOneBoxAndPublishesNothing)
{
    TempDir project;
    const std::string dir = MakeScenario(project, "Full", 10, 3);
    Harness h;
    h.afterScrivo = [&](const std::string& runDir, int call) {
        if (call == 1) {
            ASSERT_TRUE(MakeDirectory(JoinPath(runDir, "plant1.plt/inside")).ok);
        }
    };
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    EXPECT_TRUE(h.passTitles.empty()) << "a pass followed";
    const std::string text = OneFailureTold(h);
    EXPECT_NE(text.find("Scenario \"Full\": a file of pass 1 could not be written, so the run ended there.\n" +
                        JoinPath(dir, "plant1.plt")),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(".~Full.run."), std::string::npos) << text;
    for (const char* name : {"avg6in.plt", "plant0.plt", "NIVOR.OUT", "NIVOR2-1.log", "field.ana"})
        EXPECT_FALSE(PathExists(JoinPath(dir, name))) << name;
    EXPECT_EQ(Lines(JoinPath(dir, "Scenario.qvp"))[4], "0   1");
    EXPECT_TRUE(RunFoldersLeftBeside(dir).empty());
}

// The run-file list is read as the engine reads it: a scenario's file named
// by a way through "." is the run's copy, and an analysis file outside the
// project's analysis folder would be written there directly, so the run
// does not start, says why, and changes nothing.
TEST(EngineRun, ARunFileListIsPointedIntoTheRunOrRefused)
{
    TempDir project, elsewhere;
    const std::string dir = MakeScenario(project, "Lines", 5, 0);
    std::vector<std::string> lines = Lines(JoinPath(dir, "ipnames.dat"));
    lines[1] = JoinPath(dir, "./nivor.dat");
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "ipnames.dat"), JoinLines(lines, LineEnd::CRLF)).ok);
    {
        Harness h;
        h.Start({dir});
        ASSERT_TRUE(h.Wait());
        EXPECT_EQ(h.notes.texts(), std::vector<std::string>{});
        EXPECT_EQ(h.done, (std::vector<std::pair<int, bool>>{{1, true}}));
        // The engine read the run's copy, which the run wrote for itself.
        EXPECT_NE(Read(JoinPath(dir, "OVERVIEW.OUT")).find("input 2  " + JoinPath(project.path(), ".~Lines.run.")),
                  std::string::npos);
    }
    lines[7] = "\t" + elsewhere.file("Lines.ana");
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dir, "ipnames.dat"), JoinLines(lines, LineEnd::CRLF)).ok);
    const std::string stamp = Read(JoinPath(dir, "Scenario.qvp"));
    Harness h;
    h.Start({dir});
    ASSERT_TRUE(h.Wait());
    ASSERT_EQ(h.notes.messages.size(), 1u);
    const std::string text = h.notes.messages[0].text;
    EXPECT_EQ(text.rfind("Scenario \"Lines\" was not run: its run-file list names a place the run may not write.\n" +
                             JoinPath(dir, "ipnames.dat") + ": ipnames.dat:8: the daily analysis file " +
                             elsewhere.file("Lines.ana"),
                         0),
              0u)
        << text;
    EXPECT_FALSE(PathExists(elsewhere.file("Lines.ana")));
    EXPECT_EQ(Read(JoinPath(dir, "Scenario.qvp")), stamp);
    EXPECT_TRUE(RunFoldersLeftBeside(dir).empty());
}
