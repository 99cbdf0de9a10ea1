#ifndef ESTIMATION_CASESCENARIOS_H
#define ESTIMATION_CASESCENARIOS_H

// Scenarios made from parameter sets of an uncertainty run: "Field-Case3"
// is a copy of the open scenario "Field" whose inputs hold set 3's values
// (PEST runs the model once on them and the engine files are imported
// back). No message boxes: every outcome comes back as text.

#include "shared/casescenariofile.h"

#include <cstdint>
#include <string>
#include <vector>

class CPestRunner;
class CPestFileWriter;

namespace nivor {

std::string UncertaintyCaseExistsMessage(int setNumber);

struct CaseScenarioResult {
    bool made = false;
    std::string message;  // why not, or what went wrong on the way (the scenario then exists)
    std::string dir;
};

// Makes the case scenario of set n from the runner's scenario (its copy
// goes into the runner's project). PARREP and PEST run in a folder of the
// copy's own (shared/runfolder.h), published into the copy only when PEST
// ran the model on the set's values; the runner works there meanwhile and
// is set back to its scenario afterwards. The caller reloads its records.
CaseScenarioResult CreateCaseScenario(int setNumber, CPestRunner& runner);

// The set numbers the page's "Use" column marks: rows whose first cell
// reads as a non-zero integer give the number of their second cell.
std::vector<int> MarkedSets(const std::vector<std::pair<std::string, std::string>>& useAndSet);

} // namespace nivor

#endif
