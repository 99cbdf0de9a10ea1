#ifndef SHARED_CMASTERI_H
#define SHARED_CMASTERI_H

// The scenario's initial system state, per soil horizon: water and temperature, soil
// chemistry, organic-matter, biomass, mineral and phosphorus pools, residual pesticide, and
// whether the soil is reset to this state. Stored raw as "qvzzzz.001" (1784 bytes).
//
// Layout rules as CMasterp: 32-bit int and float, little-endian, row-major; arrays of 10 per
// horizon (the first nhor of the site record used), arrays of 3 per pesticide (first npest).
// Indices count from 0; the pages number the slots of a row from 1.
//
// No constructor: the global starts zero-filled; declare a local as CMasteri rec{}.

#include "shared/recordutil.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct CMasteri {
    // first word of every image: kept as read, written back, never interpreted
    int32_t reservedWord;
    // per horizon, initial soil water potential (tensiometric potential in -cm of water); used
    // when hydraulicStateMode = 0
    float initialSoilWaterPotential[10];
    // per horizon, initial volumetric water content; used when hydraulicStateMode is not 0
    float initialWaterContent[10];
    float initialSoilTemperature[10];  // per horizon, initial soil temperature (degrees C)
    // component-major (component k of horizon i at 0x7C + 40 k + 4 i): [0] pH, [1] partial
    // pressure of CO2 gas (atm), [2] soil CEC (meq/100g), [3] to [7] fractions of exchangeable Ca,
    // Na, Mg, NH4 and Al ions (the page asks that the five fractions sum to 1.0 or 0.0; nothing
    // checks it)
    float chemistryProfile[8][10];
    // per horizon, concentrations of Ca, Na, Mg, Cl, HCO3, SO4, Al and CO3 in that order (ug/g
    // soil)
    float ionConcentrations[10][8];
    float waterAdjustmentFactor[10];   // per horizon, chemistry adjustment factor (g H2O/g soil)
    // per horizon: [0] slow residue, [1] fast residue, [2] fast humus, [3] intermediate humus, [4]
    // slow humus (ug-C/g); [6] aerobic heterotrophs, [7] autotrophs, [8] anaerobic heterotrophs
    // (organisms/g); [9] urea-N, [10] NO3-N, [11] NH4-N (ug-N/g); [5], [12] and [13] are not shown
    // by the pages and are set to 0 whenever pools are read back
    float initialPools[10][14];
    // per pesticide, residual pesticide on the residue cover (ug/cm^2)
    float initialPestOnResidue[3];
    // per horizon and pesticide, residual pesticide in the soil (ug/g soil)
    float initialPestInSoil[10][3];
    // input mode of the initial hydraulic state: 0 soil water potential, 1 volumetric water
    // content (the writer takes every value but 0 as 1)
    int32_t hydraulicStateMode;
    // per horizon, the lime, gypsum and gibbsite salt-solid switches, 0 or 1 (1 is written as " T
    // "
    int32_t chemistryFlags[10][3];
    // reset the soil to the initial state: 0 no (run continuously, the default), 1 on the planting
    // day, 2 on the starting day of each year
    int32_t resetInitialState;
    // per horizon: [0] initial labile P, [1] initial stable organic P, [2] fresh organic P
    // (kg/ha), [3] ratio of stable to active inorganic P (4.0 by default); the block added when
    // the image grew from 1624 bytes
    float initialPhosphorusPools[10][4];
};

inline constexpr std::size_t kMasteriImageSize = 1784;
static_assert(sizeof(CMasteri) == kMasteriImageSize);
static_assert(std::is_trivially_copyable_v<CMasteri> && std::is_standard_layout_v<CMasteri>);
static_assert(offsetof(CMasteri, reservedWord) == 0x0);
static_assert(offsetof(CMasteri, initialSoilWaterPotential) == 0x4);
static_assert(offsetof(CMasteri, initialWaterContent) == 0x2C);
static_assert(offsetof(CMasteri, initialSoilTemperature) == 0x54);
static_assert(offsetof(CMasteri, chemistryProfile) == 0x7C);
static_assert(offsetof(CMasteri, ionConcentrations) == 0x1BC);
static_assert(offsetof(CMasteri, waterAdjustmentFactor) == 0x2FC);
static_assert(offsetof(CMasteri, initialPools) == 0x324);
static_assert(offsetof(CMasteri, initialPestOnResidue) == 0x554);
static_assert(offsetof(CMasteri, initialPestInSoil) == 0x560);
static_assert(offsetof(CMasteri, hydraulicStateMode) == 0x5D8);
static_assert(offsetof(CMasteri, chemistryFlags) == 0x5DC);
static_assert(offsetof(CMasteri, resetInitialState) == 0x654);
static_assert(offsetof(CMasteri, initialPhosphorusPools) == 0x658);

#endif
