#ifndef CROPS_GENERICCROPOPENER_H
#define CROPS_GENERICCROPOPENER_H

// Opens the generic crop manager on a scenario folder's "plgen.dat", with
// the database folder's "plgen.dat" (databaseDir) as the crops to
// derive from. Returns IDOK when the crops were saved, IDCANCEL otherwise;
// the crop selection page re-reads its generic crops after IDOK. After
// IDOK, idChanges (when given) holds how saving renumbered the crops the
// file held (GenericCropSet::SavedIdChanges).

#include <map>
#include <string>

int RunGenericCropManager(const std::string& scenarioFolder, const std::string& databaseDir,
                          std::map<int, int>* idChanges = nullptr);

#endif
