#ifndef CROPS_DSSATOPENER_H
#define CROPS_DSSATOPENER_H

// Opens the DSSAT species and cultivar dialog on the scenario in
// `scenarioDir`. Returns IDOK when the cultivar files were rewritten,
// IDCANCEL otherwise; the crop selection page re-reads its DSSAT crops
// after IDOK.

#include <string>

int RunDssatSelection(const std::string& scenarioDir);

#endif
