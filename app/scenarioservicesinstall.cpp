#include "app/scenarioservicesinstall.h"

#include "app/legacyimport.h"
#include "app/scenariocopy.h"
#include "app/scenarionew.h"
#include "shared/scenarioservices.h"
#include "shared/workbenchdirs.h"

void InstallScenarioServices()
{
    nivor::ScenarioServices& services = nivor::GetScenarioServices();
    services.importFromLegacyFolder = [](const std::string& folder) {
        g_strLegacyImportDir = folder;
        return ImportFromLegacyFiles(folder);
    };
    services.promoteNewCultivarFiles = [](const std::string& folder) { PromoteNewCultivarFiles(folder); };
    services.saveScenarioAs = [](const std::string& projectDir, const std::string& scenarioDir,
                                 const std::string& newName, const std::string& description, std::string& newDir) {
        return nivor::SaveScenarioAs(projectDir, scenarioDir, newName, description, newDir);
    };
    services.retargetScenarioFiles = [](const std::string& sourceDir, const std::string& newDir,
                                        const std::string& newName) {
        return nivor::RetargetScenarioFiles(sourceDir, newDir, newName);
    };
    services.loadScenarioRecords = [](const std::string& scenarioDir) { return nivor::LoadScenarioRecords(scenarioDir); };
}
