#ifndef CROPS_CROPPARAMETERROWS_H
#define CROPS_CROPPARAMETERROWS_H

// The per-crop plant, leaf-water and phosphorus parameters of the
// management record, one row each, as the crop parameters grid shows them:
// row 1 the crop entry, rows 2 to 22 one float[10] of CMasterm each, one
// element per selected crop (the crop's place in the selected crops).
// Generic crops (id below 2000) use every row; other crops only the rows
// marked for all crops.

#include <array>
#include <string>
#include <vector>

struct CMasterm;

struct CropParameterRow {
    const char* header;
    float* (*field)(CMasterm&); // the row's float[10]
    bool genericOnly;
    bool hasDefault;
    float defaultValue; // written where the stored value is exactly 0
    bool integer;
    int decimals;
    double min, max;
};

inline constexpr int kCropParameterRows = 21; // grid rows 2 to 22
inline constexpr int kLeafWaterPotentialRow = 15; // grid row
inline constexpr float kDefaultLeafWaterPotential = -100.0f;

// Grid rows 2 to 22 in order.
const std::array<CropParameterRow, kCropParameterRows>& CropParameterTable();
// The table row of a grid row (2..22).
const CropParameterRow& CropParameterAtGridRow(int gridRow);

bool IsGenericCropEntry(const std::string& entry);

// The crops the grid shows: the entries of the selected crops, at most 10.
std::vector<std::string> CropParameterCrops(const std::string& selectedCrops);

// Writes the defaults into the record where a shown crop's value is 0:
// rows marked for all crops for every crop, the generic rows for generic
// crops only.
void ApplyCropParameterDefaults(CMasterm& m, const std::vector<std::string>& crops);

struct CropParameterCheck {
    bool ok = true;
    int crop = -1; // 0-based: the first crop whose leaf water potential is not negative
};

// Stores values[c][k] (the text of grid row k + 2 of crop c; empty reads
// 0) into the record, but only when every crop's critical leaf water
// potential is negative; otherwise nothing is stored and the first crop
// that is not is named.
CropParameterCheck StoreCropParameters(CMasterm& m, const std::vector<std::vector<std::string>>& values);

#endif
