/*
 * Fills the shared service table with lambdas that forward to the application's own functions, so
 * callers reach them through the table without including these app headers. None captures
 * anything, so each works only on its arguments.
 */
#include "app/scenarioservicesinstall.h"

#include "app/legacyimport.h"
#include "app/scenariocopy.h"
#include "app/scenarionew.h"
#include "shared/scenarioservices.h"

void InstallScenarioServices()
{
    // Held by reference: the assignments below must land in the shared table, not in a local copy.
    nivor::ScenarioServices& services = nivor::GetScenarioServices();
    // The one folder serves as both folder arguments of the import.
    services.importFromLegacyFolder = [](const std::string& folder, ScenarioRecords& records) {
        return ImportFromLegacyFiles(folder, folder, records);
    };
    services.promoteNewCultivarFiles = [](const std::string& folder) { return PromoteNewCultivarFiles(folder); };
    // newDir and records are passed on by reference, so what the copy writes there reaches the
    // caller.
    services.saveScenarioAs = [](const std::string& projectDir, const std::string& scenarioDir,
                                 const std::string& newName, const std::string& description, std::string& newDir,
                                 ScenarioRecords& records) {
        return nivor::SaveScenarioAs(projectDir, scenarioDir, newName, description, newDir, records);
    };
    services.retargetScenarioFiles = [](const std::string& sourceDir, const std::string& newDir,
                                        const std::string& newName) {
        return nivor::RetargetScenarioFiles(sourceDir, newDir, newName);
    };
}
