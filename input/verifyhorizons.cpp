/*
 * Writes the grid's rows into the site record first and then tests the record, returning at the
 * first failure. The order matters: the duplicate test needs sorted depths, the texture step needs
 * fractions that passed the sum test, and the layering comes last.
 */
#include "input/verifyhorizons.h"

#include "input/horizonops.h"
#include "input/horizontexture.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/numericallayers.h"
#include "shared/soilproperties.h"
#include "shared/strformat.h"

#include <algorithm>

using namespace nivor;

HorizonCheck VerifyHorizons(CMasterp& site, CMasteri& init, int nHorizons, const std::vector<HorizonGridRow>& rows)
{
    // Bounded by the rows really given and by kMaxHorizons, with a negative count taken as 0; 8
    // horizons with 6 rows gives 6.
    const int n = std::clamp(std::min(nHorizons, static_cast<int>(rows.size())), 0, kMaxHorizons);
    site.nhor = n;

    // The texture each row showed, carried with its horizon through the sort:
    // a reorder alone must not count as a texture change.
    std::vector<int> shownTexture(n);
    for (int r = 0; r < n; ++r) {
        shownTexture[r] = rows[r].textureIndex;
        StoreHorizonRow(site, r, rows[r]);
    }
    SortHorizonsByDepth(site, init, n, &shownTexture);

    // After the sort equal depths are neighbours, so comparing pairs is enough. With i = 3 the
    // message names horizons 3 and 4.
    for (int i = 1; i < n; ++i) {
        if (site.horthk[i] == site.horthk[i - 1])
            return {false, StrFormat("You have duplicate horizon depths\n\nPlease check horizon #%d\nand horizon # %d",
                                     i, i + 1)};
    }
    for (int h = 0; h < n; ++h) {
        const float* pp = site.soilpp[h];
        // Fractions of 0.33, 0.33 and 0.34 pass, while three of 0.333 sum to 0.999 and are
        // refused.
        const double sum = static_cast<double>(pp[kSand]) + pp[kSilt] + pp[kClay];
        if (sum < 0.99999 || sum > 1.00001)
            return {false, StrFormat("Your sediment size fractions is not equal to 1.000\nPlease check horizon "
                                     "#%d\nthe sum was: %f",
                                     h + 1, sum)};
    }
    for (int h = 0; h < n; ++h) {
        const float* pp = site.soilpp[h];
        const int k = TextureListIndex(pp[kSand], pp[kSilt], pp[kClay]);
        // A negative k means no list entry, and the horizon keeps its hydraulics. The shown
        // textures were sorted along with the horizons, so index h refers to the same horizon in
        // both.
        if (k >= 0 && k != shownTexture[h])
            ResetHorizonHydraulicsFromTexture(site, init, h, k, TextureName(k));
    }

    float nodeDepth[kMaxNumericalLayers] = {};
    if (BuildNumericalLayers(site, nodeDepth) != 1)
        return {false, "The numerical nodes generator had a problem with your horizons.\nPlease adjust 1 or 2 depths "
                       "a little and try again"};
    return {true, {}};
}
