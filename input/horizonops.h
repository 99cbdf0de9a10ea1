#ifndef INPUT_HORIZONOPS_H
#define INPUT_HORIZONOPS_H

// Moving, inserting, deleting and sorting whole soil horizons across every
// per-horizon array of the site and initial-state records. Slots are 0-based
// (slot s belongs to grid row s + 1); counts are the page's horizon count.
// The per-horizon switches minInputWcAt10kPa and fullBcWcAt10kPa stay with
// their slot, as do all fields that are not per horizon.

#include <vector>

struct CMasterp;
struct CMasteri;

// Copies every per-horizon entry of srcSlot of the source pair into dstSlot of
// the destination pair (the pairs may be the same records).
void MoveHorizon(const CMasterp& srcSite, const CMasteri& srcInit, CMasterp& dstSite, CMasteri& dstInit,
                 int srcSlot, int dstSlot);

// Sets every entry MoveHorizon copies to 0 for the slot, except the stable to
// active inorganic P ratio (initialPhosphorusPools[slot][3]) = 4.0, and
// empties the horizon name.
void ClearHorizonSlot(CMasterp& site, CMasteri& init, int slot);

// Insert Horizon on the 1-based active row: the selected horizon becomes two,
// the upper one ending 1 cm above the former bottom. With no horizons the
// count becomes 1. Returns false (nothing changed) when the row is outside
// 1..nHorizons or there are already 10 horizons.
bool InsertHorizon(CMasterp& site, CMasteri& init, int& nHorizons, int activeRow);

// Delete Horizon on the 1-based active row: the horizons below move up and
// the vacated last slot is cleared. Returns false (nothing changed) when the
// row is outside 1..nHorizons or only one horizon is left.
bool DeleteHorizon(CMasterp& site, CMasteri& init, int& nHorizons, int activeRow);

// Bubble sort of the first nHorizons horizons by bottom depth; equal depths
// keep their order. When carried is given (nHorizons entries), its entries
// move with their horizons, so per-horizon values the caller holds beside the
// records stay with the horizon they belong to.
void SortHorizonsByDepth(CMasterp& site, CMasteri& init, int nHorizons, std::vector<int>* carried = nullptr);

#endif
