#ifndef SHARED_PESTFOLDER_H
#define SHARED_PESTFOLDER_H

// The calibration folder of a scenario (or of a project's "ProjectPEST"
// folder), as it is on disk. The workbench makes it as "pest", but a
// scenario made on Windows may hold it as "PEST" or "Pest". Every reader,
// writer and command of a calibration takes its spelling from here, so all
// of them meet the one folder, and the suite's programs, which fold no case,
// are handed names that exist.
//
//   PestFolderName("/p/Loam")             -> "PEST" (when /p/Loam/PEST is a folder)
//   PestFolder("/p/Loam")                 -> "/p/Loam/PEST"
//   PestFile("/p/Loam", "main.pst")       -> "/p/Loam/PEST/main.pst"
//   PestRelative("/p/Loam", "main.pst")   -> "PEST/main.pst" (for a program run in /p/Loam)
//
// With no such folder yet the spelling is "pest", which is how a new one is
// made. Where both "pest" and another spelling exist (two folders on Linux),
// "pest" is the one.

#include <string>

namespace nivor {

inline constexpr const char* kPestFolder = "pest";

// The folder's name in `scenarioDir` ("" = the current folder).
std::string PestFolderName(const std::string& scenarioDir);
std::string PestFolder(const std::string& scenarioDir);
std::string PestFile(const std::string& scenarioDir, const std::string& name);
std::string PestRelative(const std::string& scenarioDir, const std::string& name);

} // namespace nivor

#endif
