#ifndef SHARED_NUMERICALLAYERS_H
#define SHARED_NUMERICALLAYERS_H

// Numerical layering of the soil profile: at most 300 layers whose nodes fall
// on the horizon boundaries. Depths and thicknesses in cm; the first node lies
// at 1 cm, node k lies (delz[k-1] + delz[k]) / 2 below node k-1, and the
// bottom node a full layer (delz[nn-2]) below the node above it; the last
// layer's thickness is 0.

namespace nivor {
constexpr int kMaxNumericalLayers = 300;
constexpr int kMaxHorizons = 10;
constexpr float kMaxProfileDepth = 3000.0f;
} // namespace nivor

// Lays out the layers of nhor horizons (1..10) whose bottom depths are
// horthk[0..nhor-1] (cm, increasing, the deepest capped at 3000 for the
// layout). Writes *nn, delz[0..nn-1] and nodeDepth[0..nn-1] (room for 300
// each) and moves every horizon depth onto its node (with an information
// message when one changes). Returns 1 on success, 0 on failure:
// - a horizon above the deepest cannot be fitted (no message; callers show
//   their own); this includes depths that are not whole centimetres, which
//   no node can ever meet;
// - the bottom does not settle (*nn becomes 102, no message);
// - more than 300 layers would be needed ("TOO MANY" error message).
// On failure delz[0] is 1 and nodeDepth is untouched; messages go through
// nivor::Notify.
int BuildNumericalLayers(int nhor, int* nn, float* horthk, float* delz, float* nodeDepth);

// The same on a site record's nhor, nn, horthk and delz; nodeDepth has room for 300.
struct CMasterp;
int BuildNumericalLayers(CMasterp& site, float* nodeDepth);

#endif
