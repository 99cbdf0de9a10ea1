#include "crops/hermescropopener.h"

#include "crops/mnghermescrops.h"
#include "shared/workbenchdirs.h"

int RunHermesCropManager(const std::string& scenarioFolder)
{
    CMngHERMESCrops dlg(scenarioFolder, g_strDatabaseDir);
    return dlg.DoModal();
}
