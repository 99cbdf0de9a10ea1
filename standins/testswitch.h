#ifndef STANDINS_TESTSWITCH_H
#define STANDINS_TESTSWITCH_H

// The stand-ins' test mode: NIVOR_STANDIN_NO_OUTPUT in the environment
// lists, parted by commas, programs that end at once with exit status 0 and
// write nothing, so that tests can show the workbench never takes a file an
// earlier run left for this run's output, nor such an end for a success.
// "PARREP" does so at every start; "PARREP:case3.par" only when the last
// part of one of its arguments is "case3.par" (one parameter set of many).
// The engine ("DIRIRirudazu") says only that on its standard output.

#include <string>
#include <vector>

namespace nivor::standin {

// Whether `program` (its name, no folder) started with `args` ends without
// output under the switch's value `setting` (null: no switch).
bool EndsWithoutOutput(const std::string& program, const std::vector<std::string>& args, const char* setting);

} // namespace nivor::standin

#endif
