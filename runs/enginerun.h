#ifndef RUNS_ENGINERUN_H
#define RUNS_ENGINERUN_H

// The engine run of the run dialog, as plain C++: works through the queued
// scenario folders in order; for each one stamps "Scenario.qvp" stale,
// writes the engine's inputs, runs the engine for the scenario's number of
// passes (each pass on an EngineWorker), turns the outputs into plot files
// and restamps "Scenario.qvp" (current only when every pass completed, as
// shared/enginepass.h counts it: exit 0, "NIVOR2.LOG" saying the engine
// ended normally, its outputs written this time; and, after several, the
// control file has the scenario's own restart settings back). A pass that
// is not complete ends the passes. The engine works in a folder of the
// run's own beside the scenario (shared/runfolder.h), given a copy of the
// scenario's files but the last run's outputs, and a run-file list that
// names it, the project's analysis file included: a complete run publishes
// what it wrote into the scenario and the project, a cancel or failure
// removes the folder and the scenario is as it was (a failed pass's log is
// kept as "NIVOR2-failed.log"), and the open after a kill removes what a
// killed run left. The owner (the dialog) lives on one thread: every call
// into the run and every event out of it happens there; the worker hands
// its end back through `post`.
//
//   EngineRun run(settings, calls, events, runState.CancelEvent());
//   run.Start();                 // OnInitDialog
//   run.Cancel();                // OnCancel
//   BuildRunStatus(run.Progress(), run.TotalDays());  // OnTimer
//
// The scenario's output controls are the run's own copy, loaded from
// "qvzzzz.003" when a folder starts: what the workbench does to its records
// meanwhile does not reach the run, and the restart settings of each pass
// go only to the control-file writer, never into the scenario's record.
// Messages go through nivor::Notify.

#include "runs/engineworker.h"

#include "runs/enginerunstatus.h"
#include "shared/cmastero.h"
#include "shared/runaside.h"
#include "shared/runfolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CEvent;

namespace nivor {

struct EngineRunSettings {
    std::vector<std::string> dirs;  // the queue, full paths
    // The installation's folders (WorkbenchDirs):
    std::string startupDir;         // templates
    std::string executableDir;      // engine and libscrivo.so
    std::string databaseDir;        // "Headers" of the plot files
};

struct EngineRunCalls {
    // write_out_NIVOR(scenario folder, start-up folder, scenario name): leaves
    // "newout.dat" and "newint.dat" in the scenario folder. When empty, the
    // workbench's own writer (WriteEngineInputFiles) is called.
    std::function<void(const std::string&, const std::string&, const std::string&)> writeEngineInput;
    // scrivo(scenario folder, start-up folder): leaves "newcntrl.dat". When
    // empty, libscrivo.so of the executable directory is called.
    std::function<void(const std::string&, const std::string&)> writeControlFile;
    // Runs a call on the owner's thread later (the dialog queues it to
    // itself). Called from the worker thread.
    std::function<void(std::function<void()>)> post;
    // Readies a folder when its turn comes, before the run writes anything
    // in it (a batch upgrades its images and points its run-file list at
    // it): "" runs it, else why it is left out, which the run tells. A
    // folder whose turn never comes (a cancel) is never readied. Optional.
    std::function<std::string(const std::string& dir)> prepare;
};

// A folder whose run failed: its name, and what failed with where to read why.
struct RunFailure {
    std::string name;
    std::string detail;
};

// What the user is told of the failed folders of a run of `queued` folders:
// "The run failed; ..." for a run of one, else a headline naming them.
std::string RunFailureText(const std::vector<RunFailure>& failures, std::size_t queued);

// Events, all on the owner's thread; any may be empty.
struct EngineRunEvents {
    // A folder is prepared and its first pass starts: window text, and the
    // progress range 1 .. totalDays.
    std::function<void(const std::string& windowText, int totalDays)> directoryStarted;
    // A later pass starts: "Scenario: %s  [Iteration: %d of %d]" for the
    // window text and the day control.
    std::function<void(const std::string& passTitle)> passStarted;
    // A folder is done (its stamp written): index in the queue, and whether
    // its results are current.
    std::function<void(int index, bool current)> directoryFinished;
    // The folders that failed, once the run is over and just before
    // `finished`. When empty, the run tells them itself (RunFailureText).
    std::function<void(std::vector<RunFailure> failures)> failed;
    // The whole run is over: the dialog goes.
    std::function<void()> finished;
};

class EngineRun {
public:
    EngineRun(EngineRunSettings settings, EngineRunCalls calls, EngineRunEvents events,
              CEvent& cancel);
    ~EngineRun();  // waits for a running pass's worker (cancel first to end it)
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    // Prepares the first folder and starts its first pass.
    void Start();
    // Ends the engine within about 100 ms; the current pass becomes the
    // last one and no further folder is run.
    void Cancel();
    // Cancel for an owner that goes at once: waits for the engine to end and
    // ends the run here as a cancel does (the stamp, the restart settings,
    // `finished`), so that nothing is left half-way.
    void EndNow();

    bool Running() const { return m_running; }
    bool Cancelled() const { return m_cancelled; }
    // The folder being run and its name.
    const std::string& ScenarioDir() const { return m_dir; }
    const std::string& ScenarioName() const { return m_name; }
    int RunIndex() const { return m_index; }  // from 1
    int TotalDays() const { return m_totalDays; }
    int CurrentPass() const { return m_pass; }
    int Passes() const { return m_passes; }
    // The engine's progress in the run's folder.
    RunProgress Progress() const { return ReadRunProgress(m_work.empty() ? m_dir : m_work); }
    // The folder the engine works in, a copy of the scenario beside it; ""
    // between folders.
    const std::string& WorkDir() const { return m_work; }

private:
    bool PrepareDirectory();
    // Makes the run's folder (RunFolder) and gives it a run-file list that
    // names it; `listRefused` when the scenario's list names a place the run
    // may not write (nothing is made then).
    FileResult MakeRunFolder(bool& listRefused);
    // Copies the failed pass's log from the run's folder into the scenario
    // under a name of its own ("NIVOR2-failed.log", "-2" ...): `kept`. The
    // ten newest so kept stay (shared/keptcopies.h).
    FileResult KeepFailedLog(std::string& kept);
    // A folder that did not start goes with its run's folder.
    void DropRunFolder();
    // "newout.dat" and "newint.dat" written this time and put over "NIVOR.DAT"
    // and "QVINIT.DAT", the results stamped stale just before; "" when done,
    // else what failed (file and reason). `unmarked`: why the stale stamp
    // could not be written (nothing of the scenario's changed then).
    std::string WriteEngineInput(std::string& unmarked);
    // "CNTRL.DAT" by scrivo from `controls` (saved as "qvzzzz.003" in a
    // folder of the run's, not the scenario's); false (the user told) when
    // the engine would run on an earlier control file. After the passes
    // (`beforeEngine` false) the user is told at the run's end, and the
    // folder is not stamped current.
    bool WriteControlFile(const CMastero& controls, bool beforeEngine = true);
    std::string EnginePath() const;
    // `text` with the run's folder's paths named as the scenario's.
    std::string AsScenariosPath(std::string text) const;
    // The progress of an earlier pass or run must not show as this one's:
    // false (the user told) when it stays.
    bool ClearProgress();
    // The outputs of a pass go before the next one starts, so that they
    // never pass for the next one's: false (the failure kept for the run's
    // end) when one stays.
    bool ClearPassOutputs();
    // Adds to what the user is told of this folder at the run's end.
    void AddFailure(const std::string& text);
    void StartPass();
    void OnPassEnded(const EngineWorkerResult& r);
    // Stamps the folder; a complete run keeps its outputs, any other has
    // the last complete run's put back.
    void FinishDirectory(bool current);
    void NextOrFinish();

    EngineRunSettings m_settings;
    EngineRunCalls m_calls;
    EngineRunEvents m_events;
    CEvent& m_cancel;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    // The folder the engine works in while the run goes, and its path (the
    // run's copy of the scenario): it outlives the worker, whose engine
    // works there.
    RunFolder m_run;
    std::string m_work;
    EngineWorker m_worker;

    bool m_running = false;
    bool m_cancelled = false;
    int m_index = 0;          // position in the queue, from 1
    std::string m_dir, m_name;
    int m_totalDays = 0;
    int m_pass = 1, m_passes = 1;
    CMastero m_output{};      // the folder's output controls, as the scenario holds them
    int m_numberOfPasses = 0; // the scenario's setting
    bool m_allPassesCompleted = true;
    std::string m_failure;               // what failed in the folder (its first failed pass first), for the user
    std::vector<RunFailure> m_failures;  // one per failed folder, told when the run is over
};

// Why no run may start in the scenario folder: what a run that did not
// finish left set aside there waits for the scenario's open; "" when
// nothing does.
std::string RunBlockedBySetAside(const std::string& scenarioDir);

// Where, inside the run's folder, the engine writes the project's analysis
// file of the scenario, which the publish moves into the project.
inline constexpr const char* kAnalysisInRun = ".analysis";

// The folder, inside the scenario folder, where the control-file writer is
// given the controls of one pass; it lasts for that call only.
inline constexpr const char* kPassControlFolder = "cntrlpass.tmp";

// The controls pass `pass` (from 1) of a run of `numberOfPasses` gives the
// writer: the scenario's own, with the restart settings of the pass.
CMastero PassControls(const CMastero& own, int numberOfPasses, int pass);

// The scenario folder's path as the engine and its helpers take it: in
// 260-character buffers, so at most 259 characters; the science module
// itself handles 200. refuse: the run of the folder must not start.
inline constexpr std::size_t kLongestRunPath = 259;
struct RunPathCheck {
    bool refuse = false;
    std::string message;  // "" when the path is short enough
};
RunPathCheck CheckRunPathLength(const std::string& dir);

} // namespace nivor

#endif
