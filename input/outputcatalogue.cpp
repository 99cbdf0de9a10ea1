/*
 * Turns two tables of grouped variable names into flat row lists that a list box can show line by
 * line. Build flattens a table into header, variable and blank rows; each catalogue function runs
 * it once, on its first call, and returns the same vector from then on. Row numbers are positions
 * that follow from the tables' order, while codes are the numbers written beside the names.
 * CatalogueRowOfCode goes from a code back to its row.
 */
#include "input/outputcatalogue.h"

#include <utility>

namespace {

// Source form of one block of rows. The texts are string literals that Build copies into the rows.
// The int of each pair is the variable's code and must not be 0, which marks a row that is no
// variable.
struct Group {
    const char* header;
    std::vector<std::pair<int, const char*>> variables;
};

// A group of n variables gives n + 1 rows, plus a blank row ahead of it unless it comes first. The
// scalar table opens with 13 hydrology variables: its header is row 0, the variables are rows 1 to
// 13, row 14 is blank and row 15 is the evapotranspiration header.
std::vector<OutputCatalogueRow> Build(const std::vector<Group>& groups)
{
    std::vector<OutputCatalogueRow> rows;
    for (const Group& g : groups) {
        // Testing for rows already written keeps a blank line from opening the list, and none
        // follows the last group.
        if (!rows.empty())
            rows.push_back({"", 0});
        rows.push_back({g.header, 0});
        for (const auto& [code, text] : g.variables)
            rows.push_back({std::string(6, ' ') + text, code});
    }
    return rows;
}

// The order here sets the row numbers; codes need not ascend (89 follows 2). Stored selections
// hold codes, so moving a line keeps them valid, whereas changing a code makes stored records
// select something else. Each code may stand here only once, because a lookup stops at its first
// match.
const std::vector<Group> kScalarGroups = {
    {"Hydrology Outputs",
     {{1, "Accumulated precipitation (cm)"},
      {2, "Accumulated infiltration (cm)"},
      {89, "Depth of water table (cm)"},
      {90, "Water out tile drain (cm/day)"},
      {47, "H2O flux at brkth node (cm/day)"},
      {48, "Temp at brkth node (C)"},
      {42, "Water flux into GW(cm/day)"},
      {43, "Heat flux into GW (MJ/cm2/day)"},
      {35, "Net runoff (cm)"},
      {36, "Total runoff (cm)"},
      {37, "Runon (cm)"},
      {38, "Runon erosion"},
      {4, "Total erosion"}}},
    {"Evapotranspiration Outputs",
     {{5, "Actual evaporation (cm)"},
      {6, "Actual transpiration (cm)"},
      {22, "Actual evapotranspiration (cm)"},
      {39, "Potential evaporation (cm)"},
      {40, "Potential transpiration (cm)"},
      {88, "Potential evapotranspiration (cm)"}}},
    {"Residue Outputs",
     {{82, "Residue cover (%)"},
      {95, "Surface residue mass (kg/ha)"},
      {96, "C:N ratio of surface residue"},
      {97, "Standing dead residue mass (kg/ha)"},
      {98, "C:N ratio of standing dead"}}},
    {"Nitrogen Outputs",
     {{15, "Total NO3-N in profile (kg/ha)"},
      {74, "Total usable nitrogen (kg/ha)"},
      {86, "NO3-N mass lost to RO (kg/ha)"},
      {91, "NO3-N mass out drain (ug/cm2)"},
      {44, "NO3 flux into GW (ug/cm2/day)"},
      {3, "NO3-N conc at brkth node (ug/g)"},
      {75, "NO3 flux at brkth node (ug/cm2)"},
      {7, "NO3-N eroded"},
      {87, "NH4-N mass lost to RO (kg N/ha)"},
      {45, "PO4 flux into GW (ug/day)"},
      {46, "PO4 conc at brkth node (ug/g)"},
      {19, "Mineralization (kg N/ha)"},
      {20, "Volatilization (kg N/ha)"},
      {21, "Nitrification (kg N/ha)"}}},
    {"Pesticide Outputs",
     {{26, "Pest#1 on plants/mulch(kg/ha)"},
      {29, "Pest#1 on soil surface (kg/ha)"},
      {32, "Pest#1 in soil profile (kg/ha)"},
      {76, "Pest#1 flux at brkth node (ug/cm2)"},
      {8, "Pest#1 conc at brkth node (ug/g)"},
      {83, "Pest#1 mass lost to RO (ug/cm2)"},
      {92, "Pest#1 mass out drain (ug/cm2)"},
      {23, "Pest#1 eroded"},
      {27, "Pest#2 on plants/mulch(kg/ha)"},
      {30, "Pest#2 on soil surface (kg/ha)"},
      {33, "Pest#2 in soil profile (kg/ha)"},
      {77, "Pest#2 flux at brkth node (ug/cm2)"},
      {9, "Pest#2 conc at brkth node (ug/g)"},
      {84, "Pest#2 mass lost to RO (ug/cm2)"},
      {93, "Pest#2 mass out drain (ug/cm2)"},
      {24, "Pest#2 eroded"},
      {28, "Pest#3 on plants/mulch(kg/ha)"},
      {31, "Pest#3 on soil surface (kg/ha)"},
      {34, "Pest#3 in soil profile (kg/ha)"},
      {78, "Pest#3 flux at brkth node (ug/cm2)"},
      {10, "Pest#3 conc at brkth node (ug/g)"},
      {85, "Pest#3 mass lost to RO (ug/cm2)"},
      {94, "Pest#3 mass out drain (ug/cm2)"},
      {25, "Pest#3 eroded"}}},
    {"Plant Growth Outputs",
     {{11, "Leaf area index"},
      {12, "Plant height (cm)"},
      {13, "Plant area cover (%)"},
      {14, "Depth of roots (cm)"},
      {16, "Water stress"},
      {17, "Temperature stress"},
      {18, "Nutrient stress"},
      {41, "Total plant stress"},
      {49, "Plant growth stage"},
      {50, "Number of live plants"},
      {51, "Number of dormant seeds"},
      {52, "Number of germinating plants"},
      {53, "Number of emergent plants"},
      {54, "Number of juvenile plants"},
      {55, "Number of vegetative plants"},
      {56, "Number of flowering plants"},
      {57, "Number of harvestable plants"},
      {58, "Leaf biomass (g)"},
      {59, "Stem biomass (g)"},
      {60, "Propagule biomass (g)"},
      {61, "Root biomass (g)"},
      {62, "Seed biomass (g)"},
      {63, "Standing dead biomass (g)"},
      {64, "Litter biomass (g)"},
      {65, "Dead root biomass (g)"},
      {66, "Leaf nitrogen (g-N)"},
      {67, "Stem nitrogen (g-N)"},
      {68, "Propagule nitrogen (g-N)"},
      {69, "Root nitrogen (g-N)"},
      {70, "Seed nitrogen (g-N)"},
      {71, "Standing dead nitrogen (g-N)"},
      {72, "Litter nitrogen (g-N)"},
      {73, "Dead root nitrogen (g-N)"},
      {79, "Total above grd biomass (kg/ha)"},
      {80, "Total above grd dead BM (kg/ha)"},
      {81, "Total root biomass (kg/ha)"}}},
    {"Soil Profile Gas Outputs",
     {{99, "Total N2O (kg N/ha)"},
      {100, "Total NxO (kg N/ha)"},
      {101, "Total CH4 (kg C/ha)"},
      {102, "Total CO2 (kg C/ha)"}}},
    {"Phosphorus Outputs",
     {{103, "DRP loss Runoff (gm P/ha)"},
      {104, "PP loss Runoff (gm P/ha)"},
      {105, "DRP loss Tile (gm P/ha)"},
      {106, "PP loss Tile (gm P/ha)"},
      {107, "Plant P Uptake(gm P /ha)"}}},
};

// Numbered separately from the scalar codes: 42 is the pressure head in row 2 here, but a water
// flux in row 7 of the scalar list. A code therefore means something only together with its
// catalogue.
const std::vector<Group> kProfileGroups = {
    {"Hydrology Outputs",
     {{1, "Soil water content (vol)"},
      {42, "Pressure head (cm)"},
      {39, "Moisture flux (cm/day)"},
      {2, "Temperature (C)"},
      {40, "Heat flux (MJ/cm2)"},
      {19, "Soil bulk density (g/cm3)"},
      {20, "Macropore percent"},
      {36, "Hydraulic conductivity  (cm/hr)"}}},
    {"Nutrient Outputs",
     {{8, "NO3-N conc. (ug/g)"},
      {10, "NH4-N conc. (ug/g)"},
      {41, "Urea-N (ug/g)"},
      {51, "Fraction organic carbon"},
      {3, "Slow residue pool (ug-C/g)"},
      {4, "Fast residue pool (ug-C/g)"},
      {5, "Fast humus pool (ug-C/g)"},
      {6, "Intermediate humus pool (ug-C/g)"},
      {7, "Slow humus pool (ug-C/g)"},
      {16, "Aerobic heterotrophs (#org/g)"},
      {17, "Anaerobic heterotrophs (#org/g)"},
      {18, "Autotrophs (#org/g)"},
      {11, "Mineralized NO3-N (kg N/ha)"},
      {13, "Nitrification (kg N/ha)"},
      {12, "Denitrification (kg N/ha)"},
      {14, "Immobile NO3-N (kg N/ha)"},
      {9, "Flux of NO3-N (ug/cm2)"},
      {21, "PO4-P conc. (ug/g)"},
      {22, "Flux of soluble PO4-P"},
      {23, "Mineral PO4-P"},
      {24, "Immobile PO4-P"}}},
    {"Pesticide Outputs",
     {{25, "Pest#1 conc. absorb. (ug/g)"},
      {28, "Pest#1 conc. in soln. (mg/L)"},
      {31, "Pest#1 total mass (kg/ha)"},
      {26, "Pest#2 conc. absorb. (ug/g)"},
      {29, "Pest#2 conc. in soln. (mg/L)"},
      {32, "Pest#2 total mass (kg/ha)"},
      {30, "Pest#3 conc. in soln. (mg/L)"},
      {27, "Pest#3 conc. absorb. (ug/g)"},
      {33, "Pest#3 total mass (kg/ha)"}}},
    {"Plant Growth Outputs",
     {{50, "Root mass (g/plant)"},
      {34, "Root nitrogen (g-N/plant)"},
      {38, "Plant water uptake (cm/ha)"},
      {35, "Nitrogen uptake (kg-N/ha)"}}},
    {"Soil Chemistry Outputs",
     {{15, "Soil pH"},
      {37, "Ionic strength (moles/L)"},
      {43, "Calcium (ug/g)"},
      {44, "Sodium (ug/g)"},
      {45, "Magnesium (ug/g)"},
      {46, "Chlorine (ug/g)"},
      {47, "HCO3 (ug/g)"},
      {48, "SO4 (ug/g)"},
      {49, "Aluminum (ug/g)"}}},
    {"Soil Gas Outputs",
     {{54, "N2O (kg N/ha)"},
      {55, "NxO (kg N/ha)"},
      {56, "CH4 (kg C/ha)"},
      {57, "CO2 (kg C/ha)"},
      {58, "Fraction organic nitrogen"}}},
};

} // namespace

const std::vector<OutputCatalogueRow>& ScalarOutputCatalogue()
{
    // Built on first use and kept until the program ends, so references to it stay valid.
    // kScalarGroups must be constructed by then, which rules out calls from another file's static
    // initialisers.
    static const std::vector<OutputCatalogueRow> rows = Build(kScalarGroups);
    return rows;
}

const std::vector<OutputCatalogueRow>& ProfileOutputCatalogue()
{
    // Same lifetime and same condition on the first call as the scalar list, with kProfileGroups
    // as the source.
    static const std::vector<OutputCatalogueRow> rows = Build(kProfileGroups);
    return rows;
}

// Scans from the top. In the scalar list code 4 gives row 13, the last hydrology line, and code 5
// gives row 16, past the blank row and the next header.
int CatalogueRowOfCode(const std::vector<OutputCatalogueRow>& catalogue, int code)
{
    // Headers and blank rows carry 0 too; without this test a lookup of 0 would return row 0, the
    // first header.
    if (code == 0)
        return -1;
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].code == code)
            return int(i);
    return -1;
}
