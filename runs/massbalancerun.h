#ifndef RUNS_MASSBALANCERUN_H
#define RUNS_MASSBALANCERUN_H

// The water and nitrogen mass balance of chosen analysis files: the outside
// program "ANALYSIS.exe" (started without arguments) reads the file list
// "ANAFILES.TXT" and the analysis files in its working folder and writes
// "Seasonal_Massbl.out" and its "*.OUT" tables beside them. It runs in a
// folder of its own inside the project's Analysis folder, and only a
// complete run's files (its list with them) move into the Analysis folder,
// in one journalled step: a failed, stopped or killed run never touches the
// last complete result. Plain C++: the summaries dialog shows the outcome.
//
//   MassBalanceRun r = RunMassBalanceProgram(exeDir, analysisDir, {"Field1.ana"});
//   if (r.outcome == MassBalanceRun::Generated) offer the tables;

#include "shared/process.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kMassBalanceResult = "Seasonal_Massbl.out";

struct MassBalanceRun {
    enum Outcome { Generated, ListNotWritten, Failed, Cancelled };
    Outcome outcome = Failed;
    std::string reason; // why it failed: the program's end, or the missing result
};

// Generated only when the program exited with code 0 and wrote
// "Seasonal_Massbl.out" in this run, and its files are in place. A folder
// an earlier run left (the workbench was stopped during it) goes first: a
// move into place it had begun is finished. `run` starts the program and
// waits for it (the dialog's waits under a window with Cancel, so a program
// that hangs cannot freeze the workbench); empty: nivor::RunAndWait.
using MassBalanceRunner = std::function<nivor::RunResult(const nivor::ProcessSpec&)>;
MassBalanceRun RunMassBalanceProgram(const std::string& exeDir, const std::string& analysisDir,
                                     const std::vector<std::string>& anaNames, const MassBalanceRunner& run = {});

#endif
