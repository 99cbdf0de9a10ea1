/*
 * Builds both crop file paths, runs the dialog modally and returns its result; a caller's map is
 * overwritten on every run, and is empty unless the result is IDOK.
 */
#include "crops/genericcropopener.h"

#include "crops/genericcropset.h"
#include "crops/mnggenericcrop.h"
#include "shared/paths.h"

int RunGenericCropManager(const std::string& scenarioFolder, const std::string& databaseDir,
                          std::map<int, int>* idChanges)
{
    CMngGenericCrop dlg(nivor::JoinPath(databaseDir, kCropFileName),
                        nivor::JoinPath(scenarioFolder, kCropFileName));
    const int result = dlg.DoModal();
    if (idChanges)
        *idChanges = result == IDOK ? dlg.SavedIdChanges() : std::map<int, int>{};
    return result;
}
