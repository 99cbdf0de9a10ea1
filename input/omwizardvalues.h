#ifndef INPUT_OMWIZARDVALUES_H
#define INPUT_OMWIZARDVALUES_H

// The organic-matter initialisation wizard's arithmetic and the working
// values its pages share, which belong to one run of the wizard (its sheet).

struct CMasteri;

struct OmWizardValues {
    // Organic matter of each horizon as a fraction (percent / 100).
    float organicMatterFraction[10] = {};
    // Organic carbon of each horizon, ug C per g soil.
    float organicCarbon[10] = {};
    // Aerobic heterotrophs, autotrophs, anaerobic heterotrophs per g soil.
    float microbePopulations[10][3] = {};
    // Carbon of the three groups together, ug C per g soil.
    float microbialCarbon[10] = {};
    // Share of the effective carbon in the fast and intermediate pools (0..1).
    float fastIntermediateShare = 0;
    // Share of that fast-and-intermediate carbon in the fast pool (0..1).
    float fastShare = 0;
};

namespace nivor {

// What the value of a cell right of a changed one becomes: the value x
// 0.01 x factor x 1,000,000 (percent organic matter to ug C per g soil).
double OrganicCarbonFromPercent(double percent, double factor);

// Starting populations of a horizon whose organic matter is `fraction` when
// the richest horizon has `largest`: 100000, 1000 and 10000 organisms per g
// in the richest, in proportion below it, truncated. All 0 when no horizon
// holds organic matter.
void StartingPopulations(float fraction, float largest, int populations[3]);

// Carbon of a population, given the group's organisms per ug C; 0 for a
// factor of 0 (no carbon can be told).
double PopulationCarbon(double population, double organismsPerUgC);

struct HumusPools {
    double fast = 0, intermediate = 0, slow = 0; // ug C per g soil
};
// Splits effective carbon: `fastIntermediate` of it to the fast and
// intermediate pools, `fast` of that to the fast pool, the rest to slow.
HumusPools SplitEffectiveCarbon(double effective, double fastIntermediate, double fast);

// kg N per ha of a pool: thickness (cm) x bulk density (g/cm3) x 0.1 turns
// ug per g into kg per ha; divided by the pool's C:N (0 when it is 0).
double PoolNitrogen(double carbonUgPerG, double thicknessCm, double bulkDensity, double cn);

// Writes a horizon's wizard result into its initial-pool row: slots 1 and 2
// (residue) 1.0, 3 to 5 the humus pools, 6 zero, 7 to 9 the populations;
// slots 10 to 14 keep their values.
void StoreWizardPools(CMasteri& initial, int horizon, const HumusPools& pools, const float populations[3]);

} // namespace nivor

#endif
