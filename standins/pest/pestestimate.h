#ifndef STANDINS_PEST_PESTESTIMATE_H
#define STANDINS_PEST_PESTESTIMATE_H

// The estimation of our stand-in PEST, shared by the serial program and the
// parallel master: NOPTMAX 0 makes one model run, -1 computes the Jacobian
// and stops, N > 0 makes up to N Marquardt steps (log-transformed
// parameters work in log10, every step stays within the bounds and the
// change limits) and stops early at the phi threshold or when phi no longer
// falls. It writes, next to the control file "<case>.pst":
//   <case>.rec  the run record: iterations, then "OPTIMISATION RESULTS" with
//               "Parameters ----->" (rows from the third line after it:
//               name, value), "Observations ----->" (rows from the fourth
//               line after it: name, measured, calculated, residual,
//               weight, group) and "Sum of squared weighted residuals
//               (ie phi)  = <phi>"
//   <case>.par  "single point", then per parameter: name, value, 1, 0
//   <case>.jco  the Jacobian (our text form, see WriteJacobian)
//   <case>.res  per observation: name, group, measured, modelled, residual, weight

#include "standins/pest/pestcontrol.h"
#include "standins/pest/pestmodel.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace nivor::pest {

// Runs the model once per set of full parameter values; the runs may go
// side by side. One outcome per set, in order.
using BatchRunner = std::function<std::vector<RunOutcome>(const std::vector<std::vector<double>>& sets)>;

struct Jacobian {
    std::vector<std::string> parameters;   // adjustable, in control-file order
    std::vector<std::string> observations;
    std::vector<std::vector<double>> rows; // [observation][parameter], per unit of log10 for log parameters
};

// Text form:
//   pest-jco 1
//   <nparameters> <nobservations>
//   one parameter name per line, then one observation name per line
//   one line per observation with a value per parameter
std::string JacobianText(const Jacobian& j);
bool ParseJacobian(const std::string& text, const std::string& label, Jacobian& out, std::string& error);

struct EstimateResult {
    int exitCode = 0;      // 0 done; 2 a model run failed
    std::string message;   // why it stopped early
    double phi = 0;
    std::string bestNode;  // who made the last run with the best parameters
};

// `caseBase` is the control file's path without ".pst". `restartJco`, when
// not empty, names a Jacobian to start from instead of computing the first.
EstimateResult Estimate(const ControlFile& cf, const std::string& caseBase, const BatchRunner& run,
                        const std::string& restartJco, std::ostream& log);

} // namespace nivor::pest

#endif
