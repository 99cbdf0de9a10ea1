/*
 * Does the wizard's arithmetic apart from its pages, with zero divisors giving 0, and writes the
 * result into the initial-state record.
 */
#include "input/omwizardvalues.h"

#include "shared/cmasteri.h"

#include <cmath>

namespace nivor {

double OrganicCarbonFromPercent(double percent, double factor)
{
    // 2 percent at a factor of 0.58 gives 11600 ug/g.
    return percent * 0.01 * factor * 1000000.0;
}

void StartingPopulations(float fraction, float largest, int populations[3])
{
    const double base[3] = {100000, 1000, 10000};
    for (int k = 0; k < 3; ++k) {
        // With a largest share of 0.04, a horizon at 0.02 gets 50000, 500 and 5000.
        const double v = largest > 0 ? base[k] * fraction / largest : 0.0;
        // The richest horizon holds the base counts; a negative share (a
        // negative percentage typed) counts as none.
        populations[k] = std::isfinite(v) && v > 0 ? static_cast<int>(std::trunc(v < base[k] ? v : base[k])) : 0;
    }
}

double PopulationCarbon(double population, double organismsPerUgC)
{
    return organismsPerUgC != 0 ? population / organismsPerUgC : 0.0;
}

HumusPools SplitEffectiveCarbon(double effective, double fastIntermediate, double fast)
{
    HumusPools p;
    p.fast = effective * fastIntermediate * fast;
    // Taken as a remainder, so the pools add up: 1000 at 0.4 and 0.25 gives 100, 300 and 600.
    p.intermediate = effective * fastIntermediate - p.fast;
    p.slow = (1.0 - fastIntermediate) * effective;
    return p;
}

double PoolNitrogen(double carbonUgPerG, double thicknessCm, double bulkDensity, double cn)
{
    // The 0.1 turns ug/cm2 into kg/ha: 100 ug/g, 30 cm, 1.3 g/cm3 and a ratio of 10 give 39.
    return cn != 0 ? thicknessCm * bulkDensity * 0.1 * carbonUgPerG / cn : 0.0;
}

void StoreWizardPools(CMasteri& initial, int horizon, const HumusPools& pools, const float populations[3])
{
    float* row = initial.initialPools[horizon];
    row[0] = 1.0f;
    row[1] = 1.0f;
    row[2] = static_cast<float>(pools.fast);
    row[3] = static_cast<float>(pools.intermediate);
    row[4] = static_cast<float>(pools.slow);
    row[5] = 0.0f;
    for (int k = 0; k < 3; ++k)
        row[6 + k] = populations[k];
}

} // namespace nivor
