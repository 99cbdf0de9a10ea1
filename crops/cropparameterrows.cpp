/*
 * Ties each crop parameter's grid row to its per-crop array in CMasterm through one table, so that
 * defaults, storing and row lookup follow the same order. ApplyCropParameterDefaults fills values
 * still at zero, and StoreCropParameters writes the grid's text back. Table index 0 is grid row 2,
 * and a crop's position in the list is its index in each array.
 */
#include "crops/cropparameterrows.h"

#include "crops/cropids.h"
#include "crops/cropselectionfiles.h"
#include "crops/customcrop.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterm.h"

namespace {

// Gives one row of a two-dimensional member the same form as the lambdas in the table: a float
// pointer indexed by crop.
template <int Row>
float* Canopy(CMasterm& m)
{
    return m.cropCanopyParams[Row];
}
template <int Row>
float* Phosphorus(CMasterm& m)
{
    return m.cropPhosphorusParams[Row];
}

constexpr double kBig = 999999, kHuge = 9999999;

// Inserting or moving a row shifts the grid rows after it, and kLeafWaterPotentialRow must follow.
// Phosphorus indices 3 and 5 have no row, so storing leaves them alone.
const std::array<CropParameterRow, kCropParameterRows> kRows{{
    {"Maximum Nitrogen Uptake Rate (g/plant/day)", [](CMasterm& m) { return m.cnup1; }, true, true, 5.5f, false, 2, 0, kBig},
    {"Photosynthate to Respire (0...1 /day)", [](CMasterm& m) { return m.alpha; }, true, true, 0.01f, false, 2, 0, kBig},
    {"Specific Leaf Density (g/LA)", [](CMasterm& m) { return m.convla; }, true, true, 8.5f, false, 2, 0, kBig},
    {"Plant Density Basis for Leaf Density  (# plants)", [](CMasterm& m) { return m.clbase; }, true, true, 85000, false, 2, 0, kBig},
    {"Propagule Age Effect (0...1)", [](CMasterm& m) { return m.sla3; }, true, true, 0.6f, false, 2, 0, kBig},
    {"Seed Age Effect (0...1)", [](CMasterm& m) { return m.sla4; }, true, true, 0.45f, false, 2, 0, kBig},
    {"Maximum Rooting Depth (m)", [](CMasterm& m) { return m.rdx; }, true, true, 2, false, 2, 0, kBig},
    {"Minimum Leaf Stomatal Resistance (s/m)", [](CMasterm& m) { return m.rst; }, false, true, 200, true, 0, 1, 2000},
    {"Nitrogen Sufficiency Index (0...1)", [](CMasterm& m) { return m.sufndx; }, true, true, 0.9f, false, 2, 0, 2},
    {"Luxurious Nitrogen Uptake Factor (0...1)", [](CMasterm& m) { return m.efflux; }, true, true, 1, false, 2, 0, 2},
    {"Sensitivity Index to Water Stress (0...1) *", [](CMasterm& m) { return m.wsi; }, true, false, 0, false, 2, 0, 2},
    {"Leaf Angle Orientation Parameter (0...5)", Canopy<0>, false, false, 0, false, 2, 0, 99},
    {"Critical Transpiration Temperature (7 deg C)", Canopy<1>, false, true, 7, false, 2, 0, 99},
    {"Critical Leaf Water Potential (-100m...-300m) ", Canopy<2>, false, true, kDefaultLeafWaterPotential, false, 2, -9999, 9999},
    {"Stomatal Resistance to Leaf Potential Exponent (0...20) ", Canopy<3>, false, true, 5, false, 2, 0, 99},
    {"Resistance of Leaf (1X10**5 m3s/kg )", Canopy<4>, false, true, 100000, false, 2, 0, kHuge},
    {"Biomass P Fraction @ Emergence", Phosphorus<0>, false, true, 0.024f, false, 5, 0, kHuge},
    {"Biomass P Fraction @ Maturity", Phosphorus<1>, false, true, 0.0008f, false, 5, 0, kHuge},
    {"Biomass P Fraction @ 50% Maturity", Phosphorus<2>, false, true, 0.016f, false, 5, 0, kHuge},
    {"P Uptake Distribution Parameter", Phosphorus<4>, false, true, 10, false, 2, 0, kHuge},
    {"P Stress Calculation (0=disabled; 1=enabled)", Phosphorus<6>, false, false, 0, false, 2, 0, kHuge},
}};

float CellValue(const std::string& text)
{
    // Text that ParseFloat does not accept counts as 0.
    float v = 0;
    return ParseFloat(text, v) == NumberStatus::Ok ? v : 0.0f;
}

} // namespace

const std::array<CropParameterRow, kCropParameterRows>& CropParameterTable()
{
    return kRows;
}

const CropParameterRow& CropParameterAtGridRow(int gridRow)
{
    // Grid row 2 gives index 0. Row 1 wraps to a huge index, so at() throws for it as for rows
    // past the end.
    return kRows.at(std::size_t(gridRow - 2));
}

bool IsGenericCropEntry(const std::string& entry)
{
    return CropId(entry) <= kLastGenericId;
}

std::vector<std::string> CropParameterCrops(const std::string& selectedCrops)
{
    std::vector<std::string> crops = SplitSelectedCrops(selectedCrops);
    // Positions in this list index the per-crop arrays, hence the cut.
    if (crops.size() > std::size_t(kMaxSelectedCrops))
        crops.resize(std::size_t(kMaxSelectedCrops));
    return crops;
}

void ApplyCropParameterDefaults(CMasterm& m, const std::vector<std::string>& crops)
{
    for (std::size_t c = 0; c < crops.size() && c < std::size_t(kMaxSelectedCrops); ++c) {
        const bool generic = IsGenericCropEntry(crops[c]);
        for (const CropParameterRow& row : kRows) {
            float& v = row.field(m)[c];
            // Zero means not set, so a 0 the user stored is replaced as well. For crop 7001 a zero
            // rst becomes 200, while a zero cnup1 stays because that row is for generic crops
            // only.
            if (row.hasDefault && v == 0 && (generic || !row.genericOnly))
                v = row.defaultValue;
        }
    }
}

CropParameterCheck StoreCropParameters(CMasterm& m, const std::vector<std::vector<std::string>>& values)
{
    const std::size_t crops = std::min(values.size(), std::size_t(kMaxSelectedCrops));
    const std::size_t lwp = std::size_t(kLeafWaterPotentialRow - 2);
    // Every crop is checked before anything is written, so a refusal leaves m unchanged and gives
    // the first failing crop, counted from 0. A missing or unreadable cell reads as 0 and is
    // refused too.
    for (std::size_t c = 0; c < crops; ++c) {
        const std::string text = lwp < values[c].size() ? values[c][lwp] : std::string();
        if (CellValue(text) >= 0)
            return {false, int(c)};
    }
    // Cells missing from a crop's column are stored as 0; crops past values.size() keep what they
    // had.
    for (std::size_t c = 0; c < crops; ++c)
        for (std::size_t k = 0; k < kRows.size(); ++k)
            kRows[k].field(m)[c] = k < values[c].size() ? CellValue(values[c][k]) : 0.0f;
    return {};
}
