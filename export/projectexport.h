#ifndef EXPORT_PROJECTEXPORT_H
#define EXPORT_PROJECTEXPORT_H

// Export of a project for the cloud modelling service: every scenario of
// "Project.qvp" is copied with its engine inputs, cultivar and weather files
// into the sibling folder <project>-vaxo, with the paths rewritten for the
// service, an empty request document per scenario, "service.properties" and
// "README.txt". Text files are written with CR LF.
//
//   <project>-vaxo/
//     .nivor2-export          marks the folder as ours (replaced without asking)
//     Field A/                cntrl.dat ... *.cul, ipnames.dat, *.qvx, weather files
//     Field A-req.json
//     service.properties
//     README.txt

#include <functional>
#include <string>
#include <vector>

namespace nivor {

inline constexpr const char* kExportMarker = ".nivor2-export";
inline constexpr const char* kExportRetryText =
    "Problem Exporting!\nClose all files open in vaxo directory\nbefore continuing export.";

struct ExportCallbacks {
    // An export folder that is not marked as ours exists: true deletes it.
    std::function<bool(const std::string& folder)> confirmReplace;
    // The export folder cannot be created: true tries again, false gives up.
    std::function<bool()> retryCreate;
    // After each scenario line of "Project.qvp" (1, 2, ...).
    std::function<void(int position)> progress;
};

struct ExportReport {
    bool projectFound = false;
    bool abandoned = false;              // the user kept the folder or gave up creating it
    int scenarios = 0;                   // scenario lines after the seven header lines
    std::vector<std::string> exported;   // scenario names
    std::vector<std::string> problems;   // names refused and copies that failed, one line each
};

// The number of scenario lines of projectDir's "Project.qvp" (the lines
// after its first seven); false when the file cannot be read, with
// `problem` (when given) naming the file and the reason.
bool CountScenarios(const std::string& projectDir, int& count, std::string* problem = nullptr);

// The export folder of a project: the project folder + "-vaxo".
std::string ExportFolder(const std::string& projectDir);

// Runs the whole export; nothing happens when "Project.qvp" cannot be read
// or holds no scenario line.
ExportReport ExportProject(const std::string& projectDir, const std::string& metDir, const ExportCallbacks& callbacks);

// A scenario name of "Project.qvp" that can be a folder name: not empty,
// not "." or "..", no "/" or "\", no control characters.
bool IsSafeScenarioName(const std::string& name);

// The texts written once per export and per scenario (with "\n"; written CR LF).
std::string RequestJsonText();
std::string ServicePropertiesText();
std::string ReadmeText();
// One line of "ipnames.dat" for the service: the file name of a path.
std::string ServiceIpnamesLine(const std::string& line);
// A ".qvx" file's lines with its database-location block pointed at the service.
std::vector<std::string> ServiceQvxLines(const std::vector<std::string>& lines);
// The hourly or daily twin of a weather file name, "" when it has none.
std::string WeatherTwin(const std::string& name);

} // namespace nivor

#endif
