#ifndef STANDINS_PEST_PESTMODEL_H
#define STANDINS_PEST_PESTMODEL_H

// One model run as the suite stand-ins make it: the templates of the control
// file are filled with the parameter values and written as the model input
// files, the model command is split on blanks and started by argument vector
// (no shell; an absolute program path is refused), and the instruction files
// read the simulated values from the model output files. Relative paths are
// taken from the run folder.

#include "standins/pest/pestcontrol.h"

#include <string>
#include <vector>

namespace nivor::pest {

struct ModelSetup {
    std::string workDir;  // the run folder (where the control file's relative paths start)
    ControlFile control;
};

struct RunOutcome {
    bool ok = false;
    std::string error;
    std::vector<double> simulated;  // per observation of the control file, in its order
    std::string node;               // who ran it ("local" or the agent's number)
};

// Values of every parameter (in control-file order) for the adjustable
// values given in their order; fixed parameters keep their values, tied
// ones follow their leader in the ratio of their initial values.
std::vector<double> FullParameterValues(const ControlFile& cf, const std::vector<double>& adjustable);

RunOutcome RunModel(const ModelSetup& setup, const std::vector<double>& allValues);

// The folder of the running program ("/proc/self/exe").
std::string OwnDirectory();

// A name of a control file against dir: exactly as written (no case
// folding; a backslash is part of the name), absolute names as they are.
std::string PathInDir(const std::string& dir, const std::string& name);

} // namespace nivor::pest

#endif
