#ifndef CROPS_HERMESCROPOPENER_H
#define CROPS_HERMESCROPOPENER_H

// Opens the HERMES crop manager on a scenario folder's "HERMES.dat", with
// the database folder's "HERMES.dat" (databaseDir) as the base crops
// and header lines. Returns IDOK when the crops were saved, IDCANCEL
// otherwise; the crop selection page re-reads its HERMES list after IDOK.

#include <string>

int RunHermesCropManager(const std::string& scenarioFolder, const std::string& databaseDir);

#endif
