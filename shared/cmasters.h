#ifndef SHARED_CMASTERS_H
#define SHARED_CMASTERS_H

// The scenario's description and location texts, chosen weather files and what-if modifiers.
// Stored raw as "qvzzzz.004" (1632 bytes). Texts are NUL-terminated within their width.
// A percentage p multiplies an amount by p / 100 and a shift of d days is added to the day of
// year, only while the engine input is written; the record keeps the user's values. Neutral
// values: 100 for percentages, 0 for shifts and for the two temperature rows of metmod, 100 for
// its other rows.
//
// No constructor: the global starts zero-filled; declare a local as CMasters rec{}.

#include "shared/recordutil.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct CMasters {
    // first word of every image: kept as read, written back, never interpreted
    int32_t reservedWord;
    char scenarioDescription[100];     // scenario identifying name / description
    char scenarioSummary[250];         // detailed descriptive summary
    char county[20];                   // county name
    char state[20];                    // state name
    char fieldNumber[10];              // field number text
    // full path of the daily (or hourly) weather file chosen for the scenario
    char dailyWeatherPath[260];
    char breakpointRainPath[260];      // full path of the breakpoint rainfall file
    char snowPath[260];                // full path of the snowpack file
    // what-if percentage applied to fertilizer ammonium amounts (0..2000, neutral 100)
    float pctFertAmmonium;
    float pctFertNitrate;              // what-if percentage applied to fertilizer nitrate amounts
    float pctFertUrea;                 // what-if percentage applied to fertilizer urea amounts
    float pctIrrigation;               // what-if percentage applied to irrigation amounts
    float pctManureBedding;            // what-if percentage applied to manure bedding amounts
    float pctManureAmmonium;           // what-if percentage applied to manure ammonium amounts
    float pctManureWaste;              // what-if percentage applied to manure waste amounts
    // what-if percentage applied to the application amounts of pesticides 1, 2, 3
    float pctPesticide[3];
    // what-if shift of fertilizer application dates (days, -50..50)
    int32_t shiftFertilizer;
    int32_t shiftIrrigation;           // what-if shift of irrigation dates (days)
    int32_t shiftManure;               // what-if shift of manure application dates (days)
    int32_t shiftPesticide;            // what-if shift of pesticide application dates (days)
    int32_t shiftTillage;              // what-if shift of tillage dates (days)
    // monthly weather modifiers (row r, month m at 0x4DC + 48 r + 4 m): row 0 minimum-temperature
    // increase (C), row 1 maximum-temperature increase (C), rows 2-7 percentages of wind run,
    // solar radiation, pan evaporation, relative humidity, rainfall and CO2
    float metmod[8][12];
    // macropore express fraction kept with the scenario settings (the legacy import copies it into
    // xpresf of CMasterp when that is 0 and macropores are present)
    float legacyExpressFraction;
};

inline constexpr std::size_t kMastersImageSize = 1632;
static_assert(sizeof(CMasters) == kMastersImageSize);
static_assert(std::is_trivially_copyable_v<CMasters> && std::is_standard_layout_v<CMasters>);
static_assert(offsetof(CMasters, reservedWord) == 0x0);
static_assert(offsetof(CMasters, scenarioDescription) == 0x4);
static_assert(offsetof(CMasters, scenarioSummary) == 0x68);
static_assert(offsetof(CMasters, county) == 0x162);
static_assert(offsetof(CMasters, state) == 0x176);
static_assert(offsetof(CMasters, fieldNumber) == 0x18A);
static_assert(offsetof(CMasters, dailyWeatherPath) == 0x194);
static_assert(offsetof(CMasters, breakpointRainPath) == 0x298);
static_assert(offsetof(CMasters, snowPath) == 0x39C);
static_assert(offsetof(CMasters, pctFertAmmonium) == 0x4A0);
static_assert(offsetof(CMasters, pctFertNitrate) == 0x4A4);
static_assert(offsetof(CMasters, pctFertUrea) == 0x4A8);
static_assert(offsetof(CMasters, pctIrrigation) == 0x4AC);
static_assert(offsetof(CMasters, pctManureBedding) == 0x4B0);
static_assert(offsetof(CMasters, pctManureAmmonium) == 0x4B4);
static_assert(offsetof(CMasters, pctManureWaste) == 0x4B8);
static_assert(offsetof(CMasters, pctPesticide) == 0x4BC);
static_assert(offsetof(CMasters, shiftFertilizer) == 0x4C8);
static_assert(offsetof(CMasters, shiftIrrigation) == 0x4CC);
static_assert(offsetof(CMasters, shiftManure) == 0x4D0);
static_assert(offsetof(CMasters, shiftPesticide) == 0x4D4);
static_assert(offsetof(CMasters, shiftTillage) == 0x4D8);
static_assert(offsetof(CMasters, metmod) == 0x4DC);
static_assert(offsetof(CMasters, legacyExpressFraction) == 0x65C);

#endif
