#ifndef OLDFEED_TEXTUREDEFAULTS_H
#define OLDFEED_TEXTUREDEFAULTS_H

// Legacy files leave some hydraulic values of a horizon at 0; the horizon's
// texture class (from its sand, silt and clay fractions) supplies them.

struct CMasterp;

namespace oldfeed {

// For horizon h (0-based): a saturated conductivity (soilhp[h][3]), saturated
// water content ([5]) or 15-bar water content ([8]) of 0 becomes the texture
// class's value.
void ApplyTextureDefaults(CMasterp& p, int h);

// False while the build lacks the soil-property table (the defaults are then
// not applied).
bool TextureDefaultsAvailable();

} // namespace oldfeed

#endif
