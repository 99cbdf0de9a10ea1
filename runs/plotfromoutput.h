#ifndef RUNS_PLOTFROMOUTPUT_H
#define RUNS_PLOTFROMOUTPUT_H

// The engine's outputs become plot-definition files: each name + ".OUT" of
// the scenario folder is prefixed with its header "Headers/<name>.hdr" of
// the database folder and saved as name + ".plt".

#include "shared/runwrites.h" // kEngineOutputs

#include <string>

namespace nivor {

// Writes name + ".plt" (header text, then the output text) and deletes the
// output, in a run's folder (the plot is not synced: the run's publish puts
// it on the disk). A missing output does nothing (an older plot file
// stays); a missing or empty header contributes nothing. False when a
// header that is there cannot be read or the plot file cannot be written
// (the output is then kept), or the output stays after it was; `error`
// says why.
bool BuildPlotFromOutput(const std::string& scenarioDir, const std::string& databaseDir,
                         const std::string& name, std::string* error = nullptr);

} // namespace nivor

#endif
