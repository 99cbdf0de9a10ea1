/*
 * Carries the run options from the settings record to the page's plain values and back. Both ways
 * cut the set count to GetMaxCustomSets, but only while bCustomDistribution is set.
 */
#include "distinput/runoptions.h"

#include <climits>

int GetMaxCustomSets(const CDistInputSettings& s)
{
    // The position p pairs each flag with anCustomSets[p], so this order has to match that
    // array's. With counts 50, 20, 30, 0 and only the first and third flags set, the result is 30.
    const uint8_t CDistInputSettings::*used[4] = {&CDistInputSettings::bCustom3Bar, &CDistInputSettings::bCustom15Bar,
                                                  &CDistInputSettings::bCustomKsat,
                                                  &CDistInputSettings::bCustomBulkDensity};
    int most = INT_MAX;
    for (int p = 0; p < 4; ++p)
        if (s.*used[p] && s.anCustomSets[p] != 0 && s.anCustomSets[p] < most)
            most = s.anCustomSets[p];
    return most;
}

RunMainValues RunMainValuesFrom(const CDistInputSettings& s)
{
    RunMainValues v;
    v.saveCaseOutputs = s.bSaveCaseOutputs != 0;
    v.sets = s.nParameterSets;
    v.customSeed = s.bCustomSeed != 0;
    v.samplingMethod = s.nSamplingMethod;
    if (s.bCustomDistribution && v.sets > GetMaxCustomSets(s))
        v.sets = GetMaxCustomSets(s);
    // The user's own seed is shown again, so that a run can be repeated.
    v.seed = SeedForRun(s);
    return v;
}

int SeedForRun(const CDistInputSettings& s)
{
    return s.bCustomSeed && s.nSeed > 0 ? s.nSeed : kDefaultSeed;
}

bool VariesLayers(const CDistInputSettings& s)
{
    for (uint8_t mark : s.abVaryWaterMove)
        if (mark)
            return true;
    return s.bVaryLateralKsat || (s.bVary3Bar && !s.bCustom3Bar) || (s.bVary15Bar && !s.bCustom15Bar) ||
           (s.bVaryBulkDensity && !s.bCustomBulkDensity) || (s.bVaryKsat && !s.bCustomKsat);
}

ApplyOutcome ApplyRunMainValues(CDistInputSettings& s, RunMainValues& v)
{
    s.bCustomSeed = v.customSeed;
    // Without a custom seed the run takes the default (SeedForRun); the
    // stored seed stays as it was, so that looking changes nothing.
    if (v.customSeed)
        s.nSeed = v.seed;
    // Any other value, such as neither radio chosen, leaves the stored method as it was.
    if (v.samplingMethod == 0 || v.samplingMethod == 1)
        s.nSamplingMethod = v.samplingMethod;
    s.bSaveCaseOutputs = v.saveCaseOutputs;
    s.bVaryLayers = VariesLayers(s);
    // The other options are already stored when a negative count is refused; only nParameterSets
    // keeps its old value.
    if (v.sets < 0)
        return ApplyOutcome::NegativeSets;
    if (s.bCustomDistribution && v.sets > GetMaxCustomSets(s)) {
        // Cut in v too, so the caller holds the stored count: 500 with a limit of 30 becomes 30 in
        // both.
        v.sets = GetMaxCustomSets(s);
        s.nParameterSets = v.sets;
        return ApplyOutcome::CutToCustomSets;
    }
    s.nParameterSets = v.sets;
    return ApplyOutcome::Applied;
}
