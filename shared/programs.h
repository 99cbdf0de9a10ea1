#ifndef SHARED_PROGRAMS_H
#define SHARED_PROGRAMS_H

// The outside programs the workbench starts, by the names the workbench
// uses for them ("DIRIRirudazu.exe", "\pest\PARREP", "NIVOR2_PEST_RUN.BAT",
// "C:\NIVOR2\bin\NIVOR2_PROJPEST_RUN.BAT"), mapped through one table to the
// programs in the executable directory ("<exeDir>/DIRIRirudazu",
// "<exeDir>/pest/PARREP", "<exeDir>/NIVOR2_PEST_RUN").

#include <string>
#include <vector>

namespace nivor {

// The executable-directory-relative path ("pest/PARREP") for a program
// name as the workbench writes it: the table's name, else the name with a
// ".exe"/".bat" ending dropped. Accepts either separator, a leading "\" or
// ".\", a leading `exeDir` and the fixed "C:\NIVOR2\bin\". "" for an
// absolute path elsewhere ("/bin/sh").
std::string ProgramRelativePath(const std::string& exeDir, const std::string& name);

// Full path of the program: exeDir joined with ProgramRelativePath, in the
// spelling found on disk when the file exists in another case; an absolute
// path elsewhere is returned unchanged.
std::string ProgramPath(const std::string& exeDir, const std::string& name);

// The file name a message gives the program: the installed program's
// ("DIRIRirudazu" for "DIRIRirudazu.exe", "PARREP" for "\pest\PARREP").
std::string ProgramFileName(const std::string& name);

// Whether the file carries the stand-in mark (shared/standinmark.h) in its
// head; false for a file that cannot be read. Read, never run.
bool IsStandIn(const std::string& path);

// The outside programs in exeDir that are stand-ins of ours, by the names
// they have there ("DIRIRirudazu", "libscrivo.so", "pest/PARREP"), in a fixed
// order; a real program put in a stand-in's place is not among them.
std::vector<std::string> StandInPrograms(const std::string& exeDir);

} // namespace nivor

#endif
