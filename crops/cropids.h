#ifndef CROPS_CROPIDS_H
#define CROPS_CROPIDS_H

// Crop ids: the leading number of a crop's entry in the crop files and in
// the crop selection. The range tells the crop model and the editor.
//
//   below 1000   built-in generic crops (the database "plgen.dat")
//   1000-1999    custom generic crops, numbered 1000 + position on saving
//   7000-7999    DSSAT cultivars (7000 + k, k counting the selected ones)
//   8000-8999    the quick turf
//   9000-9499    quick plants
//   9500-9699    quick trees
//   9700-9999    HERMES crops (9700 + k)

#include <string>

inline constexpr int kFirstCustomGenericId = 1000;
inline constexpr int kLastGenericId = 1999;
inline constexpr int kFirstDssatId = 7000;
inline constexpr int kLastDssatId = 7999;
inline constexpr int kFirstQuickTurfId = 8000;
inline constexpr int kFirstQuickPlantId = 9000;
inline constexpr int kFirstQuickTreeId = 9500;
inline constexpr int kFirstHermesId = 9700;
inline constexpr int kLastHermesId = 9999;

// The crop selection page's summary of the ranges.
inline constexpr const char* kCropIdRangesText =
    "Crop ID's: <2000 - Generic\n          7000-7999 - DSSAT CSM\n          8000-8999 - QckTurf\n"
    "          9000-9499 - QckPlant\n          9500-9699 - QckTree\n          9700-9999 - HERMES";

inline bool IsCustomGenericCropId(int id) { return id >= kFirstCustomGenericId && id <= kLastGenericId; }

#endif
