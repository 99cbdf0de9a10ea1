#ifndef SHARED_CMASTERO_H
#define SHARED_CMASTERO_H

// The scenario's output and simulation controls: selected output variables, debugging
// output, restart from a saved state, number of passes, switches of model components.
// Stored raw as "qvzzzz.003" (260 bytes; 32-bit int, little-endian).
//
// No constructor: the global starts zero-filled; declare a local as CMastero rec{}.

#include "shared/recordutil.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Values of CMastero::debugFlag, in the order of the debugging page's radio choices.
enum DebugFlag : int32_t {
    kDebugNone = 0,
    kDebugVerifyBreakpointRain = 2,
    kDebugVerifyDailyMet = 1,
    kDebugWaterBalanceStep = -1,
    kDebugWaterBalanceDaily = -2,
    kDebugRichardsByLayer = -3,
    kDebugNutrientProfileDaily = -4,
    kDebugNutrientLayerDaily = -5,
    kDebugPlantModel = -7,
    kDebugPlantModelNoStress = -8,
    kDebugPesticide = -9,
    kDebugInfiltration = -10,
    kDebugSixInchLayers = -11,
    kDebugTolk = -12,
    kDebugStateInit = -13,
};

struct CMastero {
    // first word of every image: kept as read, written back, never interpreted
    int32_t reservedWord;
    int32_t nScalarOut;                // number of scalar output variables selected, 0..20
    // number of soil-profile (vector) output variables selected, 0..20
    int32_t nProfileOut;
    // codes of the selected scalar output variables (first nScalarOut used)
    int32_t scalarOutCodes[20];
    // codes of the selected soil-profile output variables (first nProfileOut used)
    int32_t profileOutCodes[20];
    // switches of the output-variables page, 1 = on: [0] tabular output of the soil-profile
    // variables, [1] tabular output of the scalar variables, [2] post-simulation graphics of the
    // soil-profile variables, [3] post-simulation graphics of the scalar variables; the page sets
    // a switch when any row of that kind shows 1 in that column; the observed-data sheet sets [2]
    // to 1 when it is 0 before it saves the record
    int32_t outputSwitches[4];
    // node number at which breakthrough values are monitored (0 is stored as 1)
    int32_t breakthroughNode;
    int32_t debugFlag;                 // model debugging output code (see DebugFlag)
    int32_t chemEquilibrium;           // chemical equilibrium simulation on: 1, off: 0
    // answer to "Disable Microbial Growth Simulation?" as radio index: 0 yes (run with default
    // microbial populations), 1 no
    int32_t microbialGrowthChoice;
    // 1 = restart from the saved state file ("RESET THE SYSTEM - read STATE.BIN.")
    int32_t readStateBin;
    int32_t writeStateBin;             // 1 = save the system state at termination
    // sections of the saved state that replace the input (1 = replace), in the order: soil
    // hydraulic properties, soil physical properties, soil carbon pools, soil inorganic nitrogen
    // pools, soil water content profile, soil temperature profile, soil aqueous chemistry profile,
    // soil pesticide kinetic pools, surface mulch mass and C:N, surface standing dead mass and C:N
    int32_t replaceSections[10];
    // number of passes of one scenario run, 0..50 (the output-control page stores 0 for one pass)
    int32_t numberOfPasses;
    // phosphorus simulation on: 1, off: 0 (last field; 0 for 256-byte images)
    int32_t phosphorusSim;

    // Counts clamped to their arrays, for use as loop bounds.
    int ScalarOutCount() const { return ClampCount(nScalarOut, 20); } // scalar output codes
    int ProfileOutCount() const { return ClampCount(nProfileOut, 20); } // profile output codes
};

inline constexpr std::size_t kMasteroImageSize = 260;
static_assert(sizeof(CMastero) == kMasteroImageSize);
static_assert(std::is_trivially_copyable_v<CMastero> && std::is_standard_layout_v<CMastero>);
static_assert(offsetof(CMastero, reservedWord) == 0x0);
static_assert(offsetof(CMastero, nScalarOut) == 0x4);
static_assert(offsetof(CMastero, nProfileOut) == 0x8);
static_assert(offsetof(CMastero, scalarOutCodes) == 0xC);
static_assert(offsetof(CMastero, profileOutCodes) == 0x5C);
static_assert(offsetof(CMastero, outputSwitches) == 0xAC);
static_assert(offsetof(CMastero, breakthroughNode) == 0xBC);
static_assert(offsetof(CMastero, debugFlag) == 0xC0);
static_assert(offsetof(CMastero, chemEquilibrium) == 0xC4);
static_assert(offsetof(CMastero, microbialGrowthChoice) == 0xC8);
static_assert(offsetof(CMastero, readStateBin) == 0xCC);
static_assert(offsetof(CMastero, writeStateBin) == 0xD0);
static_assert(offsetof(CMastero, replaceSections) == 0xD4);
static_assert(offsetof(CMastero, numberOfPasses) == 0xFC);
static_assert(offsetof(CMastero, phosphorusSim) == 0x100);

#endif
