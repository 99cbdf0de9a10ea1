#include "app/scenarionew.h"

#include "app/scenariocopy.h"
#include "app/scenariofile.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/distinputsettings.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"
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

StoreResult LoadScenarioRecords(const std::string& scenarioDir)
{
    // Read into copies first: a scenario that cannot be read leaves the
    // records of the one open before whole.
    auto settings = std::make_unique<CMasters>();
    auto output = std::make_unique<CMastero>();
    auto initial = std::make_unique<CMasteri>();
    auto management = std::make_unique<CMasterm>();
    auto site = std::make_unique<CMasterp>();
    auto pest = std::make_unique<CPestSettings>();
    auto ranges = std::make_unique<CDistInputSettings>();
    StoreResult r =
        LoadStores(scenarioDir, *settings, *output, *initial, *management, *site, *pest, *ranges);
    if (!r.ok)
        return r;
    g_masters = *settings;
    g_mastero = *output;
    g_masteri = *initial;
    g_masterm = *management;
    g_masterp = *site;
    g_PestSettings = *pest;
    g_DistInputSettings = *ranges;
    return r;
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
    if (const StoreResult r = LoadScenarioRecords(newDir); !r.ok) {
        message = r.message;
        return false;
    }
    StampNewScenario(newDir);
    return true;
}

bool SaveScenarioAs(const std::string& projectDir, const std::string& scenarioDir, const std::string& newName,
                    const std::string& description, std::string& newDir, std::string* message)
{
    if (!FindPathNoCase(JoinPath(projectDir, newName)).empty()) {
        if (message)
            *message = ScenarioExistsMessage(newName);
        return false;
    }
    newDir = JoinPath(projectDir, newName);
    if (!MakeDirectory(newDir).ok)
        return false;
    CopyScenarioFiles(scenarioDir, newDir);
    if (hasPestFolder(scenarioDir))
        CopyPestFiles(scenarioDir, newDir);
    if (const StoreResult r = LoadScenarioRecords(newDir); !r.ok) {
        if (message)
            *message = r.message;
        return false;
    }
    std::memset(g_masters.scenarioDescription, 0, sizeof g_masters.scenarioDescription);
    std::strncpy(g_masters.scenarioDescription, description.c_str(), 90);
    StampNewScenario(newDir);
    return true;
}

} // namespace nivor
