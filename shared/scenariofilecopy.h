#ifndef SHARED_SCENARIOFILECOPY_H
#define SHARED_SCENARIOFILECOPY_H

// The files that make a scenario, copied from one folder to another: new
// scenarios, case scenarios and the working copies of calibration agents
// and parallel cases all copy the same set. Folders are passed in; nothing
// here changes the current directory or shows a message. A missing source
// file is simply not copied; a file that cannot be copied stops the copy,
// and the result names it and the reason: the caller removes or refuses
// what is not whole. A crash's leftover temporaries ("*.tmpXXXXXX") are
// never copied. Each copy waits for the disk unless given FileSync::NoSync
// (working copies that nobody needs after a crash).

#include "shared/fileio.h"

#include <string>

namespace nivor {

// Copies sourceDir/fileName to targetDir/fileName, replacing a file of
// exactly that name (another case is another file).
[[nodiscard]] FileResult CopyFileToDir(const std::string& sourceDir, const std::string& fileName, const std::string& targetDir,
                                       FileSync sync = FileSync::Durable);

// Copies every file of sourceDir matching pattern (which may begin with a
// sub-folder: "pest\\case*") into targetDir, replacing; `copied`, when
// given, counts the files copied. No match, or no such sub-folder, is ok.
[[nodiscard]] FileResult ShellCopyFiles(const std::string& sourceDir, const std::string& targetDir,
                                        const std::string& pattern, int* copied = nullptr,
                                        FileSync sync = FileSync::Durable);

// "Scenario.qvp", "state.bin", "comp2exp.out"; then "*.qvx", "*.qvq",
// "*.dat", "*.backup", "*.cul", "qvzzzz.*", "*.??A"; "*.ss2" and "expdssat.*".
[[nodiscard]] FileResult CopyScenarioFiles(const std::string& sourceDir, const std::string& targetDir,
                                           FileSync sync = FileSync::Durable);
// "qvzzzz.*".
[[nodiscard]] FileResult CopyStoreFiles(const std::string& sourceDir, const std::string& targetDir);
// The calibration files of sourceDir/pest into targetDir/pest.
[[nodiscard]] FileResult CopyPestFiles(const std::string& sourceDir, const std::string& targetDir,
                                       FileSync sync = FileSync::Durable);
// "DistInput\\*.in" and "DistInput\\*.tpl" into targetDir/DistInput.
[[nodiscard]] FileResult CopyDistInputDir(const std::string& sourceDir, const std::string& targetDir,
                                          FileSync sync = FileSync::Durable);

} // namespace nivor

#endif
