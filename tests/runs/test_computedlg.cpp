// The run dialog over the stand-in engine: progress, status, Cancel, and
// the dialog's end.

#include "runs/computedlg.h"
#include "shared/runstate.h"

#include "platform/controls_ranges.h"
#include "pumpuntil.h"
#include "scripted_prompter.h"
#include "shared/cancelevent.h"
#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "tempdir.h"
#include "tests/standins/scenariofixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

using namespace nivor;

namespace {

std::string MakeRunnableScenario(const TempDir& project, const std::string& name, int days,
                                 int weatherDays = -1)
{
    const std::string dir = JoinPath(project.path(), name);
    MakeDirectory(dir);
    FixtureOptions o;
    o.days = days;
    o.weatherDays = weatherDays;
    WriteScenarioInputs(dir, o);
    CMastero rec{};
    rec.breakthroughNode = 1;
    EXPECT_TRUE(SaveStore(rec, dir).ok);
    WriteFileAtomic(JoinPath(dir, "Scenario.qvp"), name + "\r\nfield\r\n0\r\n0\r\n2   0\r\n");
    return dir;
}

std::string Bytes(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes).ok) << path;
    return bytes;
}

std::string StatusLine(const std::string& dir)
{
    std::vector<std::string> lines;
    ReadTextLines(JoinPath(dir, "Scenario.qvp"), lines);
    return lines.size() == 5 ? lines[4] : "";
}

struct DialogRun {
    nivor::RunState run;
    std::string scenarioDir, scenarioName;
    bool finished = false;
    QPointer<CComputeDlg> dlg;

    void Open(std::vector<std::string> dirs)
    {
        ComputeDlgContext ctx;
        ctx.settings.dirs = std::move(dirs);
        ctx.settings.startupDir = std::string(NIVOR_SOURCE_DIR) + "/data";
        ctx.settings.executableDir = NIVOR_BIN_DIR;
        ctx.settings.databaseDir = std::string(NIVOR_SOURCE_DIR) + "/data";
        // The writer stand-in hands over the fixture's engine inputs, as the
        // writer leaves its files for the run to put in place.
        ctx.calls.writeEngineInput = [](const std::string& dir, const std::string&, const std::string&) {
            for (const auto& [from, to] : {std::pair{"NIVOR.DAT", "newout.dat"}, std::pair{"QVINIT.DAT", "newint.dat"}})
                ASSERT_TRUE(nivor::CopyOneFile(nivor::JoinPath(dir, from), nivor::JoinPath(dir, to), true).ok);
        };
        ctx.run = &run;
        ctx.scenarioChanged = [this](const std::string& d, const std::string& n) {
            scenarioDir = d;
            scenarioName = n;
        };
        ctx.finished = [this] { finished = true; };
        dlg = new CComputeDlg(std::move(ctx));
        ASSERT_TRUE(dlg->InitForTest());
    }
    // Runs the event loop until the dialog is gone; tick() while it lives.
    bool WaitGone(int timeoutMs, const std::function<void()>& tick = {})
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (dlg) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QCoreApplication::processEvents();
            if (dlg && tick)
                tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
};

class SlowEngine {
public:
    explicit SlowEngine(int ms) { setenv("NIVOR_STANDIN_DAY_MS", std::to_string(ms).c_str(), 1); }
    ~SlowEngine() { unsetenv("NIVOR_STANDIN_DAY_MS"); }
};

} // namespace

TEST(ComputeDlg, ShowsProgressAndGoesWhenTheRunEnds)
{
    TempDir project;
    const std::string dir = MakeRunnableScenario(project, "Field 7", 20);
    SlowEngine slow(30);
    DialogRun r;
    r.Open({dir});
    EXPECT_TRUE(r.run.Going());
    // Stale while it runs: a run cut now leaves no current stamp behind.
    EXPECT_EQ(StatusLine(dir), "0   1");
    EXPECT_EQ(r.dlg->GetWindowText(), "Scenario: Field 7");
    EXPECT_EQ(r.scenarioDir, dir);
    EXPECT_EQ(r.scenarioName, "Field 7");
    int lower = 0, upper = 0;
    r.dlg->GetDlgItemAs<CProgressCtrl>(CComputeDlg::IDC_PROGRESS)->GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 20);

    int maxPos = 0;
    std::string status, day;
    ASSERT_TRUE(r.WaitGone(30000, [&] {
        if (!r.dlg->IsCreated())
            return;
        r.dlg->OnTimer();
        auto* bar = r.dlg->GetDlgItemAs<CProgressCtrl>(CComputeDlg::IDC_PROGRESS);
        if (bar && bar->GetPos() >= maxPos) {
            maxPos = bar->GetPos();
            status = r.dlg->GetDlgItemText(CComputeDlg::IDC_STATUS);
            day = r.dlg->GetDlgItemText(CComputeDlg::IDC_DAY);
        }
    }));
    EXPECT_EQ(maxPos, 20);
    EXPECT_EQ(day, "Day: 20 of 20\nDate: 1/20/1990");
    EXPECT_EQ(status, "Normal Operation");
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.run.Going());
    EXPECT_EQ(StatusLine(dir), "1   0");
    EXPECT_TRUE(PathExists(JoinPath(dir, "nutri.plt")));
}

TEST(ComputeDlg, CancelEndsTheRunWithinASecond)
{
    TempDir project;
    const std::string dir = MakeRunnableScenario(project, "Long", 400);
    SlowEngine slow(50);
    DialogRun r;
    r.Open({dir});
    const auto start = std::chrono::steady_clock::now();
    while (r.dlg->Run()->Progress().day < 3 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ScriptedPrompter script;
    script.expectMessage(IDYES, "Stop the simulation run?");
    const auto cancelled = std::chrono::steady_clock::now();
    r.dlg->GetDlgItemAs<CButton>(IDCANCEL)->Click();
    ASSERT_TRUE(r.WaitGone(5000));
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1));
    EXPECT_FALSE(r.run.Going());
    EXPECT_EQ(StatusLine(dir), "0   1");
}

// A run window taken down with the window it belongs to: the run ends as
// Cancel ends it instead of leaving the scenario stamped current over cut
// outputs, its restart settings changed, and the workbench thinking a run goes on.
TEST(ComputeDlg, DestroyedMidRunEndsTheRunAsCancelDoes)
{
    TempDir project;
    const std::string dir = MakeRunnableScenario(project, "Cut", 400);
    CMastero rec{};
    ASSERT_TRUE(LoadStore(rec, dir).ok);
    rec.numberOfPasses = 2;
    ASSERT_TRUE(SaveStore(rec, dir).ok);
    WriteFileAtomic(JoinPath(dir, "Scenario.qvp"), "Cut\r\nfield\r\n0\r\n0\r\n1   0\r\n");
    const std::string stored = Bytes(JoinPath(dir, "qvzzzz.003"));
    SlowEngine slow(50);
    DialogRun r;
    r.Open({dir});
    const auto start = std::chrono::steady_clock::now();
    while (r.dlg->Run()->Progress().day < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The pass's restart settings are the control file's, never the scenario's record's.
    ASSERT_EQ(Bytes(JoinPath(dir, "qvzzzz.003")), stored);

    delete r.dlg.data();
    QCoreApplication::processEvents();
    EXPECT_FALSE(r.run.Going());
    EXPECT_FALSE(r.finished) << "the windows it would refresh may be going";
    EXPECT_EQ(StatusLine(dir), "0   1");
    EXPECT_EQ(Bytes(JoinPath(dir, "qvzzzz.003")), stored);
}

TEST(ComputeDlg, ProgressRangeTakesTheFullDayCount)
{
    TempDir project;
    // 73050 days; the weather covers only ten, so the engine refuses at once.
    const std::string dir = MakeRunnableScenario(project, "Centuries", 73050, 10);
    ScriptedPrompter script;
    DialogRun r;
    // Told once the run's box has gone, not over its last progress.
    bool overTheRunsBox = true;
    script.expectMessageWhileOpen(IDOK, "The run failed", [&] { overTheRunsBox = r.dlg && r.dlg->IsCreated(); });
    r.Open({dir});
    int lower = 0, upper = 0;
    r.dlg->GetDlgItemAs<CProgressCtrl>(CComputeDlg::IDC_PROGRESS)->GetRange(lower, upper);
    EXPECT_EQ(upper, 73050);
    ASSERT_TRUE(r.WaitGone(10000));
    EXPECT_EQ(StatusLine(dir), "0   1");
    // Not stamped as executed: the run time stays the earlier one (none).
    std::vector<std::string> lines;
    ReadTextLines(JoinPath(dir, "Scenario.qvp"), lines);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "0");
    // The user hears of it, with the log that says why.
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_NE(script.messages()[0].text.find(dir + "/NIVOR2-failed.log"), std::string::npos) << script.messages()[0].text;
    EXPECT_FALSE(overTheRunsBox);
    EXPECT_TRUE(r.finished);
}

TEST(ComputeDlg, ARefusedPathShowsItsBoxAndEndsTheDialog)
{
    TempDir project;
    const std::string dir = project.path() + "/" + std::string(270 - project.path().size(), 'p');
    ScriptedPrompter script;
    script.expectMessage(IDOK, "project path length is longer than allowable");
    DialogRun r;
    r.Open({dir});
    ASSERT_TRUE(r.WaitGone(5000));
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.run.Going());
}

// A click on Cancel, Escape, Return (on the focused Cancel button too) and
// the window's close button ask first: No lets the run go on, and Enter
// answers No; Yes stops it.
TEST(ComputeDlg, EscapeReturnAndClosingAskBeforeTheRunStops)
{
    TempDir project;
    const std::string dir = MakeRunnableScenario(project, "Long", 400);
    SlowEngine slow(50);
    DialogRun r;
    r.Open({dir});
    const auto escape = [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(r.dlg.data(), &key);
    };
    ScriptedPrompter script;
    script.expectMessage(IDNO, "Stop the simulation run?");
    escape();
    script.expectEnter("Stop the simulation run?");
    r.dlg->close();
    script.expectEscape("Stop the simulation run?");
    r.dlg->GetDlgItemAs<CButton>(IDCANCEL)->Click();
    QWidget* cancel = r.dlg->GetDlgItem(IDCANCEL)->widget();
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
        script.expectMessage(IDNO, "Stop the simulation run?");
        cancel->setFocus();
        QKeyEvent key(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(cancel, &key);
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(r.dlg);
    EXPECT_TRUE(r.dlg->Run()->Running());
    EXPECT_TRUE(r.run.Going());
    ASSERT_EQ(script.messages().size(), 5u);
    EXPECT_EQ(script.messages()[0].style, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));

    script.expectMessage(IDYES, "Stop the simulation run?");
    escape();
    ASSERT_TRUE(r.WaitGone(5000));
    EXPECT_FALSE(r.run.Going());
    EXPECT_EQ(StatusLine(dir), "0   1");
}

// The run ends while the user's "Stop the simulation run?" is still open
// (nothing answered): the run is over, so the question is answered No for
// the user, and the dialog goes after it returns, not under its loop.
TEST(ComputeDlg, ARunEndingUnderTheStopQuestionClosesTheQuestionFirst)
{
    TempDir project;
    const std::string dir = MakeRunnableScenario(project, "Field 7", 20);
    SlowEngine slow(20);
    DialogRun r;
    r.Open({dir});
    bool stayedWhileAsked = false;
    ScriptedPrompter script;
    script.expectMessageWhileOpen(IDYES, "Stop the simulation run?", [&] {
        EXPECT_TRUE(PumpUntil([&] { return r.finished; }, 30000));
        // The dialog's end is queued by now; it waits for the question.
        PumpUntil([] { return false; }, 300);
        stayedWhileAsked = r.dlg && r.dlg->IsCreated();
    });
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(r.dlg.data(), &key);
    EXPECT_TRUE(stayedWhileAsked);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.messages()[0].closedByWindow);
    ASSERT_TRUE(r.WaitGone(5000));
    EXPECT_FALSE(r.run.Going());
    // Not cancelled: the run completed and its results are current.
    EXPECT_EQ(StatusLine(dir), "1   0");
}
