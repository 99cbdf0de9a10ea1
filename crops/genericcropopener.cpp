#include "crops/genericcropopener.h"

#include "crops/genericcropset.h"
#include "crops/mnggenericcrop.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"

int RunGenericCropManager(const std::string& scenarioFolder)
{
    CMngGenericCrop dlg(nivor::JoinPath(g_strDatabaseDir, kCropFileName),
                        nivor::JoinPath(scenarioFolder, kCropFileName));
    return dlg.DoModal();
}
