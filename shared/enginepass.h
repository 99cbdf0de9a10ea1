#ifndef SHARED_ENGINEPASS_H
#define SHARED_ENGINEPASS_H

// What counts as a complete run of the engine, for every run that starts it
// (a scenario and each of its passes, a batch, the model runs of a
// calibration, a distributed-input case): the engine exited 0, its log (its
// standard output, kept as "NIVOR2.LOG" in the folder it ran in) says it
// terminated normally, and it wrote its run summary and overview this time.
// An engine that stops on an error of its own may still exit 0, and one that
// wrote nothing would otherwise leave the last run's outputs to pass for its
// own, so the exit code alone proves nothing.
//
//   RemoveEngineRunOutputs(dir);               // before the engine starts
//   ... the engine runs in dir, its output going to dir/NIVOR2.LOG ...
//   const EnginePassCheck c =
//       CheckEnginePass(dir, program, status, ReadEngineLog(JoinPath(dir, kEngineLog)));
//   if (!c.complete) tell("..." + c.problem + ". See the log ...");

#include "shared/fileio.h"

#include <string>

namespace nivor {

struct ExitStatus;

inline constexpr const char* kEngineLog = "NIVOR2.LOG";

// The outputs the engine writes at the end of every run whatever its output
// settings: the run's summary and its overview of the inputs.
inline constexpr const char* kEngineRunOutputs[] = {"NIVOR.OUT", "OVERVIEW.OUT"};

// The engine's words for a normal end, anywhere in any line of its log.
bool EngineEndedNormally(const std::string& logText);

// Removes kEngineRunOutputs from `dir` in every spelling of their names;
// the first that stays is named.
[[nodiscard]] FileResult RemoveEngineRunOutputs(const std::string& dir);

struct EnginePassCheck {
    bool complete = false;
    // Why not, without a full stop: "\"/bin/DIRIRirudazu\" ended with exit
    // code 2", "... exited 0, but its log does not say that it terminated
    // normally", "... wrote no /s/NIVOR.OUT".
    std::string problem;
};

// The log's text; "" when it is missing or cannot be read (a log that says
// nothing makes no run complete).
std::string ReadEngineLog(const std::string& logPath);

// Judges a run of `program` in `dir` that ended with `status` and whose log
// holds `logText`. The outputs must have been removed before the run started.
EnginePassCheck CheckEnginePass(const std::string& dir, const std::string& program, const ExitStatus& status,
                                const std::string& logText);

} // namespace nivor

#endif
