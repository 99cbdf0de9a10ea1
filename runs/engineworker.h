#ifndef RUNS_ENGINEWORKER_H
#define RUNS_ENGINEWORKER_H

// One engine pass on a worker thread (RunEngineWorker): starts the engine
// without arguments in the scenario folder, copies its standard output and
// error byte for byte into "NIVOR2.LOG" there (PipeToLogWorker, a second
// thread), waits for the engine's end while looking every 100 ms for a
// cancel (which ends the engine), and reports once, from the worker thread,
// when the engine has ended and the log holds all it wrote.

#include "shared/process.h"

#include <functional>
#include <string>
#include <thread>

class CEvent;

namespace nivor {

struct EngineWorkerResult {
    bool logCreated = false;  // false: "Failed to create file: NIVOR2.LOG"; nothing was started
    bool started = false;     // false (with the log created): "Could not start NIVOR2 Science!"
    bool cancelled = false;   // ended by a cancel
    ExitStatus status;        // how the engine ended when it started and was not cancelled
    std::string detail;       // the system's reason for a failure, for the log

    // The engine ran to its end and reported success.
    bool completed() const { return started && !cancelled && status.exited && status.code == 0; }
};

class EngineWorker {
public:
    EngineWorker() = default;
    ~EngineWorker();  // waits for the thread
    EngineWorker(const EngineWorker&) = delete;
    EngineWorker& operator=(const EngineWorker&) = delete;

    // program: full path of the engine; logPath: the log, created empty.
    // done runs on the worker thread, as its last action.
    void Start(const std::string& program, const std::string& workDir, const std::string& logPath,
               CEvent& cancel, std::function<void(const EngineWorkerResult&)> done);

    // Waits for the thread to end (after done has run).
    void Join();

private:
    std::thread m_thread;
};

// The body of the worker thread, for callers that bring their own thread.
EngineWorkerResult RunEngineWorker(const std::string& program, const std::string& workDir,
                                   const std::string& logPath, CEvent& cancel);

} // namespace nivor

#endif
