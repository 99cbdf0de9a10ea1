#ifndef ESTIMATION_WIZARDRANGES_H
#define ESTIMATION_WIZARDRANGES_H

// The set-up wizard's rules: a standard deviation s around the scenario's
// current value v gives the range v - 2s to v + 2s, and a non-zero s sets the
// parameter's Fit flag. Flags are only ever set while the wizard runs.

#include <string>

struct CPestSettings;
struct CMasterp;

struct WizardGroups {
    bool cultivar = false, soil = false, pesticide = false, nutrient = false;
};

// Per pesticide slot, in the order surface biotic, profile lumped, subsurface
// abiotic, aerobic and anaerobic half-life, daughter fraction, Koc.
void ApplyPesticideDeviations(CPestSettings& w, WizardGroups& g, const CMasterp& m, const double dev[3][7]);

// The 15 rows: slow residue to intermediate humus, fast residue to fast
// humus, fast to intermediate humus, intermediate to slow humus, NH3
// volatilisation, nitrification, denitrification, urea hydrolysis, the five
// decay A values, and the two denitrification efficiencies.
void ApplyNutrientDeviations(CPestSettings& w, WizardGroups& g, const CMasterp& m, const double dev[15]);

struct SoilDeviations {
    double bulkDensity = 0, bubblingPressure = 0, poreSizeIndex = 0, ksat = 0, lateralKsat = 0;
    double wc3Bar = 0, wc15Bar = 0, wcSaturation = 0;
    // wetting thickness, express fraction, macropore count, macropore radius, crust Ksat, lateral gradient
    double macropore[6]{};
};
void ApplySoilDeviations(CPestSettings& w, WizardGroups& g, const CMasterp& m, const SoilDeviations& d);

// The wizard's record replaces the settings, with 30 iterations.
void FinishWizard(CPestSettings& settings, const CPestSettings& w, const WizardGroups& g);

// The finish page's list of the chosen groups.
std::string WizardSummary(const WizardGroups& g);

#endif
