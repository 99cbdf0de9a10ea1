/*
 * Runs the HERMES crop manager modally and returns its result unchanged.
 */
#include "crops/hermescropopener.h"

#include "crops/mnghermescrops.h"

int RunHermesCropManager(const std::string& scenarioFolder, const std::string& databaseDir)
{
    CMngHERMESCrops dlg(scenarioFolder, databaseDir);
    return dlg.DoModal();
}
