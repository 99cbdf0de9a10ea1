#ifndef INPUT_POOLGRID_H
#define INPUT_POOLGRID_H

// The initial pools grid of the residue sheet: one row per horizon, 15
// columns: the 11 shown slots of an initialPools row (slot 6 is skipped)
// and the four phosphorus values. Slots 6, 13 and 14 are never shown and
// keep their values when the grid is read back.

struct CMasteri;

namespace nivor {

constexpr int kPoolGridColumns = 15;

// Header text of grid column 1..15.
const char* PoolGridHeader(int column);

// The record value behind grid column 1..15 of horizon `row` (0-based).
float& PoolGridValue(CMasteri& initial, int row, int column);
float PoolGridValue(const CMasteri& initial, int row, int column);

} // namespace nivor

#endif
