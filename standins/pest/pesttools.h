#ifndef STANDINS_PEST_PESTTOOLS_H
#define STANDINS_PEST_PESTTOOLS_H

// The programs of our suite stand-in, one function each: arguments as the
// program got them (without the program name), the working directory is
// the process's current directory, the result is the exit status.
// Messages go to standard error as "program: file:line: what".

#include <string>
#include <vector>

namespace nivor::pest {

using Args = std::vector<std::string>;

int PestMain(const Args& args);
int BeopestMain(const Args& args);
int PestchekMain(const Args& args);
int ParrepMain(const Args& args);
int Addreg1Main(const Args& args);
int Subreg1Main(const Args& args);
int Pwtadj1Main(const Args& args);
int Pwtadj2Main(const Args& args);
int JactestMain(const Args& args);
int PostjactestMain(const Args& args);
int Par2parMain(const Args& args);
int PestRunMain(const Args& args);
int ProjPestRunMain(const Args& args);
// The model runs' engine, beside the program, in `folder`, as the model-run
// wrappers run it: its output kept in "NIVOR2.LOG" there, and the run
// counted only when it is complete (shared/enginepass.h). "" when it is,
// else why not.
std::string RunEngineOfModelRun(const std::string& folder);
// A line of the project run's argument file: the double-quoted scenario
// name, or "" with `error` when it is no usable folder name.
std::string ProjectRunScenarioName(const std::string& line, std::string& error);
// The distributed-input utilities (distinputtools.h).
int Lhs2pestMain(const Args& args);
int TempchekMain(const Args& args);

// Rewrites of a control file's text the utilities share; each returns false
// with `error` when the text is no control file.
bool ReplaceParameterValues(const std::string& pst, const std::string& label,
                            const std::vector<std::pair<std::string, double>>& values, std::string& out,
                            std::string& error);

} // namespace nivor::pest

#endif
