#ifndef STANDINS_ENGINE_COMPARISONFILE_H
#define STANDINS_ENGINE_COMPARISONFILE_H

// Writes "COMP2EXP.OUT" in the current folder (the scenario folder) when it
// holds "expdata.dat"; without one, a comparison left by an earlier run is
// removed so that no graph shows old results.

#include <string>

namespace nivor::standin {

class Simulation;
struct Ipnames;

// false with "file:line: what" (or the write's error) when it could not be written.
bool WriteComparisonFile(const Ipnames& run, const std::string& nivorText, const Simulation& sim, std::string& error);

} // namespace nivor::standin

#endif
