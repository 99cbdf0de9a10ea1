/*
 * Writes the input out as a small project on disk, reads it back through the project reader, the
 * folder scan and the scenario reader, and compares the results with the raw input. An empty
 * string means that all checks held; otherwise the text names the first that failed. The files
 * must all be written before the scan, which works on the folder as a whole.
 */
#include "app/fuzz/scenariofilesfuzzharness.h"

#include "app/projectfile.h"
#include "app/scenariofile.h"
#include "app/scenarioscan.h"
#include "shared/fileio.h"
#include "shared/fuzz/fuzzinput.h"
#include "shared/paths.h"

#include <filesystem>

namespace nivor::fuzz {

namespace {

const char* const kFolders[3] = {"A", "~B", "C"};
// Folder "C" holds its file in the spelling of a scenario copied from
// Windows; folder "A" holds another spelling beside the exact one, which
// must not be read in its place.
const char* const kFileNames[3] = {"Scenario.qvp", "Scenario.qvp", "SCENARIO.QVP"};
// Its first line differs from that of the exact file in folder "A" unless the input itself starts
// with "decoy", so reading the wrong file shows up in the name check.
const char* const kDecoy = "scenario.QVP";

// Fails when a line that reads as a time is shown in more than 40 characters. ParseStampDate is
// only run on the line; its result is not checked.
std::string CheckStamp(const std::string& line)
{
    bool ok = true;
    const int64_t t = StampToTime(line, &ok);
    std::string shown;
    if (ok && FormatStampTime(t, shown) && shown.size() > 40)
        return "the stamp \"" + line.substr(0, 40) + "\" shows as \"" + shown + "\"";
    ParseStampDate(line, &ok);
    return {};
}

} // namespace

std::string CheckScenarioFiles(const uint8_t* data, std::size_t size)
{
    // Part 0 becomes the project file and parts 1 to 3 the scenario files, hence the k + 1 below.
    const std::vector<std::string> parts = SplitInput(data, size, 4);
    const std::string& project = FreshFolder();
    // A failed write says nothing about the readers, so the run ends without a finding.
    if (!WriteFileAtomic(JoinPath(project, kProjectFileName), parts[0]).ok)
        return {};
    for (int k = 0; k < 3; ++k) {
        std::filesystem::create_directories(JoinPath(project, kFolders[k]));
        if (!WriteFileAtomic(JoinPath(JoinPath(project, kFolders[k]), kFileNames[k]), parts[k + 1]).ok)
            return {};
    }
    if (!WriteFileAtomic(JoinPath(JoinPath(project, kFolders[0]), kDecoy), "decoy\ndecoy\n").ok)
        return {};

    ProjectFileData projectData;
    const bool projectRead = ReadProjectFile(project, projectData);
    // The description is found without splitting the file into lines: it
    // must be line 4 of the lines ReadTextLines gives.
    std::vector<std::string> lines;
    const bool linesRead = ReadTextLines(JoinPath(project, kProjectFileName), lines).ok;
    // A file with fewer than four lines must give an empty description.
    const std::string lineFour = lines.size() >= 4 ? lines[3] : std::string();
    std::string description;
    if (ReadProjectDescription(project, description) != projectRead || projectRead != linesRead ||
        description != lineFour || projectData.description != lineFour)
        return "the description is not line 4";
    const ScenarioScanResult scan = ScanScenarioFolders(project);
    if (!scan.ok)
        return "the scan stopped: " + scan.error;
    int listed = 0;
    for (const ScenarioListEntry& e : scan.entries) {
        // Each comparison adds 0 or 1, so "A" and "C" must make 2. "~B" is not counted: whether
        // the scan lists it does not affect the result.
        listed += e.info.name == "A" || e.info.name == "C";
        for (const std::string* stamp : {&e.modified, &e.executed})
            if (stamp->size() > 300)
                return "a stamp shown at length";
    }
    if (listed != 2)
        return "the scan left out a scenario";

    for (int k = 0; k < 3; ++k) {
        ScenarioFileData d;
        if (!ReadScenarioFile(JoinPath(project, kFolders[k]), d))
            return "a scenario file that is there could not be read";
        const std::vector<std::string> lines = SplitLines(parts[k + 1]);
        // The scenario's name must be the first line of the bytes written, or empty when there are
        // none.
        if (d.name != (lines.empty() ? std::string() : lines.front()))
            return "another spelling of the scenario file was read in place of the file";
        for (const std::string& line : lines) {
            const std::string problem = CheckStamp(line);
            if (!problem.empty())
                return problem;
        }
    }
    return {};
}

} // namespace nivor::fuzz
