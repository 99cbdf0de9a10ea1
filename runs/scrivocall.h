#ifndef RUNS_SCRIVOCALL_H
#define RUNS_SCRIVOCALL_H

// The control-file writer scrivo lives outside the workbench, as the C
// function `scrivo` of "libscrivo.so" in the executable directory; it is
// loaded on first use so that the real library can replace ours.

#include <string>

namespace nivor {

// Calls scrivo(scenarioDir, startupDir), which leaves "newcntrl.dat" in the
// scenario folder. False with `error` when the library or its function
// cannot be loaded; scrivo's own result is not looked at.
bool CallScrivo(const std::string& executableDir, const std::string& scenarioDir,
                const std::string& startupDir, std::string* error = nullptr);

} // namespace nivor

#endif
