#ifndef MANAGEMENT_MANUREROWS_H
#define MANAGEMENT_MANUREROWS_H

// The manure applications of the management record as the rows of the
// "Manure" grid, and back; the 15 manure sources with the C:N ratio of
// their organic waste; and the check that keeps the slow and fast residue
// pools from holding a higher C:N than the manure put into them.

#include "management/gridrows.h"

#include <array>
#include <string>
#include <vector>

struct CMasterm;
struct CMasterp;

enum ManureColumn : int {
    kManCrop = 1,
    kManSource,
    kManTiming,
    kManOffset,
    kManMethod,
    kManAmmonium,
    kManWaste,
    kManBedding,
    kManBeddingCN,
    kManWasteCN,
    kManCarbonFraction,
    kManPhosphorus,
    kManWeip,
    kManWeop,
    kManWater,
    kManDecay,
    kManColumns = kManDecay
};

constexpr int kMaxManureRows = 200;
// The carbon fraction choosing a source puts into the waste.
constexpr float kManureCarbonFraction = 0.4f;

struct ManureSource {
    const char* name;
    float wasteCN; // C:N of the organic waste; 0 for bedding and litter alone
};
extern const std::array<ManureSource, 15> kManureSources;

// The source names, each followed by a tab.
std::string ManureSourceList();
extern const char* const kManureMethodList;
extern const char* const kManureDecayList;

std::vector<GridRow> ManureRowsFrom(const CMasterm& man);

// As StoreFertilizerRows: 0 when stored, else the 1-based first row whose
// specific date cannot be read (record untouched).
int StoreManureRows(const std::vector<GridRow>& rows, CMasterm& man);

// Lowers the slow (cn[0]) or fast (cn[1]) pool's C:N of the site when a
// stored application brings waste or bedding at a lower C:N: the pool
// holding the lower of the two ratios takes the lowest manure ratio. Only
// amounts above 0 at ratios above 0 count (a ratio of 0 means none given;
// as a pool ratio it would divide by zero in the engine). One pool changes
// per call. Returns the message telling the user, "" when nothing changed.
std::string LowerPoolRatios(const CMasterm& man, CMasterp& site);

#endif
