#include "app/scenarionew.h"

#include "app/scenariocopy.h"
#include "app/scenariofile.h"
#include "shared/scenariorecords.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/distinputsettings.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/scenario.h"
#include "shared/store.h"

#include <cstring>
#include <memory>

namespace nivor {

namespace {

bool hasPestFolder(const std::string& dir)
{
    return IsDirectory(PestFolder(dir));
}

} // namespace

std::string ScenarioExistsMessage(const std::string& name)
{
    return "New Scenario Directory : " + name + " already exists.  Please choose another...";
}

void DeleteOutputFiles(const std::string& folder)
{
    DeleteFilesByPattern(folder, "*.OUT");
    DeleteFilesByPattern(folder, "*.PLT");
    DeleteFilesByPattern(folder, "*.LOG");
}

std::string LoadRecordsOfCopy(const std::string& scenarioDir, ScenarioRecords& records)
{
    // Read into a set of its own first: a scenario that cannot be read
    // leaves the records it would replace whole.
    ScenarioRecordsLoad loaded = LoadScenarioRecords(scenarioDir);
    if (!loaded.ok)
        return loaded.message;
    records = *loaded.records;
    return {};
}

FileResult DeleteScenario(const std::string& projectDir, const std::string& name, bool deleteAnalysis)
{
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        return {false, "\"" + name + "\" is not a scenario folder name"};
    if (deleteAnalysis) {
        const std::string ana = FindPathNoCase(JoinPath(JoinPath(projectDir, "Analysis"), name + ".ana"));
        if (!ana.empty())
            DeleteOneFile(ana);
    }
    const std::string dir = FindPathNoCase(JoinPath(projectDir, name));
    if (dir.empty() || !IsDirectory(dir))
        return {false, JoinPath(projectDir, name) + ": no such folder"};
    return DeleteFolderTree(dir);
}

namespace {

// A copy that is not whole must not pass for a scenario: it goes, and the
// message says what could not be copied and whether the rest was removed.
std::string removeCutCopy(const std::string& newDir, const std::string& error)
{
    std::string text = "The scenario could not be copied to " + newDir + ":\n" + error;
    if (const FileResult gone = DeleteFolderTree(newDir); !gone.ok)
        return text + "\nWhat was copied could not be removed: " + gone.error + "\nDelete that folder before trying again.";
    return text + "\nNothing of the copy was kept. Free space on the disk and try again.";
}

// The new folder itself: "already exists" only when it does.
ScenarioCopyResult makeScenarioFolder(const std::string& projectDir, const std::string& name, std::string& newDir)
{
    ScenarioCopyResult r;
    if (!FindPathNoCase(JoinPath(projectDir, name)).empty()) {
        r.exists = true;
        r.error = ScenarioExistsMessage(name);
        return r;
    }
    newDir = JoinPath(projectDir, name);
    if (const FileResult made = MakeDirectory(newDir); !made.ok) {
        r.error = "New Scenario Directory : " + name + " could not be made:\n" + made.error;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace

bool CreateScenario(const std::string& projectDir, const std::string& name, const std::string& sourceDir,
                    bool fromOpenScenario, std::string& newDir, std::string& message, ScenarioRecords& records)
{
    const ScenarioCopyResult folder = makeScenarioFolder(projectDir, name, newDir);
    if (!folder.ok) {
        message = folder.error;
        return false;
    }
    FileResult copied = CopyScenarioFiles(sourceDir, newDir);
    if (copied.ok)
        copied = CopyStoreFiles(sourceDir, newDir);
    if (copied.ok && hasPestFolder(sourceDir))
        copied = CopyPestFiles(sourceDir, newDir);
    // A copy still naming the source's files would run on them.
    if (copied.ok)
        copied = RetargetScenarioFiles(sourceDir, newDir, name);
    if (!copied.ok) {
        message = removeCutCopy(newDir, copied.error);
        return false;
    }
    if (fromOpenScenario)
        DeleteTempFiles(newDir);
    if (const FileResult stamped = StampNewScenario(newDir); !stamped.ok) {
        message = removeCutCopy(newDir, stamped.error);
        return false;
    }
    if (const std::string failed = LoadRecordsOfCopy(newDir, records); !failed.empty()) {
        message = failed;
        return false;
    }
    return true;
}

ScenarioCopyResult SaveScenarioAs(const std::string& projectDir, const std::string& scenarioDir,
                                  const std::string& newName, const std::string& description, std::string& newDir,
                                  ScenarioRecords& records)
{
    ScenarioCopyResult r = makeScenarioFolder(projectDir, newName, newDir);
    if (!r.ok)
        return r;
    FileResult copied = CopyScenarioFiles(scenarioDir, newDir);
    if (copied.ok && hasPestFolder(scenarioDir))
        copied = CopyPestFiles(scenarioDir, newDir);
    if (!copied.ok) {
        r.ok = false;
        r.error = removeCutCopy(newDir, copied.error);
        return r;
    }
    if (const FileResult stamped = StampNewScenario(newDir); !stamped.ok) {
        r.ok = false;
        r.error = removeCutCopy(newDir, stamped.error);
        return r;
    }
    if (const std::string failed = LoadRecordsOfCopy(newDir, records); !failed.empty()) {
        r.ok = false;
        r.error = failed;
        return r;
    }
    std::memset(records.masters.scenarioDescription, 0, sizeof records.masters.scenarioDescription);
    std::strncpy(records.masters.scenarioDescription, description.c_str(), 90);
    return r;
}

} // namespace nivor
