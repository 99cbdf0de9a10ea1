/*
 * Copies one horizon between the site record's arrays and a plain grid row, deriving texture on
 * the way out and porosity on the way in.
 */
#include "input/horizongridrow.h"

#include "input/horizontexture.h"
#include "shared/cmasterp.h"
#include "shared/numericallayers.h"
#include "shared/soilproperties.h"

using namespace nivor;

// A slot out of range gives the default row, with texture -1 and zeros.
HorizonGridRow HorizonRowFromRecord(const CMasterp& site, int h)
{
    HorizonGridRow row;
    if (h < 0 || h >= kMaxHorizons)
        return row;
    const float* pp = site.soilpp[h];
    row.textureIndex = TextureListIndex(pp[kSand], pp[kSilt], pp[kClay]);
    row.depth = site.horthk[h];
    row.particleDensity = pp[kParticleDensity];
    row.bulkDensity = pp[kBulkDensity];
    row.sand = pp[kSand];
    row.silt = pp[kSilt];
    row.clay = pp[kClay];
    return row;
}

void StoreHorizonRow(CMasterp& site, int h, const HorizonGridRow& row)
{
    if (h < 0 || h >= kMaxHorizons)
        return;
    site.horthk[h] = row.depth;
    float* pp = site.soilpp[h];
    // Must run before the densities below are overwritten, since it compares new with stored. Bulk
    // 1.3 and particle 2.6 give 0.5.
    if (pp[kParticleDensity] != row.particleDensity || pp[kBulkDensity] != row.bulkDensity)
        pp[kPorosity] = PorosityFromDensities(row.bulkDensity, row.particleDensity);
    pp[kParticleDensity] = row.particleDensity;
    pp[kBulkDensity] = row.bulkDensity;
    pp[kSand] = row.sand;
    pp[kSilt] = row.silt;
    pp[kClay] = row.clay;
}
