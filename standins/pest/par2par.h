#ifndef STANDINS_PEST_PAR2PAR_H
#define STANDINS_PEST_PAR2PAR_H

// The parameter-derivation step of our stand-in par2par: an input file of
//   * parameter data
//   bd_1 = 1.35
//   por_1 = 1-(bd_1/2.65)
//   * template and model input data
//   ".\pest\QVDAT.tpl"    ".\nivor.dat"
// whose expressions (numbers, earlier names, + - * / ^, parentheses, log =
// natural logarithm, log10, exp, sqrt, abs) are evaluated in order, and
// whose templates are then filled with the values and written as the model
// input files. Names match without regard to case; a later definition of a
// name replaces the earlier one.

#include <map>
#include <string>
#include <vector>

namespace nivor::pest {

struct Par2ParInput {
    std::map<std::string, double> values;      // lower-case name -> value
    std::vector<std::pair<std::string, std::string>> files;  // template, model input file
};

struct Par2ParResult {
    bool ok = false;
    std::string error;  // "file:line: what"
};

Par2ParResult ParsePar2Par(const std::string& text, const std::string& label, Par2ParInput& out);

// Evaluates one expression; false with `error` naming what is wrong.
bool EvaluateExpression(const std::string& expr, const std::map<std::string, double>& values, double& out,
                        std::string& error);

// par2par on `inputFile` (found without regard to case), relative paths in
// it taken from `workDir`: writes each model input file from its template.
Par2ParResult RunPar2Par(const std::string& workDir, const std::string& inputFile);

// The model runs' derivations: par2par in `workDir` on "pest/par2par.in"
// and on each "pest/p2pcul*.in" there, in that order, stopping at the first
// failure; "pest" is the calibration folder as spelt on disk ("PEST").
Par2ParResult RunDerivationInputs(const std::string& workDir);

} // namespace nivor::pest

#endif
