#ifndef APP_COMMANDLINE_H
#define APP_COMMANDLINE_H

// The workbench's command line: NIVOR2 [-Embedding|-Automation|-dde] [file].
// The splash shows unless one of those flags asks for a start without a
// user; the first other argument is the file name.

#include <string>
#include <vector>

struct CCommandLineInfo {
    bool m_bShowSplash = true;
    std::string m_strFileName;
};

// `args` without the program name.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// A file name that contains "Scenario.qvp" (case-sensitive) opens that
// scenario: its folder becomes the project folder for the moment and the
// name after the last separator the scenario name. False for other names.
// A relative name is taken from the current directory.
bool ScenarioFromCommandLine(const std::string& fileName, std::string& projectDir, std::string& scenarioName);

// Why the file named on the command line opens no scenario, as the message
// shown at start ("The scenario \"/p/S/Scenario.qvp\" cannot be opened: No
// such file or directory."); empty when it names a readable "Scenario.qvp"
// or when no file was named. The name is resolved as ScenarioFromCommandLine does.
std::string CommandLineFileProblem(const std::string& fileName);

#endif
