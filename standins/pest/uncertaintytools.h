#ifndef STANDINS_PEST_UNCERTAINTYTOOLS_H
#define STANDINS_PEST_UNCERTAINTYTOOLS_H

// The uncertainty and sampling stand-ins as functions of their input: the
// answers (standard input), the arguments and the working folder. Each
// returns the exit code: 0, or 2 after writing "what went wrong" to
// standard error and leaving no output file. See README.md.

#include <string>
#include <vector>

namespace nivor::unc {

int Predunc7Main(const std::string& answers, const std::string& folder);
int RandparMain(const std::string& answers, const std::string& folder);
int Pest2lhsMain(const std::string& answers, const std::string& folder);
int RunlhsMain(const std::vector<std::string>& args, const std::string& folder);

} // namespace nivor::unc

#endif
