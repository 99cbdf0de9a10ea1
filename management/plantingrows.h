#ifndef MANAGEMENT_PLANTINGROWS_H
#define MANAGEMENT_PLANTINGROWS_H

// The plantings of the management record as the rows of the planting
// page's grid, and back. A row holds the value texts of the grid's twenty
// columns (column 1 at index 0): combo cells their 0-based entry, dates
// "MMDDYYYY", numbers their text.
//   1 crop (entry of the selected crops)   11 harvest dependency (entry)
//   2 planting date                        12 growth stage (0..1)
//   3 density (seeds/ha)                   13 growth class (1-7)
//   4 row spacing (cm)                     14 threshold (%)
//   5 planting depth (cm)                  15 harvest date
//   6 method (entry)                       16 stubble height (cm)
//   7 emergence (days, -99 = not given)    17 harvest efficiency (0..1)
//   8 transplant material (kg/ha, -99)     18 harvest type (entry)
//   9 sprout length (cm, -99)              19 soil water at planting
//  10 transplant age (days, -99)           20 planting window (days)

#include <array>
#include <string>
#include <vector>

struct CMasterm;

constexpr int kPlantingCols = 20;
constexpr int kMaxPlantings = 200;

enum PlantingColumn : int {
    kColCrop = 1, kColPlantingDate = 2, kColDepth = 5, kColMethod = 6, kColEmergence = 7, kColPlantAge = 10,
    kColDependency = 11, kColGrowthStage = 12, kColGrowthClass = 13, kColThreshold = 14, kColHarvestDate = 15,
    kColHarvestType = 18,
};

inline constexpr const char* kPlantingMethods = "Seed\tTransplant\tPre-Germinated\t";
inline constexpr const char* kHarvestDependencies = "Growth Stage\tGrowth Class\tHarvest Date\t";
inline constexpr const char* kHarvestTypes =
    "Single/Seeds Only\tSingle/Above Ground\tSingle/Roots Only\tSingle/Above+Below Ground\t";

using PlantingCells = std::array<std::string, kPlantingCols>;

// Rows 1..npgs of the grid.
std::vector<PlantingCells> PlantingCellsFrom(const CMasterm& man);

// The dependency (1 growth stage, 2 growth class, 3 harvest date) whose
// list text this is; 0 for any other text.
int HarvestDependencyOfText(const std::string& text);

// The columns among 12-15 that do not apply under a dependency (1-3): the
// page clears and locks them, and unlocks the others.
std::vector<int> InapplicableHarvestColumns(int dependency);

// Stores the rows, in the order given, as the plantings; wholly empty rows
// are skipped. false with a message naming the first row without a
// planting date, or without a harvest date when the harvest depends on one;
// the record is then untouched.
bool StorePlantingCells(const std::vector<PlantingCells>& rows, CMasterm& man, std::string& message);

#endif
