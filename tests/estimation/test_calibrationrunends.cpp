// The calibration kinds as their pages start them, each in a folder of its
// own beside the scenario: Generate Sets and Run Sets killed at any step,
// and a program of the calibration, the Jacobian step or the sets' runs
// that escaped its guard and writes on once the run has ended. The suite's
// own stand-ins run, but for PEST, which answers at once with what a
// complete run of it leaves (its model runs would need a whole scenario).

#include "estimation/calibrationrunfolder.h"
#include "estimation/nonlinearcompute.h"
#include "estimation/nonlinearpage.h"
#include "estimation/pestrunmain.h"
#include "estimation/pestrunner.h"
#include "estimation/uncertaintypage.h"
#include "estimation/uncertaintyruns.h"
#include "estimationfixtures.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/runfolder.h"
#include "shared/scenariorecords.h"
#include "cutatstep.h"
#include "filesystemkind.h"
#include "filetree.h"
#include "setresults.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The user's files, of names like the runs' own, in the scenario and its
// calibration folder.
const std::pair<const char*, const char*> kUsersFiles[] = {
    {"pest/case.notes", "notes on the sets\n"},
    {"pest/case-study.par", "single point\nx 0.5 1 0\n"},
    {"pest/best.par", "single point\nx 0.25 1 0\n"},
    {"pest/main.old", "an old control file\n"},
    {"measured.csv", "1,2\n"},
};

// Where a tree and another differ, by name, for a failure's message.
std::string Differences(const Tree& a, const Tree& b)
{
    std::string d;
    for (const auto& [name, bytes] : a)
        if (!b.count(name))
            d += "  only before: " + name + "\n";
        else if (b.at(name) != bytes)
            d += "  differs: " + name + "\n";
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            d += "  only after: " + name + "\n";
    return d;
}

// A calibrated scenario "Field" of a project: its calibration files written
// from the records, its run-file list, its light green, and the standard
// deviations RANDPAR samples from (with a seed of its own, so that each
// fresh scenario samples the same sets).
class CalibrationRunEnds : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { CPestRunner::SetLauncher({}); }

    void Fresh()
    {
        fs::remove_all(m_project);
        m_setIn.clear();
        m_records = std::make_unique<EstimationRecords>();
        CPestFileWriter writer(m_records->pest, m_records->site);
        SetUpScenarioIn(m_scenario, *m_records, writer);
        writer.m_strExecutableDir = NIVOR_BIN_DIR;
        ASSERT_TRUE(WriteAll(writer).ok);
        std::string ipnames;
        for (const char* name : {"cntrl.dat", "NIVOR.DAT", "weather.met", "weather.brk", "qvinit.dat", "plgen.dat",
                                 "weather.sno", "Field.ana"})
            ipnames += nivor::JoinPath(m_scenario, name) + "\n";
        write("ipnames.dat", ipnames + "1  1  2021  31  12  2021\n");
        write("Scenario.qvp", "Field\nx\n0\n0\n1   0\n");
        std::string measured;
        ASSERT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize/expdata.dat",
                                         measured)
                        .ok);
        write("expdata.dat", measured);
        ASSERT_TRUE(WriteStdDevUncertaintyFile(m_scenario).ok);
        CPestSettings& s = m_records->pest;
        s.UseBeoPest = 0;
        s.BalanceWeights = 0;
        s.NumParameterSets = 3;
        s.SamplingMethod = 0;
        s.RefineSets = 0;
        s.UseCustomSeed = 1;
        s.RandomSeed = 17;
        s.PHISTOPTHRESH = 1e30; // every set is chosen to run again
        m_runner.SetExecutableDir(NIVOR_BIN_DIR);
        m_runner.SetScenario(m_scenario, "Field");
        m_runner.SetProject(m_project, "");
        m_runner.SetProcessorCount(1);
        m_runner.SetCpuShare(1);
        CPestRunner::SetLauncher(
            [this](const nivor::ProcessSpec& spec, const nivor::ToolStart& start) { return Launch(spec, start); });
    }
    void write(const std::string& rel, const std::string& bytes) const
    {
        (void)nivor::MakeDirectory(nivor::PathFolder(nivor::JoinPath(m_scenario, rel)));
        ASSERT_TRUE(nivor::WriteFileAtomic(nivor::JoinPath(m_scenario, rel), bytes).ok) << rel;
    }
    void WriteUsersFiles() const
    {
        for (const auto& [name, bytes] : kUsersFiles)
            write(name, bytes);
    }

    // The suite's programs as the runner starts them; PEST answers at once
    // (after starting a program that escapes, when asked).
    nivor::RunResult Launch(const nivor::ProcessSpec& spec, const nivor::ToolStart& start)
    {
        const std::string program = nivor::PathName(spec.program);
        if (program == "pest") {
            if (m_escape != Escapes::No)
                Escape(spec, start);
            FakePest(spec);
            nivor::RunResult r;
            r.started = true;
            r.status.exited = true;
            r.status.code = 0;
            return r;
        }
        nivor::ProcessSpec s = spec;
        s.out = s.out == nivor::StreamTarget::Inherit ? nivor::StreamTarget::Null : s.out;
        s.err = s.err == nivor::StreamTarget::Inherit ? nivor::StreamTarget::Null : s.err;
        const nivor::RunResult r = nivor::RunAndWait(s, -1, start.tick, start.stop);
        // PARREP writes set n's control file: PEST then runs set n there.
        if (program == "PARREP" && !spec.args.empty()) {
            const std::string par = nivor::PathName(spec.args[0]);
            int n = 0;
            if (std::sscanf(par.c_str(), "case%d.par", &n) == 1) {
                const std::lock_guard<std::mutex> lock(m_setsMutex);
                m_setIn[spec.workDir] = n;
            }
        }
        return r;
    }
    // What a complete PEST run leaves: a set's results, or the
    // calibration's record, values and Jacobian matrix.
    void FakePest(const nivor::ProcessSpec& spec)
    {
        const bool set = !spec.args.empty() && nivor::PathName(spec.args[0]) == "case";
        if (set) {
            int n = 0;
            {
                const std::lock_guard<std::mutex> lock(m_setsMutex);
                n = m_setIn[spec.workDir];
            }
            LeaveSetResults(spec.workDir, n);
            return;
        }
        const auto put = [&spec](const std::string& rel, const std::string& bytes) {
            (void)nivor::WriteFileAtomic(nivor::JoinPath(spec.workDir, rel), bytes);
        };
        put("pest/main.rec", "PEST RUN RECORD: CASE main\n\nINITIAL CONDITIONS\n  phi = 40.0\n\n"
                             "OPTIMISATION RESULTS\n\n    Sum of squared weighted residuals (ie phi)   =  12.5\n");
        put("pest/main.par", "single point\nbd_1 1.4 1 0\n");
        put("pest/main.jco", "the jacobian matrix\n");
    }
    // A program of the run that tries to escape: it double-forks into a
    // session of its own, clears its environment and closes every
    // descriptor (the run lock's too), waits until the test says the run
    // has ended (half a minute at most), then writes into the folder it
    // was started in, by relative name and by path, and says it is done.
    // Through the guard it is started as the run's programs are; beyond
    // the guard it is started by the workbench's process itself, as a
    // program that got away from its guard would run.
    void Escape(const nivor::ProcessSpec& spec, const nivor::ToolStart& start)
    {
        const std::string done = m_root.file("escaped." + std::to_string(++m_escapes));
        const char* script =
            "cd \"$3\" || exit 1; ( setsid env -i /bin/bash -c '"
            "exec </dev/null >/dev/null 2>&1; "
            "for fd in /proc/$$/fd/*; do n=${fd##*/}; [ \"$n\" -gt 2 ] && eval \"exec $n>&-\"; done; "
            "i=0; while [ ! -e \"$1\" ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i+1)); done; "
            "echo late > late.txt; echo late > pest/late.txt; echo late > pest/main.rec; "
            "echo late > pest/case.phi; echo late > \"$0/late-by-path.txt\"; "
            "echo late > \"$0/pest/rmse.unc\"; : > \"$2\"' \"$PWD\" \"$1\" \"$2\" & )";
        if (m_escape == Escapes::BeyondTheGuard) {
            std::vector<std::string> args = {"/bin/sh", "-c", script, "sh", m_root.file("ended"), done, spec.workDir};
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            ASSERT_EQ(::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            return;
        }
        nivor::ProcessSpec s;
        s.program = "/bin/sh";
        s.args = {"-c", script, "sh", m_root.file("ended"), done, spec.workDir};
        s.workDir = spec.workDir;
        s.runFolder = spec.runFolder;
        s.out = s.err = nivor::StreamTarget::Null;
        const nivor::RunResult r = nivor::RunAndWait(s, -1, start.tick);
        EXPECT_TRUE(r.started && r.status.exited && r.status.code == 0) << r.message;
    }

    // The pages' runs, as their buttons start them; true when the run
    // completed and its step is done.
    bool GenerateSets(int sets)
    {
        m_records->pest.NumParameterSets = sets;
        m_records->pest.StepDone[5] = 0;
        CPEST_Run_Nonlinear page(*m_records->set, m_runner, m_scenario);
        if (!page.InitForTest())
            return false;
        ModalHookScope hook(RunsToTheEnd());
        page.OnGenerateSets();
        return m_records->pest.StepDone[5] == 1;
    }
    bool RunSets()
    {
        m_records->pest.StepDone[6] = 0;
        CPEST_Run_Nonlinear page(*m_records->set, m_runner, m_scenario);
        if (!page.InitForTest())
            return false;
        ModalHookScope hook(RunsToTheEnd());
        page.OnRunSets();
        return m_records->pest.StepDone[6] == 1;
    }
    bool Calibrate()
    {
        CPEST_Run_Main page(*m_records->set, m_runner, m_scenario);
        if (!page.InitForTest())
            return false;
        page.OnRun();
        return m_records->pest.StepDone[2] == 1;
    }
    bool ComputeJacobian()
    {
        m_records->pest.StepDone[3] = 0;
        CPEST_Run_Uncertainty page(*m_records->set, m_runner, m_scenario);
        if (!page.InitForTest())
            return false;
        page.OnJacobian();
        return m_records->pest.StepDone[3] == 1;
    }
    static ModalHook RunsToTheEnd()
    {
        return [](CDialog& d) {
            auto* compute = dynamic_cast<CPEST_Run_Nonlinear_Compute*>(&d);
            ASSERT_NE(compute, nullptr);
            compute->StartRuns();
            if (!compute->IsEnded())
                compute->OnOK();
        };
    }

    TempDir m_root;
    const std::string m_project = m_root.file("Proj (1)");
    const std::string m_scenario = nivor::JoinPath(m_project, "Field");
    std::unique_ptr<EstimationRecords> m_records;
    CPestRunner m_runner;
    enum class Escapes { No, ThroughTheGuard, BeyondTheGuard } m_escape = Escapes::No;
    int m_escapes = 0;
    std::mutex m_setsMutex;
    std::map<std::string, int> m_setIn; // the set PARREP last wrote in a folder
};

// The steps a table cuts at, of a run of `total` steps whose first
// `started` steps make its folder (its start) and whose cuts from
// `firstNew` on leave the new run (its publish is due from there): every
// step of the start, every step from a few before the publish to the end
// (the publish and the clean-up), and `between` steps spread evenly over
// the sets' runs between them; every step when that is not fewer.
std::vector<int> StepsToCut(int total, int started, int firstNew, int between)
{
    const int headTo = started + 1, tailFrom = std::max(headTo + 1, firstNew - 6);
    std::vector<int> steps;
    for (int k = 1; k <= total + 1; ++k)
        if (k <= headTo || k >= tailFrom || tailFrom - headTo - 1 <= between)
            steps.push_back(k);
        else if (const int i = static_cast<int>(static_cast<long long>(k - headTo) * (between + 1) / (tailFrom - headTo));
                 i != static_cast<int>(static_cast<long long>(k - 1 - headTo) * (between + 1) / (tailFrom - headTo)))
            steps.push_back(k); // the first step of each of between + 1 equal stretches
    return steps;
}

} // namespace

// Generate Sets (the sampling, the run of every set and the tables) and Run
// Sets (the chosen sets again, their tables and improved values), each
// killed at a step of its start, its sets' runs, its publish or its
// clean-up: after the next open's finish the scenario and its calibration
// folder are byte for byte the last complete run's or the new one's, the
// user's files with them, never a mix, and no folder of the run is left.
// A cut costs a fresh scenario and a complete Generate Sets before it, so
// the table cuts at every step of the start, the publish and the clean-up
// and at steps spread evenly over the sets' runs (StepsToCut).
TEST_F(CalibrationRunEnds, GenerateOrRunSetsKilledAtAnyStepLeaveTheLastOrTheNewCompleteRun)
{
    ScriptedPrompter script; // a complete run of sets tells nothing
    enum class Kind { GenerateSets, RunSets };
    for (const Kind kind : {Kind::GenerateSets, Kind::RunSets}) {
        const char* name = kind == Kind::GenerateSets ? "Generate Sets" : "Run Sets";
        SCOPED_TRACE(name);
        // The last complete run generated three sets; the new one generates
        // four afresh, or runs the three again.
        const auto lastComplete = [this] {
            Fresh();
            ASSERT_TRUE(GenerateSets(3));
            WriteUsersFiles();
        };
        const std::function<bool()> step = [this, kind] {
            return kind == Kind::GenerateSets ? GenerateSets(4) : RunSets();
        };
        lastComplete();
        const Tree lastRun = TreeOf(m_scenario);
        // The start: the run's folder made, marked and filled.
        const int started = StepsOf([this] {
            auto* kept = new nivor::RunFolder; // as a killed workbench leaves it
            return nivor::MakeCalibrationRunFolder(*kept, m_scenario, m_project, nivor::ModelRuns::Scratch).ok;
        });
        std::vector<std::string> made;
        ASSERT_TRUE(nivor::FinishLeftRunFolders(m_scenario, made).ok);
        ASSERT_TRUE(TreeOf(m_scenario) == lastRun);
        const int total = StepsOf(step);
        ASSERT_GT(started, 5);
        ASSERT_GT(total, started);
        const Tree newRun = TreeOf(m_scenario);
        ASSERT_NE(newRun, lastRun);
        // What a cut at step k left once the next open finished it: the
        // last run (0), the new one (1), or the run completed first (2).
        std::map<int, int> left;
        const auto cutAt = [&](int k) {
            if (left.count(k))
                return left.at(k);
            SCOPED_TRACE("cut at step " + std::to_string(k));
            lastComplete();
            EXPECT_TRUE(TreeOf(m_scenario) == lastRun) << Differences(lastRun, TreeOf(m_scenario));
            const int code = RunCutAt(k, {}, step);
            EXPECT_TRUE(code == 0 || code == nivor::kCrashSeamExit) << code;
            std::vector<std::string> notes;
            EXPECT_TRUE(nivor::FinishLeftRunFolders(m_scenario, notes).ok) << Joined(notes);
            const Tree now = TreeOf(m_scenario);
            EXPECT_TRUE(now == lastRun || now == newRun)
                << Joined(notes) << "against the last run:\n" << Differences(lastRun, now)
                << "against the new run:\n" << Differences(newRun, now);
            EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
            // The agents' copies went with the run's folder.
            EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
            return left[k] = code == 0 ? 2 : now == lastRun ? 0 : 1;
        };
        // The first cut that leaves the new run: the publish is due there.
        int lo = 1, hi = total + 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            (cutAt(mid) == 0 ? lo = mid + 1 : hi = mid);
        }
        for (const int k : StepsToCut(total, started, lo, 24))
            cutAt(k);
        EXPECT_EQ(left.at(total + 1), 2);
        int leftLast = 0, leftNew = 0;
        for (const auto& [k, outcome] : left) {
            leftLast += outcome == 0;
            leftNew += outcome == 1;
        }
        EXPECT_GT(leftLast, 5);
        EXPECT_GT(leftNew, 0);
        std::fprintf(stderr,
                     "%s cut at %d of its %d steps (the %d of its start and every one from its publish on): %d "
                     "left the last complete run, %d the new one (on %s)\n",
                     name, leftLast + leftNew, total, started, leftLast, leftNew,
                     FileSystemKindOf(m_scenario).c_str());
    }
}

// A program of the run that tries to escape its guard (a session of its
// own, no environment, no descriptors) and writes into the folder it was
// started in once the run has ended, for the calibration, the Jacobian
// step, Generate Sets and Run Sets, each run to its end. Started as the
// run's programs are, the guard stops it with the program that started it
// (it comes to the guard, which reaps what its program leaves), before the
// run ends. Started beyond the guard, it writes after the run has ended:
// either way the project, the scenario and its calibration folder
// included, stays as the run left it, and no folder of a run comes back.
TEST_F(CalibrationRunEnds, AProgramThatEscapedItsGuardChangesNothingOnceTheRunEnded)
{
    const struct {
        const char* name;
        std::function<bool()> before, run;
        int answer;      // to the run's one box, when it has one
        const char* box;
    } kinds[] = {
        {"calibration", {}, [this] { return Calibrate(); }, IDOK, "PEST has finished running."},
        {"Jacobian", {}, [this] { return ComputeJacobian(); }, IDYES, "Have all optimized values been imported"},
        {"Generate Sets", {}, [this] { return GenerateSets(3); }, 0, nullptr},
        {"Run Sets", [this] { return GenerateSets(3); }, [this] { return RunSets(); }, 0, nullptr},
    };
    for (const Escapes how : {Escapes::ThroughTheGuard, Escapes::BeyondTheGuard})
        for (const auto& kind : kinds) {
            const bool beyond = how == Escapes::BeyondTheGuard;
            SCOPED_TRACE(std::string(kind.name) + (beyond ? ", beyond the guard" : ", through the guard"));
            Fresh();
            ScriptedPrompter script;
            if (kind.box)
                script.expectMessage(kind.answer, kind.box);
            if (kind.before) {
                ASSERT_TRUE(kind.before());
            }
            fs::remove(m_root.file("ended"));
            const int escapedBefore = m_escapes;
            m_escape = how;
            const bool completed = kind.run();
            m_escape = Escapes::No;
            ASSERT_TRUE(completed);
            ASSERT_GT(m_escapes, escapedBefore);
            const Tree ended = TreeOf(m_project);
            EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
            // The run has ended: what escaped writes now.
            ASSERT_TRUE(nivor::WriteFileAtomic(m_root.file("ended"), "").ok);
            const auto doneCount = [&] {
                int done = 0;
                for (int n = escapedBefore + 1; n <= m_escapes; ++n)
                    done += nivor::PathExists(m_root.file("escaped." + std::to_string(n)));
                return done;
            };
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(beyond ? 20 : 1);
            while (doneCount() < m_escapes - escapedBefore && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(doneCount(), beyond ? m_escapes - escapedBefore : 0);
            const Tree now = TreeOf(m_project);
            EXPECT_TRUE(now == ended) << Differences(ended, now);
            EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
            for (const auto& e : fs::recursive_directory_iterator(m_root.path()))
                EXPECT_EQ(e.path().filename().string().find("late"), std::string::npos) << e.path();
        }
}

// Generate Sets after the user removed a set of the last run (a gap in the
// numbers): every set of the last run goes, not only those before the gap,
// so the calibration folder holds the new run's sets alone. The run is
// published as soon as its sets are through, while its box still waits for
// its Ok: a workbench that ended there would keep the complete run.
TEST_F(CalibrationRunEnds, GenerateSetsTakesEveryEarlierSetAwayAndPublishesBeforeItTells)
{
    ScriptedPrompter script;
    ASSERT_TRUE(GenerateSets(4));
    const std::string pest = nivor::JoinPath(m_scenario, "pest");
    ASSERT_TRUE(fs::remove(nivor::JoinPath(pest, "case2.par")));
    m_records->pest.NumParameterSets = 2;
    m_records->pest.StepDone[5] = 0;
    CPEST_Run_Nonlinear page(*m_records->set, m_runner, m_scenario);
    ASSERT_TRUE(page.InitForTest());
    bool publishedWhileTheBoxWaits = false;
    {
        ModalHookScope hook([&](CDialog& d) {
            auto* compute = dynamic_cast<CPEST_Run_Nonlinear_Compute*>(&d);
            ASSERT_NE(compute, nullptr);
            compute->StartRuns();
            ASSERT_FALSE(compute->IsEnded());
            publishedWhileTheBoxWaits = nivor::PathExists(nivor::JoinPath(pest, "case2.par")) &&
                                        !nivor::PathExists(nivor::JoinPath(pest, "case3.par")) &&
                                        nivor::RunFoldersLeftBeside(m_scenario).empty();
            compute->OnOK();
        });
        page.OnGenerateSets();
    }
    EXPECT_TRUE(publishedWhileTheBoxWaits);
    EXPECT_EQ(m_records->pest.StepDone[5], 1);
    for (const char* name : {"case1.par", "case2.par"})
        EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(pest, name))) << name;
    for (const char* name : {"case3.par", "case4.par"})
        EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(pest, name))) << name;
    EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
}
