#include "app/scenarionew.h"

#include "app/scenariocopy.h"
#include "app/scenariofile.h"
#include "shared/cmasters.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/scenario.h"
#include "shared/store.h"

#include <cstring>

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

std::string LoadOpenScenarioRecords(const std::string& scenarioDir)
{
    ScenarioRecordsLoad failure;
    LoadScenarioRecords(scenarioDir, OpenScenarioRecords(), &failure);
    return failure.message;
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

bool CreateScenario(const std::string& projectDir, const std::string& name, const std::string& sourceDir,
                    bool fromOpenScenario, std::string& newDir, std::string& message)
{
    if (!FindPathNoCase(JoinPath(projectDir, name)).empty()) {
        message = ScenarioExistsMessage(name);
        return false;
    }
    newDir = JoinPath(projectDir, name);
    FileResult made = MakeDirectory(newDir);
    if (!made.ok) {
        message = made.error;
        return false;
    }
    CopyScenarioFiles(sourceDir, newDir);
    CopyStoreFiles(sourceDir, newDir);
    if (hasPestFolder(sourceDir))
        CopyPestFiles(sourceDir, newDir);
    RetargetScenarioFiles(sourceDir, newDir, name);
    if (fromOpenScenario)
        DeleteTempFiles(newDir);
    CheckStore(LoadStore000(newDir));
    CheckStore(LoadStore001(newDir));
    CheckStore(LoadStore002(newDir));
    CheckStore(LoadStore003(newDir));
    CheckStore(LoadStore004(newDir));
    CheckStore(LoadStore005(newDir));
    CheckStore(LoadStore006(newDir));
    StampNewScenario(newDir);
    return true;
}

bool SaveScenarioAs(const std::string& projectDir, const std::string& scenarioDir, const std::string& newName,
                    const std::string& description, std::string& newDir)
{
    if (!FindPathNoCase(JoinPath(projectDir, newName)).empty())
        return false;
    newDir = JoinPath(projectDir, newName);
    if (!MakeDirectory(newDir).ok)
        return false;
    CopyScenarioFiles(scenarioDir, newDir);
    if (hasPestFolder(scenarioDir))
        CopyPestFiles(scenarioDir, newDir);
    CheckStore(LoadStore000(newDir));
    CheckStore(LoadStore002(newDir));
    CheckStore(LoadStore004(newDir));
    CheckStore(LoadStore003(newDir));
    CheckStore(LoadStore001(newDir));
    CheckStore(LoadStore005(newDir));
    CheckStore(LoadStore006(newDir));
    std::memset(g_masters.scenarioDescription, 0, sizeof g_masters.scenarioDescription);
    std::strncpy(g_masters.scenarioDescription, description.c_str(), 90);
    StampNewScenario(newDir);
    return true;
}

} // namespace nivor
