#ifndef POOLINIT_POOLINITRUN_H
#define POOLINIT_POOLINITRUN_H

// The pool initialiser's run from start to end: reads "POOLINIT.DAT" from the
// folder, simulates 365 x years + start day days of the idealised year, and
// writes "OMNI.OUT" and "NEWINI.OUT" into the folder.
//
// Exit status: 0 done; 1 a file could not be read or written; 2 the input is
// malformed or holds a count the program cannot take; 3 and 4 the transfer
// share checks; 5 the integrator's step-size check. On any failure the
// message goes to err, and neither output file is left in the folder: stale
// outputs of an earlier run are removed at the start, and the new ones are
// written under temporary names and renamed only when the whole run succeeded,
// so a "NEWINI.OUT" that exists is always a complete result of this input.

#include "poolinit/kinetics.h"
#include "poolinit/poolinitinput.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace poolinit {

int RunPoolInit(const std::string& folder, std::ostream& out, std::ostream& err);

// The simulation alone: set-up, day 0, days 1..last; each day's "OMNI.OUT"
// line goes to omni when given. Returns the final state rows of layers
// 1..layerCount (value 6 set to 0). Throws PoolInitStop.
std::vector<LayerState> SimulatePoolInit(const PoolInitInput& input, std::ostream& console,
                                         std::ostream* omni);

}  // namespace poolinit

#endif
