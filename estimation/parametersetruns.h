#ifndef ESTIMATION_PARAMETERSETRUNS_H
#define ESTIMATION_PARAMETERSETRUNS_H

// The runs of sampled parameter sets ("pest/case<n>.par", n from 1) after a
// calibration, and the gathering of their results into the scenario's
// "pest/case.phi", "pest/rmse.unc", "pest/params.unc" and "pest/output.unc"
// (line formats in estimation/uncertaintyresults.h). Plain C++: the runs
// themselves (PARREP, PEST, the engine) come in through ParameterSetCalls,
// which the progress dialog fills with the runner and tests with fakes.
//
// All sets run side by side on a pool of workers (shared/casepool.h), each
// taking the next set when it is free; the calling thread (the GUI thread)
// runs none and alone reports progress. Worker t runs only in its own
// scenario copy, folder t. The result files are written once, together, at
// the end, in set order with their headers from the first set that gives
// them: the same files for any number of workers. A set that failed gives no
// row (only its "Error" in "case.phi"). Both runs write their tables (the
// chosen sets' run also the sets' improved values) only when they complete,
// so a cancelled one leaves the tables of the last complete run whole.

#include "estimation/pestrunner.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace nivor {

struct ParameterSetCalls {
    // All sets: builds the workers' scenario copies, one folder per worker.
    // Called only once the result files could be created. A non-empty
    // `problem` (a copy that cannot be used) stops the run before any set.
    std::function<std::vector<std::string>(std::string& problem)> prepareFolders;
    // Runs set n (from 1) in folder as worker t (from 0), on the worker's thread:
    // PARREP, then PEST restarted from the Jacobian; `parallel` asks for the
    // parallel master with agents (selected sets above the phi threshold).
    // Not ok, with the reason, when the run failed.
    std::function<PestRunReport(int setNumber, const std::string& folder, int worker, bool parallel)> runSet;
    // The calling thread, while the sets run: the sets started so far and the status line.
    std::function<void(int position, const std::string& status)> progress;
    // Selected sets: where the runs work from now on (the run's folder
    // before the first set, the scenario after the last), for a runner that
    // starts its programs in its own scenario folder.
    std::function<void(const std::string& folder)> workIn;
    // Selected sets: writes what the sets run on (their control file) into
    // the run's folder, once it is made and before the first set; false (it
    // told why) stops the run before any set, with nothing changed.
    std::function<bool(const std::string& runDir)> prepare;
    // Set from any thread: no further set starts (the runner ends the
    // programs that are running).
    const std::atomic<bool>* cancel = nullptr;
    // Selected sets: the project, whose "Analysis/<scenario>.ana" the
    // engine runs write into the run's folder in place of the project's.
    std::string projectDir;
    // Where what PEST wrote about a set that failed is kept ("" : beside the
    // scenario the sets run for); a run in a run's folder keeps it beside
    // the user's scenario.
    std::string recordsDir;
};

struct ParameterSetOutcome {
    int result = 1;            // 0 when a set failed or a result could not be written
    bool badSets = false;      // a set failed or its results were incomplete
    std::string finalText;     // "Run Complete", "Error in run", "Run Cancelled" or the bad-set text
    std::vector<std::string> messages;  // for message boxes, in order; one names every failed set
    std::vector<int> failedSets;        // in the order they are named
};

extern const char* const kRunComplete;
extern const char* const kErrorInRun;
extern const char* const kBadSetsFound;
extern const char* const kRunCancelled;

// The message that names the failed sets, each with its reason, of `total`
// sets: "2 of 6 parameter sets failed and are left out of the results:\n\n
// Set 1: ...". Long lists name the first few and count the rest.
std::string FailedSetsMessage(const std::vector<std::pair<int, std::string>>& failures, int total);

// The set's results that a run leaves in folder: "pest/case.rec",
// "pest/case.rmr", "COMP2EXP.OUT", "LAYER.PLT" and "<scenarioName>.ana".
// Removed before each set, so that a failed set shows "Error" and -1, never
// the previous set's values, and a record found after it is its own; one
// that cannot be removed is named and the set is not run.
FileResult RemoveSetResults(const std::string& folder, const std::string& scenarioName);

// Sets 1..sets over the folders of calls.prepareFolders (one worker each).
ParameterSetOutcome RunAllParameterSets(const std::string& scenarioDir, const std::string& scenarioName, int sets,
                                        const ParameterSetCalls& calls);

// The sets chosen on the page, one after another, in the page's order, in
// a folder of the run's own (shared/runfolder.h) beside the scenario: the
// sets' model runs change none of the scenario's files, so its outputs stay
// those of its own inputs and no engine run follows. Each successful set's
// "pest/case.par" (PEST's improved values) replaces its "pest/case<id>.par",
// together with the tables, by the publish once the run completes; nothing
// else the sets wrote is published. A cancel, or a run in which no set gave
// results, changes nothing in the scenario or its calibration folder; no
// set runs unless the run's folder could be made.
struct SelectedSet {
    int id = 0;
    float phi = 0;  // single precision, as the page shows it
};
ParameterSetOutcome RunSelectedParameterSets(const std::string& scenarioDir, const std::string& scenarioName,
                                             const std::vector<SelectedSet>& selected, double phiStopThreshold,
                                             bool useBeoPest, const ParameterSetCalls& calls);

// Through the suite. All sets: the up-to-date check and the scenario's
// cultivar backup happen once around the loop (the workers share the
// scenario folder and must not race on them); each worker runs PARREP and
// PEST restarted from the Jacobian in its agent folder below
// "<project>/NIVOR2_slaves/<run>". The agent folders are removed afterwards,
// however the run ends. Selected sets: PARREP,
// then PEST (or the parallel master with agents), one set after another.
// `cancel` (may be null) stops the run: no further set starts; the runner's
// own stop (CPestRunner::SetStop) ends the programs that are running.
ParameterSetOutcome RunAllSetsThroughSuite(CPestRunner& runner, int sets,
                                           std::function<void(int position, const std::string& status)> progress,
                                           const std::atomic<bool>* cancel = nullptr,
                                           const std::string& recordsDir = "");
// `prepare` as ParameterSetCalls::prepare.
ParameterSetOutcome RunSelectedSetsThroughSuite(CPestRunner& runner, const std::vector<SelectedSet>& selected,
                                                double phiStopThreshold, bool useBeoPest,
                                                std::function<bool(const std::string& runDir)> prepare,
                                                std::function<void(int position, const std::string& status)> progress,
                                                const std::atomic<bool>* cancel = nullptr);

} // namespace nivor

#endif
