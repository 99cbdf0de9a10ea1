/*
 * Looks up a horizon's texture class and copies table values over its zero entries only.
 */
#include "oldfeed/texturedefaults.h"

#include "shared/cmasterp.h"
#include "shared/soilproperties.h"

namespace oldfeed {

void ApplyTextureDefaults(CMasterp& p, int h)
{
    const int c = SoilTextureClass(p.soilpp[h][nivor::kSand], p.soilpp[h][nivor::kSilt], p.soilpp[h][nivor::kClay]);
    const float* row = BrooksCoreyClassTable[c >= 1 && c <= 13 ? c : 13];
    // v indexes both soilhp and the table row, so their columns must stay in the same order.
    for (int v : {nivor::kKs, nivor::kThetaS, nivor::kTheta15000})
        if (p.soilhp[h][v] == 0.0f)
            p.soilhp[h][v] = row[v];
}

} // namespace oldfeed
