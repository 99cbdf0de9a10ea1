#ifndef MANAGEMENT_TILLAGEROWS_H
#define MANAGEMENT_TILLAGEROWS_H

// The tillage operations of the management record as the rows of the
// "Tillage" grid, and back.

#include "management/gridrows.h"

#include <vector>

struct CMasterm;

enum TillageColumn : int {
    kTillCrop = 1,
    kTillTiming,
    kTillOffset,
    kTillImplement,
    kTillDepth,
    kTillIntensity,
    kTillOperation,
    kTillMixing,
    kTillColumns = kTillMixing
};

constexpr int kMaxTillageRows = 200;

std::vector<GridRow> TillageRowsFrom(const CMasterm& man);

// As StoreFertilizerRows: 0 when stored, else the 1-based first row whose
// specific date cannot be read (record untouched).
int StoreTillageRows(const std::vector<GridRow>& rows, CMasterm& man);

#endif
