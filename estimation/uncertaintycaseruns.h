#ifndef ESTIMATION_UNCERTAINTYCASERUNS_H
#define ESTIMATION_UNCERTAINTYCASERUNS_H

// Runs with uncertainty: the open scenario once per accepted parameter set
// of "pest/params.unc", side by side in working copies below the project
// ("NIVOR2_slaves/~slave<k>/<scenario>"), each set through PARREP and one
// PEST run with NOPTMAX 0. Per set "UncFiles/case<n>.PLT" and ".ana" are
// collected, then the range, mean and deviation files of both kinds; the
// per-set files go to "UncFiles/casedata" when kept, else away.
//
// The sets run on a pool of workers (shared/casepool.h); the calling thread
// runs none: it alone reports progress and, while it waits, calls `waiting`,
// so a dialog stays painted. No worker shows anything; the up-to-date check
// and the cultivar backup happen once, around the loop.

#include <functional>
#include <string>
#include <vector>

class CPestRunner;

namespace nivor {

// Lines of "params.unc" that end with a line break, less the header.
int CountParameterSets(const std::string& text);
// The set numbers of the first n data lines (a first field that is no
// number gives 0).
std::vector<int> ReadSetNumbers(const std::string& text, int n);

struct UncertaintyCaseRun {
    bool keepCaseFiles = false;
    int workers = 0;  // 0: the calibration settings' share of the processors
    // The calling thread: "Running parameter set %d of %d" and the sets started so far.
    std::function<void(const std::string& message, int position)> progress;
    // The calling thread, every few milliseconds while the sets run (a dialog keeps painting).
    std::function<void()> waiting;
};

struct UncertaintyCaseRunResult {
    bool ran = false;             // false: params.unc missing or the scenario not current (message says)
    std::string message;          // when ran: the outputs that could not be kept, one a line
    int setsRun = 0;
    bool statisticsFailed = false;
    std::string statisticsDetail;
};

// The whole run in the runner's scenario folder; the runner's slave folders
// are used and removed again.
UncertaintyCaseRunResult RunAllUncertaintySets(const UncertaintyCaseRun& run, CPestRunner& runner);

} // namespace nivor

#endif
