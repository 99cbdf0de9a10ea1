/*
 * Translates between the 15 columns of the pools grid, counted from 1, and the two arrays of the
 * record that hold their values.
 */
#include "input/poolgrid.h"

#include "shared/cmasteri.h"

namespace nivor {

namespace {

const char* const kHeaders[kPoolGridColumns] = {
    "Slow Residue (ug-C/g)",
    "Fast Residue (ug-C/g)",
    "Fast Humus (ug-C/g)",
    "Intermediate Humus (ug-C/g)",
    "Slow Humus (ug-C/g)",
    "Aerobic Heterotrophs (#orgs/g)",
    "Autotrophs       (# orgs/g)",
    "Anaerobic Heterotrophs (# orgs/g)",
    "Urea-N Conc (ug-N/g)",
    "NO3-N Conc (ug-N/g)",
    "NH4-N Conc (ug-N/g)",
    "InitLabP (kg/ha)",
    "InitStabOP (kg/ha)",
    "FreshOP (kg/ha)",
    "Stable/Active Inorganic P",
};

// The value behind grid column c (0-based) of horizon row.
template <class Record>
auto& Slot(Record& initial, int row, int c)
{
    // Columns 0..4 map to the same slots, 5..10 to slots 6..11 and 11..14 to phosphorus 0..3. Grid
    // column 6 arrives as c = 5 and reaches index 6.
    if (c < 5)
        return initial.initialPools[row][c];
    if (c < 11)
        return initial.initialPools[row][c + 1];  // past the hidden slot 6
    return initial.initialPhosphorusPools[row][c - 11];
}

} // namespace

// A column outside 1..15 gives an empty text instead of reading past the table.
const char* PoolGridHeader(int column)
{
    return column >= 1 && column <= kPoolGridColumns ? kHeaders[column - 1] : "";
}

float& PoolGridValue(CMasteri& initial, int row, int column)
{
    return Slot(initial, row, column - 1);
}

float PoolGridValue(const CMasteri& initial, int row, int column)
{
    return Slot(initial, row, column - 1);
}

} // namespace nivor
