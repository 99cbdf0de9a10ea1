#ifndef TESTS_APP_EXAMPLEMANAGEMENT_H
#define TESTS_APP_EXAMPLEMANAGEMENT_H

// The example project's cutting and yearly CO2 series: a forage cutting in
// August 2021 and the CO2 of 2020 and 2021, put into the scenario's
// management store image and its "FORGMOW.DAT" (comment lines from the
// start-up template) and "yearco2.dat", as the cutting and CO2 dialogs
// keep them. The default scenario of the start-up folder has neither: its
// folder holds the template "FORGMOW.DAT".

#include <string>

namespace example {

bool AddCuttingAndCo2(const std::string& scenarioDir, const std::string& startupDir, std::string& message);

} // namespace example

#endif
