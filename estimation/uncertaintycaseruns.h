#ifndef ESTIMATION_UNCERTAINTYCASERUNS_H
#define ESTIMATION_UNCERTAINTYCASERUNS_H

// Runs with uncertainty: the open scenario once per accepted parameter set
// of "pest/params.unc", side by side in working copies below the project
// ("NIVOR2_slaves/<run>/~slave<k>/<scenario>"), each set through PARREP and one
// PEST run with NOPTMAX 0 (a control file of the run's own: the scenario's
// "pest/main.pst" stays the calibration's). Per set "case<n>.PLT" and ".ana"
// are collected, then the range, mean and deviation files of both kinds;
// the per-set files go to "casedata" when kept, else away. The run works in
// a results folder of its own beside "UncFiles", which takes the place of
// "UncFiles" only when the run completes: a cancelled or failed run leaves
// the last complete results whole and nothing of its own.
//
// Everything else of the run happens in a folder of its own beside the
// scenario (estimation/calibrationrunfolder.h), a copy of the scenario and
// its calibration folder from which the working copies are made: the run's
// control file and argument files are written there, and the folder goes
// however the run ends. The scenario's own files are only read, so a file
// the user edits or adds while the sets run stays as the user left it.
//
// The sets run on a pool of workers (shared/casepool.h); the calling thread
// runs none: it alone reports progress and, while it waits, calls `waiting`,
// so a dialog stays painted. No worker shows anything; the up-to-date check
// happens once, before the loop.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class CPestRunner;
struct ScenarioRecords;

namespace nivor {

// Lines of "params.unc" that end with a line break, less the header.
int CountParameterSets(const std::string& text);
// The set numbers of the first n data lines (a first field that is no
// number gives 0).
std::vector<int> ReadSetNumbers(const std::string& text, int n);

struct UncertaintyCaseRun {
    // The parameter sets: the file the menu found, in whatever spelling it
    // has; "" finds "pest/params.unc" without regard to case.
    std::string paramsFile;
    bool keepCaseFiles = false;
    int workers = 0;  // 0: the calibration settings' share of the processors (CpuShare)
    // The calling thread: "Running parameter set %d of %d" and the sets started so far.
    std::function<void(const std::string& message, int position)> progress;
    // The calling thread, every few milliseconds while the sets run (a dialog keeps painting).
    std::function<void()> waiting;
    // Set from any thread: no further set starts and no statistics are made
    // (the runner's stop, CPestRunner::SetStop, ends the programs running).
    const std::atomic<bool>* cancel = nullptr;
};

struct UncertaintyCaseRunResult {
    bool ran = false;             // the run completed: its results are in "UncFiles" (else the message says why not)
    bool cancelled = false;       // the user cancelled it
    std::string message;          // why it did not run, which sets failed and why, the outputs not kept
    int sets = 0;                 // the parameter sets of the file
    int setsRun = 0;              // the sets that ran and gave their outputs
    std::vector<int> failedSets;  // in set order
    bool statisticsFailed = false;  // then the run did not complete
    std::string statisticsDetail;
    // How many sets the statistics cover: "The statistics cover 8 of 10 parameter sets."
    std::string coverage;
};

// The whole run for the runner's scenario folder, whose records are
// `records` (the control file is written from them). The runner works on the
// run's copy meanwhile and is set back to the scenario afterwards; its slave
// folders are used and removed again, however the run ends.
UncertaintyCaseRunResult RunAllUncertaintySets(const UncertaintyCaseRun& run, CPestRunner& runner,
                                               ScenarioRecords& records);

} // namespace nivor

#endif
