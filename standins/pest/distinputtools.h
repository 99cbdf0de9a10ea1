#ifndef STANDINS_PEST_DISTINPUTTOOLS_H
#define STANDINS_PEST_DISTINPUTTOOLS_H

// Two utilities of our suite stand-in for the distributed-input run:
//
//   LHS2PEST <sample file> <case file>   RUNLHS's ".lsp" sample into one parameter value file
//       per sample: "DistInput\Input\cul1case.par" gives "cul1case1.par", "cul1case2.par", ...
//       (the sample number before ".par"), each "single point" and one line per variable.
//   TEMPCHEK <template> <model file> <parameter value file>   the template filled with the
//       file's values (names without regard to case) and written as the model file; a value
//       that does not fit its marker field, or a marker without a value, is refused.
//
// Bad input: "program: file:line: what" on standard error, exit code 1, nothing written.

#include "standins/pest/pesttools.h"

#include <map>
#include <string>
#include <vector>

namespace nivor::pest {

// A ".lsp" file: the names of its "@VARIABLES" line and, after "@SAMPLEDATA", per sample the
// value texts ("<sample> <count> v1 v2 ...").
struct SampleTable {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> samples;
};
bool ParseSampleFile(const std::string& text, const std::string& label, SampleTable& out, std::string& error);

// A parameter value file: "single point" (or "double point") then "name value scale offset"
// lines; values by lower-case name.
bool ParseParameterValueFile(const std::string& text, const std::string& label,
                             std::map<std::string, double>& values, std::string& error);

// "DistInput\Input\cul1case.par" and 7 give "DistInput\Input\cul1case7.par".
std::string NumberedCaseFile(const std::string& caseFile, int sample);

} // namespace nivor::pest

#endif
