#ifndef CROPS_GENERICCROPOPENER_H
#define CROPS_GENERICCROPOPENER_H

// Opens the generic crop manager on a scenario folder's "plgen.dat", with
// the database folder's "plgen.dat" (g_strDatabaseDir) as the crops to
// derive from. Returns IDOK when the crops were saved, IDCANCEL otherwise;
// the crop selection page re-reads its generic crops after IDOK.

#include <string>

int RunGenericCropManager(const std::string& scenarioFolder);

#endif
