/*
 * Asks the runner for its note only after a successful parallel run.
 */
#include "estimation/parallelrunnote.h"

namespace nivor {

std::string ParallelRunNote(const CPestRunner& runner, bool parallel, const PestRunReport& run)
{
    return parallel && run.ok ? runner.PortLockNote() : std::string();
}

} // namespace nivor
