#ifndef MANAGEMENT_FERTILIZERROWS_H
#define MANAGEMENT_FERTILIZERROWS_H

// The mineral fertiliser applications of the management record as the rows
// of the "Fertilization" grid, and back. Timing codes 6 and 7 (split
// applications, chlorophyll meter) use the split columns; method 6 ("BMP
// Options") takes its amounts from the best-management-practice settings
// and its chemical and placement from columns 11 and 12.

#include "management/gridrows.h"

#include <string>
#include <vector>

struct CMasterm;

enum FertilizerColumn : int {
    kFertCrop = 1,
    kFertTiming,
    kFertOffset,
    kFertMethod,
    kFertNitrate,
    kFertAmmonium,
    kFertUrea,
    kFertSplitDays,
    kFertStarter,
    kFertSplitMax,
    kFertBmpChemical,
    kFertBmpMethod,
    kFertPhosphorus,
    kFertColumns = kFertPhosphorus
};

constexpr int kMaxFertilizerRows = 200;
constexpr int kSplitTiming = 6;      // "Split Applications"
constexpr int kChlorophyllTiming = 7; // "Chlorophyll Meter"
constexpr int kBmpMethod = 6;        // "BMP Options"

extern const char* const kFertilizerTimingList;
extern const char* const kFertilizerMethodList;
extern const char* const kBmpChemicalList;
extern const char* const kBmpPlacementList;

// One row per stored application, in record order.
std::vector<GridRow> FertilizerRowsFrom(const CMasterm& man);

// Stores the rows (at most 200) as the applications, in the given order.
// 0 when stored; otherwise the record is untouched and the result is the
// 1-based number of the first row whose specific date cannot be read.
int StoreFertilizerRows(const std::vector<GridRow>& rows, CMasterm& man);

#endif
