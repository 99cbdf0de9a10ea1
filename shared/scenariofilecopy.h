#ifndef SHARED_SCENARIOFILECOPY_H
#define SHARED_SCENARIOFILECOPY_H

// The files that make a scenario, copied from one folder to another: new
// scenarios, case scenarios and the working copies of calibration agents
// and parallel cases all copy the same set. Folders are passed in; nothing
// here changes the current directory or shows a message. Copies go on past
// a file that cannot be copied (a missing source file is simply not
// copied), as the shell's copy did.

#include "shared/fileio.h"

#include <string>

namespace nivor {

// Copies sourceDir/fileName to targetDir/fileName, replacing a file of
// exactly that name (another case is another file).
FileResult CopyFileToDir(const std::string& sourceDir, const std::string& fileName, const std::string& targetDir);

// Copies every file of sourceDir matching pattern (which may begin with a
// sub-folder: "pest\\case*") into targetDir, replacing. Returns the count.
int ShellCopyFiles(const std::string& sourceDir, const std::string& targetDir, const std::string& pattern);

// "Scenario.qvp", "state.bin", "comp2exp.out"; then "*.qvx", "*.qvq",
// "*.dat", "*.backup", "*.cul", "qvzzzz.*", "*.??A"; "*.ss2" and "expdssat.*".
void CopyScenarioFiles(const std::string& sourceDir, const std::string& targetDir);
// "qvzzzz.*".
void CopyStoreFiles(const std::string& sourceDir, const std::string& targetDir);
// The calibration files of sourceDir/pest into targetDir/pest.
void CopyPestFiles(const std::string& sourceDir, const std::string& targetDir);
// "DistInput\\*.in" and "DistInput\\*.tpl" into targetDir/DistInput.
void CopyDistInputDir(const std::string& sourceDir, const std::string& targetDir);

} // namespace nivor

#endif
