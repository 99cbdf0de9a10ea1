#ifndef APP_PROJECTFILE_H
#define APP_PROJECTFILE_H

// "Project.qvp": the project's description and the scenarios it lists,
// written whole each time:
//
//   =================
//   == Description ==
//   =================
//   Two fields on the river terrace        (one line)
//   ======================
//   == Active Scenarios ==
//   ======================
//   Field 7=Loam with winter wheat         (name=description, one per scenario)
//
// The new-project and save-as dialogs write the first four lines only; the
// project window adds the rest at its first refresh.

#include "shared/fileio.h"

#include <string>
#include <vector>

namespace nivor {

inline constexpr const char* kProjectFileName = "Project.qvp";

// One listed scenario: its folder name and the description from line 2 of
// its "Scenario.qvp" (each at most 259 characters).
struct CScenInfo {
    std::string name;
    std::string description;
};

struct ProjectFileData {
    std::string description;
    std::vector<CScenInfo> scenarios;
};

// The description as one line: every line break typed into the edit
// becomes a blank, so a description over several lines keeps all its text
// and the scenario lines stay where readers look for them.
std::string OneLineDescription(const std::string& text);

// Four lines (scenarios == nullptr) or the whole file.
std::string ProjectFileText(const std::string& description, const std::vector<CScenInfo>* scenarios);

// Writes projectDir/"Project.qvp" through a temporary, unless it already
// holds exactly that text (the window refreshes it often; it rarely
// changes); a file with CR LF line ends is compared and written with them.
FileResult WriteProjectFile(const std::string& projectDir, const std::string& description,
                            const std::vector<CScenInfo>& scenarios);
FileResult WriteProjectHeader(const std::string& projectDir, const std::string& description);

// Reads line 4 (whole: the project window writes it back) and the
// "name=description" lines after the first seven. False when the file
// cannot be read.
bool ReadProjectFile(const std::string& projectDir, ProjectFileData& data);
// Line 4 alone, as ReadProjectFile reads it, without the scenario lines.
bool ReadProjectDescription(const std::string& projectDir, std::string& description);

} // namespace nivor

#endif
