#ifndef SHARED_WORKBENCHDIRS_H
#define SHARED_WORKBENCHDIRS_H

// The folders every subsystem of the workbench works in. Full native paths
// without a trailing "/", empty until set.

#include <string>

// The installation's folders: found once at start-up, then handed to the
// commands, sheets and runs that read them. A test makes its own.
struct WorkbenchDirs {
    std::string executable{}; // the program and the programs it starts
    std::string startup{};    // templates and the default scenario
    std::string database{};   // crop, soil, weather-station and DSSAT databases
};

// The project's analysis folder, in the project's own spelling when it has one.
std::string AnalysisDirOf(const std::string& projectDir);

// The project's weather folder, in the project's own spelling (a copy from
// Windows may say "METEOROLOGY").
std::string MetDirOf(const std::string& projectDir);

#endif
