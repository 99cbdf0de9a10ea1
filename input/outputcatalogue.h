#ifndef INPUT_OUTPUTCATALOGUE_H
#define INPUT_OUTPUTCATALOGUE_H

// The two fixed lists of output variables the engine can report: scalar
// (one value a day) and soil-profile (one value a layer a day). Each row is
// a line of the output page's list box and the engine's variable number it
// stands for; group headers and the blank rows between groups have code 0.
// Headers are flush left, variables indented by six blanks:
//
//   "Hydrology Outputs"                            0
//   "      Accumulated precipitation (cm)"         1
//   ...
//   ""                                             0
//
// The codes are what CMastero stores (scalarOutCodes, profileOutCodes).

#include <string>
#include <vector>

struct OutputCatalogueRow {
    std::string text;
    int code = 0; // the engine's variable number; 0 = header or blank row
};

// 122 rows: 8 groups, 107 variables with codes 1 to 107.
const std::vector<OutputCatalogueRow>& ScalarOutputCatalogue();
// 67 rows: 6 groups, 56 variables with codes 1 to 58 except 52 and 53.
const std::vector<OutputCatalogueRow>& ProfileOutputCatalogue();

// The 0-based row of the first variable with this code; -1 when none.
int CatalogueRowOfCode(const std::vector<OutputCatalogueRow>& catalogue, int code);

#endif
