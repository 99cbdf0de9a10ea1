#ifndef DISTINPUT_DISTINPUTRUN_H
#define DISTINPUT_DISTINPUTRUN_H

// A whole distributed-input run, from a fresh "DistInput" folder to the fit tables: sampling,
// the user's layer sets, the templates, the slave folders, all cases on a pool of workers
// (shared/casepool.h; the calling thread runs no case and alone reports progress), the fit
// tables (written once, in case order, after the last case), the case list, and the clean-up.
// Plain C++: the progress dialog shows what the callbacks report.
// The run builds its "DistInput" in a working folder of its own beside the scenario's
// (".DistInput-run-XXXXXX"), which takes the place of the scenario's "DistInput" only when the
// run completes (shared/filesteps.h: a crash leaves the one or the other whole, and the scenario
// folder's recovery finishes or undoes the step). A cancel (the flag set from any thread)
// terminates the programs the workers wait for, starts no further case and ends with "Run
// Cancelled"; a cancel, a failure or a kill leaves the last complete run's results as they were
// and nothing of its own (what a killed run left goes with the next run), but for a run that no
// case succeeded in: its box names the first case that failed and why, and the engine's log of
// that case is kept as "distinput-failed.log" in the scenario folder. The slave folders go on
// every end. A scenario whose results are not current, or without measured data, runs
// nothing.

#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"

#include <atomic>
#include <functional>
#include <string>

struct DistRunCallbacks {
    std::function<void(const std::string&)> status;  // status text ("" clears it)
    std::function<void(int)> progress;               // progress bar position
    std::function<void()> keepPainted;               // the calling thread, while the cases run
    const std::atomic<bool>* cancel = nullptr;       // true: stop the run
};

// Everything a run acts on, taken by the caller when the run starts.
struct DistRunSetup {
    std::string scenarioDir;   // the scenario's folder; required
    std::string scenarioName;  // names the case directory in each slave folder
    std::string projectDir;    // the slave folders go below it ("NIVOR2_slaves")
    std::string metDir;        // the weather folder each slave folder gets a copy of ("" = none)
    std::string executableDir; // the installation's program folder: the engine and the tools
    CDistInputSettings settings;
    CMasterp site;             // the scenario's site record, whose layer values are varied
    int processors = 0;        // to share out among the workers; 0 asks the system
};

enum class DistRunEnd { Complete, Error, NothingToVary, Cancelled };

struct DistRunResult {
    DistRunEnd end = DistRunEnd::Error;
    // Cases whose rows the results hold: 0 unless the run completed.
    int successful = 0;
    // "Run Complete", "Error in run", "No variable parameters selected.", "Run Cancelled"
    std::string label;
};

DistRunResult RunDistributedInput(const DistRunSetup& setup, const DistRunCallbacks& callbacks);

// Why the scenario in scenarioDir cannot have a distributed-input run ("" when it can): its
// results are not current (the cases vary the inputs of its last run), it has no measured data
// to judge the cases by, or its "DistInput" holds a scenario, which a run would replace.
std::string DistRunRefusal(const std::string& scenarioDir);

#endif
