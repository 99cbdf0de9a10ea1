#ifndef RUNS_ENGINEWORKER_H
#define RUNS_ENGINEWORKER_H

// One engine pass in the background (RunEngineWorker, a BackgroundJob):
// starts the engine without arguments in the scenario folder, copies its
// standard output and error byte for byte into "NIVOR2.LOG" there (a second
// job), waits for the engine's end while looking every 100 ms for a cancel
// (which ends the engine), and says once, from its thread, that the engine
// has ended and the log holds all it wrote; the owner then takes the result.

#include "shared/backgroundjob.h"
#include "shared/process.h"

#include <functional>
#include <string>

class CEvent;

namespace nivor {

struct EngineWorkerResult {
    bool logCreated = false;  // false: the log could not be created; nothing was started
    bool started = false;     // false (with the log created): the engine could not be started
    bool cancelled = false;   // ended by a cancel
    ExitStatus status;        // how the engine ended when it started and was not cancelled
    std::string detail;       // the system's reason for a failure, for the log

    // The engine ran to its end and reported success.
    bool completed() const { return started && !cancelled && status.exited && status.code == 0; }
};

class EngineWorker {
public:
    EngineWorker() = default;
    EngineWorker(const EngineWorker&) = delete;
    EngineWorker& operator=(const EngineWorker&) = delete;

    // program: full path of the engine; logPath: the log, created empty.
    // ended runs on the pass's thread, as its last action: the owner queues
    // a call to its own thread there and takes the result in it.
    void Start(const std::string& program, const std::string& workDir, const std::string& logPath,
               CEvent& cancel, std::function<void()> ended);

    // Waits for the pass to end; its result (an exception of the pass is
    // rethrown here).
    EngineWorkerResult Take() { return m_job.Take(); }

private:
    BackgroundJob<EngineWorkerResult> m_job;
};

// The body of the worker thread, for callers that bring their own thread.
EngineWorkerResult RunEngineWorker(const std::string& program, const std::string& workDir,
                                   const std::string& logPath, CEvent& cancel);

} // namespace nivor

#endif
