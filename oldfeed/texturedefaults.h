#ifndef OLDFEED_TEXTUREDEFAULTS_H
#define OLDFEED_TEXTUREDEFAULTS_H

// Legacy files leave some hydraulic values of a horizon at 0; the horizon's
// texture class (from its sand, silt and clay fractions) supplies them.

struct CMasterp;

namespace oldfeed {

// For horizon h (0-based): a saturated conductivity (soilhp[h][3]), saturated
// water content ([5]) or 15-bar water content ([8]) of 0 becomes the value of
// the horizon's texture class; a texture outside every class takes the
// table's row for "no class".
void ApplyTextureDefaults(CMasterp& p, int h);

} // namespace oldfeed

#endif
