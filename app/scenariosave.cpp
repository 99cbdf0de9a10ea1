/*
 * Saves a scenario's settings image and its two text files through a single SaveStoreImages call,
 * and on failure works out from the store's detail text which file to report.
 */
#include "app/scenariosave.h"

#include "app/ipnames.h"
#include "app/scenariofile.h"
#include "shared/cmasters.h"

namespace nivor {

ScenarioSaveResult SaveScenarioFiles(const std::string& scenarioDir, const CMasters& settings,
                                     const std::string& scenarioFileText, const std::string& ipnamesText)
{
    const std::string scenarioFile = ScenarioFilePath(scenarioDir);
    const std::string ipnames = IpnamesPath(scenarioDir);
    ScenarioSaveResult r;
    r.store = SaveStoreImages(scenarioDir, {ImageOf(settings)}, {{scenarioFile, scenarioFileText}, {ipnames, ipnamesText}});
    if (r.store.ok)
        return r;
    // The path must stand at position 0, since further lines of the detail may name other files.
    // When neither text file's path starts it, the failure is put down to the settings.
    const auto names = [&r](const std::string& path) { return r.store.detail.rfind(path + ": ", 0) == 0; };
    r.failed = names(scenarioFile) ? ScenarioSaveResult::Failed::ScenarioFile
               : names(ipnames)    ? ScenarioSaveResult::Failed::Ipnames
                                   : ScenarioSaveResult::Failed::Settings;
    return r;
}

} // namespace nivor
