#ifndef APP_SCENARIOFILE_H
#define APP_SCENARIOFILE_H

// "Scenario.qvp": the small text file in every scenario folder that names the
// scenario and keeps its results status. Five lines, each ended by CR LF:
//
//   Field 7                     folder name
//   Loam with winter wheat      description
//   1700000123                  input time (seconds since 1970, or an older text stamp)
//   1700000100                  run time   (the last write of "cntrl.dat"; 0 = never run)
//   0   1                       status, three blanks, stale flag
//
// Older files may hold text stamps "Dec 16, 2023  12:30:00 AM" in lines 3
// and 4, and the oldest have only four lines (status not settled).

#include "shared/fileio.h"

#include <cstdint>
#include <string>

namespace nivor {

inline constexpr const char* kScenarioFileName = "Scenario.qvp";

// Results status of a scenario (line 5).
enum ResultsStatusValue { kResultsOutOfDate = 0, kResultsCurrent = 1, kResultsNotSettled = 2 };

struct ScenarioFileData {
    std::string name;
    std::string description;  // trailing blanks removed
    std::string inputTime;    // lines 3 and 4, blanks removed at both ends
    std::string runTime;
    int lineCount = 0;        // lines the file held (0 when missing)
    int status = kResultsNotSettled;
    int stale = 0;
};

// Reads folder/"Scenario.qvp" (the name found without regard to case).
// Status: missing file or fewer than five lines -> 2; a fifth line holding
// no number -> 0; a flag that cannot be read stays 0. False when the file
// cannot be read.
bool ReadScenarioFile(const std::string& folder, ScenarioFileData& data);
// The same for project/folder, opened within the project folder.
bool ReadScenarioFile(const OpenFolder& project, const std::string& folder, ScenarioFileData& data);

// The five lines, CR LF ended.
std::string ScenarioFileText(const ScenarioFileData& data);

// folder/"Scenario.qvp", in the spelling an existing file has.
std::string ScenarioFilePath(const std::string& folder);

// Writes folder/"Scenario.qvp" whole through a temporary (a failed write
// keeps the old file); the same text again leaves it alone (`written` false).
FileResult WriteScenarioFile(const std::string& folder, const ScenarioFileData& data, bool* written = nullptr);

// A text stamp "%b %d, %Y  %I:%M:%S %p" as local time in seconds since
// 1970. 0 when the text names no month. A month with a value out of range
// (year before 1970, day outside 1-31, hour, minute or second outside their
// clock ranges) or a time that cannot be represented sets *ok to false.
int64_t ParseStampDate(const std::string& text, bool* ok = nullptr);

// A stamp line as a time: the text form first, else a decimal count of
// seconds. A negative count, an unreadable number or a bad text stamp set
// *ok to false.
int64_t StampToTime(const std::string& text, bool* ok = nullptr);

// Local time as "Dec 16, 2023  12:30:00 AM" (English month and AM/PM
// whatever the user's locale). False when the time cannot be shown
// (negative or beyond the calendar).
bool FormatStampTime(int64_t time, std::string& text);

// The run's restamp of "Scenario.qvp" in scenarioDir: input time = the
// latest of "cntrl.dat" and the store files "qvzzzz.000" to ".003" newer
// than it, run time = "cntrl.dat"'s time (0 when missing), status 1, flag 0.
// The description is kept from the old file (empty when there was none).
FileResult UpdateScenarioRunStamp(const std::string& scenarioDir);

// The stamp of a scenario just copied (new scenario, Save As): it holds no
// results yet, so no run time (0) and the status is not settled (yellow)
// until its first run; input time = the last store file "qvzzzz.000" to
// ".003" there is. The engine control file "cntrl.dat" of the source is deleted
// from the copy: its time would read as a run. The description is kept.
FileResult StampNewScenario(const std::string& scenarioDir);

// Last-write time of folder/name (name found without regard to case), 0 when missing.
int64_t FolderFileTime(const std::string& folder, const std::string& name);

} // namespace nivor

#endif
