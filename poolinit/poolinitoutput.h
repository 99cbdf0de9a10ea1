#ifndef POOLINIT_POOLINITOUTPUT_H
#define POOLINIT_POOLINITOUTPUT_H

// Lines of the two output files ("\n" ends each line; fields run together
// without separators, too-wide values become asterisks):
//   "NEWINI.OUT", one line a layer, top down, 123 characters, (5F8.1,F5.1,3F11.1,5F9.3):
//     state values 1-5 (pools, ug C/g soil), "  0.0", 7-9 (populations),
//     10-12 (urea, nitrate, ammonium, ug N/mL of soil water), 13-14 (running sums, mol N/L)
//   "OMNI.OUT", one line a day, 125 characters, (I5,10F12.5):
//     the day, then profile totals 1-5 and 7-11 in kg N/ha.

#include "poolinit/kinetics.h"
#include "poolinit/poolinitmodel.h"

#include <string>

namespace poolinit {

std::string FormatNewIniLine(const LayerState& Y);
std::string FormatOmniLine(long long day, const DayTotals& totals);

}  // namespace poolinit

#endif
