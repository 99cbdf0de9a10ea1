#ifndef DISTINPUT_DISTINPUTRUN_H
#define DISTINPUT_DISTINPUTRUN_H

// A whole distributed-input run, from a fresh "DistInput" folder to the fit tables: sampling,
// the user's layer sets, the templates, the slave folders, all cases in parallel (an OpenMP
// dynamic schedule; the calling thread is thread 0 and alone reports progress), the fit tables
// (written once, after the last case), the case list, and the clean-up. Plain C++: the progress
// dialog shows what the callbacks report.
// A cancel (the flag set from any thread) terminates the programs the workers wait for,
// starts no further case, deletes the slave folders and ends with "Run Cancelled".

#include <atomic>
#include <functional>
#include <string>

struct DistRunCallbacks {
    std::function<void(const std::string&)> status;  // status text ("" clears it)
    std::function<void(int)> progress;               // progress bar position
    std::function<void()> keepPainted;               // thread 0, while it waits
    const std::atomic<bool>* cancel = nullptr;       // true: stop the run
};

enum class DistRunEnd { Complete, Error, NothingToVary, Cancelled };

struct DistRunResult {
    DistRunEnd end = DistRunEnd::Error;
    int successful = 0;
    // "Run Complete", "Error in run", "No variable parameters selected.", "Run Cancelled"
    std::string label;
};

// The run of the scenario in `scenarioDir` (the working folder when empty) named `scenarioName`.
DistRunResult RunDistributedInput(const std::string& scenarioDir, const std::string& scenarioName,
                                  const DistRunCallbacks& callbacks);

#endif
