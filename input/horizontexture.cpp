/*
 * Supplies the texture names and defaults for the grid and carries texture and density edits into
 * a horizon's records. A texture choice writes the physical values first, then rebuilds the
 * hydraulic row from them, then the initial water content and the microporosity. A bulk density
 * edit takes the shorter way: saturated water content, new estimate, initial water content. The
 * order matters, as each step reads what the one before it wrote.
 */
#include "input/horizontexture.h"

#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/numericallayers.h"
#include "shared/recordutil.h"
#include "shared/soilproperties.h"

#include <algorithm>

using namespace nivor;

namespace {

// Indexed by the 0-based list index, so the order must match the names from TextureName.
const TextureDefaults kDefaults[kTextureClassCount] = {
    {2.65f, 1.492f, 0.437f, 1.00f, 0.00f, 0.00f}, // sand
    {2.65f, 1.492f, 0.437f, 0.85f, 0.10f, 0.05f}, // loamy sand
    {2.65f, 1.45f, 0.453f, 0.65f, 0.25f, 0.10f},  // sandy loam
    {2.65f, 1.423f, 0.463f, 0.40f, 0.40f, 0.20f}, // loam
    {2.65f, 1.322f, 0.501f, 0.20f, 0.65f, 0.15f}, // silty loam
    {2.65f, 1.322f, 0.501f, 0.00f, 1.00f, 0.00f}, // silt
    {2.65f, 1.595f, 0.398f, 0.60f, 0.13f, 0.27f}, // sandy clay loam
    {2.65f, 1.42f, 0.464f, 0.28f, 0.37f, 0.35f},  // clay loam
    {2.65f, 1.402f, 0.471f, 0.10f, 0.55f, 0.35f}, // silty clay loam
    {2.65f, 1.511f, 0.43f, 0.50f, 0.05f, 0.45f},  // sandy clay
    {2.65f, 1.381f, 0.479f, 0.10f, 0.45f, 0.45f}, // silty clay
    {2.65f, 1.391f, 0.475f, 0.00f, 0.00f, 1.00f}, // clay
};

bool NamedIndex(int k) { return k >= 0 && k < kTextureClassCount; }
bool ValidHorizon(int h) { return h >= 0 && h < kMaxHorizons; }

// Initial water content of horizon h from its initial head on its curve.
void SetInitialWaterContent(const CMasterp& site, CMasteri& init, int h)
{
    // Needs a finished hydraulic row, so call it after EstimateSoilHydraulics.
    const float* hp = site.soilhp[h];
    init.initialWaterContent[h] = WaterContentAtHead(init.initialSoilWaterPotential[h], hp[kHb], hp[kLambda],
                                                     hp[kThetaR], hp[kThetaS], hp[kA1]);
}

} // namespace

std::string TextureName(int listIndex)
{
    return NamedIndex(listIndex) ? SoilTextureClassName(listIndex + 1) : "";
}

std::string TextureComboList()
{
    std::string list;
    for (int k = 0; k < kTextureClassCount; ++k)
        list += TextureName(k) + '\t';
    return list;
}

const TextureDefaults* TextureClassDefaults(int listIndex)
{
    return NamedIndex(listIndex) ? &kDefaults[listIndex] : nullptr;
}

// Class 13, meaning no class applies, becomes 12, fails NamedIndex and returns -1.
int TextureListIndex(float sand, float silt, float clay)
{
    const int k = TextureClass(sand, silt, clay) - 1;
    return NamedIndex(k) ? k : -1;
}

// The test also avoids a division by zero. Bulk 1.325 and particle 2.65 give 0.5.
float PorosityFromDensities(float bulkDensity, float particleDensity)
{
    if (particleDensity <= 0)
        return 0.0f;
    return 1.0f - bulkDensity / particleDensity;
}

int HeatTextureGroup(int listIndex)
{
    if (listIndex >= 0 && listIndex <= 2)
        return 1;
    if (listIndex >= 8 && listIndex <= 11)
        return 3;
    // Loam to clay loam (3 to 7), and also any index outside the list.
    return 2;
}

void ResetHorizonHydraulicsFromTexture(CMasterp& site, CMasteri& init, int h, int k, const std::string& name)
{
    if (!NamedIndex(k) || !ValidHorizon(h))
        return;
    // Only an empty name is filled in, so a name given earlier survives a change of texture.
    if (site.horizonName[h][0] == '\0')
        SetRecordText(site.horizonName[h], name);
    site.textureGroup[h] = HeatTextureGroup(k);

    float* hp = site.soilhp[h];
    // Cleared first so the estimate starts from just the three values set below, with nothing left
    // from the former texture.
    std::fill(hp, hp + kSoilHpCount, 0.0f);
    // The class table counts from 1 and kDefaults from 0: loam, k = 3, is row 4 here and entry 3
    // there.
    hp[kKs] = BrooksCoreyClassTable[k + 1][kKs];
    site.clat[h] = hp[kKs];
    hp[kThetaS] = kDefaults[k].porosity;
    hp[kTheta333] = BrooksCoreyClassTable[k + 1][kTheta333];
    EstimateSoilHydraulics(hp, site.soilpp[h]);
    SetInitialWaterContent(site, init, h);

    site.micp[h] = DefaultMicroporosity(hp[kTheta15000], hp[kThetaS], site.aef);
}

float DefaultMicroporosity(float theta15, float thetaS, float aef)
{
    // A field saturation fraction of 0 leaves nothing to divide by: the
    // micropores then hold all the water, as the cap at 1 would say.
    const float room = thetaS * aef;
    // Values of 0.09, 0.4 and 0.9 give 0.09 / 0.36 = 0.25.
    return room > 0 ? std::min(theta15 / room, 1.0f) : 1.0f;
}

const TextureDefaults* ApplyTextureChoice(CMasterp& site, CMasteri& init, int h, int k)
{
    const TextureDefaults* d = TextureClassDefaults(k);
    if (!d || !ValidHorizon(h))
        return nullptr;
    const std::string name = TextureName(k);
    if (site.horizonName[h][0] == '\0')
        SetRecordText(site.horizonName[h], name);
    // All six values go in before the reset below, because the hydraulic estimate reads this row.
    float* pp = site.soilpp[h];
    pp[kParticleDensity] = d->particleDensity;
    pp[kBulkDensity] = d->bulkDensity;
    pp[kPorosity] = d->porosity;
    pp[kSand] = d->sand;
    pp[kSilt] = d->silt;
    pp[kClay] = d->clay;
    ResetHorizonHydraulicsFromTexture(site, init, h, k, name);
    return d;
}

// Leaves soilpp alone, so StoreHorizonRow later still sees a changed density and recomputes the
// stored porosity. For a slot out of range only the porosity is returned.
float ApplyBulkDensityChange(CMasterp& site, CMasteri& init, int h, float bulkDensity, float particleDensity)
{
    const float porosity = PorosityFromDensities(bulkDensity, particleDensity);
    if (!ValidHorizon(h))
        return porosity;
    site.soilhp[h][kThetaS] = porosity;
    EstimateSoilHydraulics(site.soilhp[h], site.soilpp[h]);
    SetInitialWaterContent(site, init, h);
    return porosity;
}
