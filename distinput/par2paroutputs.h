#ifndef DISTINPUT_PAR2PAROUTPUTS_H
#define DISTINPUT_PAR2PAROUTPUTS_H

// The model files a par2par input file names: under its "* template and
// model input" line, one line per file, a template and then the file
// par2par writes (each quoted or not), up to the next "*" line. Relative
// names lose a leading "./". What a case step must find written after it.

#include <string>
#include <vector>

namespace nivor {

std::vector<std::string> Par2ParOutputFiles(const std::string& text);

} // namespace nivor

#endif
