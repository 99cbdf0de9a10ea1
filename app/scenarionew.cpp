#include "app/scenarionew.h"

#include "app/scenariocopy.h"
#include "app/scenariofile.h"
#include "app/workingbackup.h"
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
#include "shared/scenarionames.h"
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
        // The summary goes first: one that stays is told before the folder is gone.
        if (!ana.empty())
            if (const FileResult gone = DeleteOneFile(ana); !gone.ok)
                return gone;
    }
    const std::string dir = FindPathNoCase(JoinPath(projectDir, name));
    if (dir.empty() || !IsDirectory(dir))
        return {false, JoinPath(projectDir, name) + ": no such folder"};
    // What belongs to it beside its folder goes first: one that stays is
    // told while the scenario is still there.
    if (const FileResult gone = DeleteScenarioSatellites(projectDir, PathName(dir)); !gone.ok)
        return gone;
    return DeleteFolderTree(dir);
}

namespace {

// The new scenario folder, copied whole or not at all: "already exists"
// only when it does.
ScenarioCopyResult makeScenarioCopy(const std::string& projectDir, const std::string& name, const ScenarioFill& fill,
                                    std::string& newDir)
{
    ScenarioCopyResult r;
    newDir = JoinPath(projectDir, name);
    // Before "already exists": a "~" folder of that name is a backup.
    if (IsReservedScenarioName(name)) {
        r.error = ReservedScenarioNameMessage(name);
        return r;
    }
    if (!FindPathNoCase(newDir).empty()) {
        r.exists = true;
        r.error = ScenarioExistsMessage(name);
        return r;
    }
    if (const FileResult made = MakeScenarioFolder(projectDir, name, fill); !made.ok) {
        r.error = "The scenario could not be copied to " + newDir + ":\n" + made.error;
        return r;
    }
    r.ok = true;
    return r;
}

// The copy's files of sourceDir: the scenario's own and its calibration's.
FileResult copyScenario(const std::string& sourceDir, const std::string& copyDir)
{
    // Without a wait per file: the whole copy goes to the disk at once
    // before it takes its name (MakeScenarioFolder).
    FileResult copied = CopyScenarioFiles(sourceDir, copyDir, FileSync::NoSync);
    if (copied.ok && hasPestFolder(sourceDir))
        copied = CopyPestFiles(sourceDir, copyDir, FileSync::NoSync);
    return copied;
}

} // namespace

bool CreateScenario(const std::string& projectDir, const std::string& name, const std::string& sourceDir,
                    bool fromOpenScenario, std::string& newDir, std::string& message, ScenarioRecords& records)
{
    const ScenarioCopyResult made = makeScenarioCopy(
        projectDir, name,
        [&](const std::string& copy) {
            FileResult r = copyScenario(sourceDir, copy);
            // A copy still naming the source's files would run on them.
            if (r.ok)
                r = RetargetScenarioFilesFor(copy, projectDir, name);
            if (r.ok && fromOpenScenario)
                DeleteTempFiles(copy);
            return r.ok ? StampNewScenario(copy) : r;
        },
        newDir);
    if (!made.ok) {
        message = made.error;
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
    ScenarioCopyResult r = makeScenarioCopy(
        projectDir, newName,
        [&](const std::string& copy) {
            const FileResult c = copyScenario(scenarioDir, copy);
            return c.ok ? StampNewScenario(copy) : c;
        },
        newDir);
    if (!r.ok)
        return r;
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
