#ifndef CROPS_DSSATOPENER_H
#define CROPS_DSSATOPENER_H

// Opens the DSSAT species and cultivar dialog on the scenario in
// `scenarioDir`, whose site record is `site`. Returns IDOK when the cultivar files were rewritten,
// IDCANCEL otherwise; the crop selection page re-reads its DSSAT crops
// after IDOK.

#include <string>

struct CMasterp;

int RunDssatSelection(const std::string& scenarioDir, const CMasterp& site, const std::string& databaseDir);

#endif
