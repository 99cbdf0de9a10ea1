#include "oldfeed/texturedefaults.h"

#include "shared/cmasterp.h"

// The texture-class table belongs to the soil-property code of shared/; until
// that code is part of the build, the defaults are skipped.
#if __has_include("shared/soilproperties.h")
#include "shared/soilproperties.h"
#define OLDFEED_HAVE_SOILPROPERTIES 1
#else
#define OLDFEED_HAVE_SOILPROPERTIES 0
#endif

namespace oldfeed {

bool TextureDefaultsAvailable()
{
    return OLDFEED_HAVE_SOILPROPERTIES != 0;
}

void ApplyTextureDefaults([[maybe_unused]] CMasterp& p, [[maybe_unused]] int h)
{
#if OLDFEED_HAVE_SOILPROPERTIES
    const int c = SoilTextureClass(p.soilpp[h][4], p.soilpp[h][5], p.soilpp[h][6]);
    const float* row = BrooksCoreyClassTable[c >= 1 && c <= 13 ? c : 13];
    for (int v : {3, 5, 8})
        if (p.soilhp[h][v] == 0.0f)
            p.soilhp[h][v] = row[v];
#endif
}

} // namespace oldfeed
