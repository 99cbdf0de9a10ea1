#ifndef ESTIMATION_PARALLELRUNNOTE_H
#define ESTIMATION_PARALLELRUNNOTE_H

// What every run of the parallel master (Run Main's calibration, the
// uncertainty page's Jacobian, the chosen parameter sets) tells beside its
// result: where its agents' port lock was kept, when the lock folder was
// made private or replaced by a private one (CPestRunner::PortLockNote).

#include "estimation/pestrunner.h"

#include <string>

namespace nivor {

// The note to tell after `run`; "" when there is nothing to tell, the run
// was not `parallel`, or it failed (its failure is told instead).
std::string ParallelRunNote(const CPestRunner& runner, bool parallel, const PestRunReport& run);

} // namespace nivor

#endif
