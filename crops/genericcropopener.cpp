#include "crops/genericcropopener.h"

#include "crops/genericcropset.h"
#include "crops/mnggenericcrop.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"

int RunGenericCropManager(const std::string& scenarioFolder, std::map<int, int>* idChanges)
{
    CMngGenericCrop dlg(nivor::JoinPath(g_strDatabaseDir, kCropFileName),
                        nivor::JoinPath(scenarioFolder, kCropFileName));
    const int result = dlg.DoModal();
    if (idChanges)
        *idChanges = result == IDOK ? dlg.SavedIdChanges() : std::map<int, int>{};
    return result;
}
