/*
 * Checks how the wizard turns deviations into calibration ranges and fit flags. The Apply
 * functions read the site's values and fill working settings and a record of the groups chosen;
 * FinishWizard then carries these into the real settings. A range reaches two deviations to either
 * side of the value, and a deviation of 0 leaves the parameter unfitted.
 */
#include "estimation/wizardranges.h"
#include "shared/cmasterp.h"
#include "shared/pestsettings.h"

#include <gtest/gtest.h>

namespace {

TEST(WizardRanges, NutrientDeviationSetsRangeFitAndGroup)
{
    CMasterp m{};
    m.anit = 0.1f;
    CPestSettings w;
    WizardGroups g;
    double dev[15]{};
    dev[5] = 0.01; // nitrification
    ApplyNutrientDeviations(w, g, m, dev);
    // 0.1 - 2 * 0.01 = 0.08 and 0.1 + 2 * 0.01 = 0.12; the tolerance is needed because anit is a
    // float.
    EXPECT_NEAR(w.nitriLower, 0.08, 1e-7);
    EXPECT_NEAR(w.nitriUpper, 0.12, 1e-7);
    EXPECT_EQ(w.Fit_nitri, 1);
    EXPECT_TRUE(g.nutrient);
    EXPECT_EQ(w.Fit_denit, 0);
    EXPECT_EQ(WizardSummary(g), "Nutrients\n");
}

TEST(WizardRanges, PesticideAndSoilRules)
{
    CMasterp m{};
    m.nhor = 4;
    m.halfsa[1] = 30;
    for (int i = 0; i < 4; ++i)
        m.soilpp[i][2] = 1.4f, m.soilhp[i][6] = 0.3f;
    CPestSettings w;
    WizardGroups g;
    double pest[3][7]{};
    pest[1][3] = 5;
    ApplyPesticideDeviations(w, g, m, pest);
    // 30 - 2 * 5 = 20 and 30 + 2 * 5 = 40.
    EXPECT_DOUBLE_EQ(w.aeroLower[1], 20);
    EXPECT_DOUBLE_EQ(w.aeroUpper[1], 40);
    EXPECT_EQ(w.CalibratePesticide[1], 1);
    EXPECT_EQ(w.CalibratePesticide[0], 0);

    SoilDeviations d;
    d.bubblingPressure = 1;
    d.wc3Bar = 0.01;
    // A marker value in a row beyond the four horizons, to show that it is not overwritten.
    w.BulkDensityLower[5] = 7;
    ApplySoilDeviations(w, g, m, d);
    EXPECT_EQ(w.CalibrateSoil, 1);
    EXPECT_EQ(w.FitBubblingPressure, 0); // a water content is fitted as well
    EXPECT_EQ(w.FitWC3Bar, 1);
    EXPECT_NEAR(w.WC3BarLower[3], 0.28, 1e-6); // a Fit flag comes with its range
    // Without a deviation both bounds fall on the value, here the float widened to double, which
    // is not exactly 1.4.
    EXPECT_DOUBLE_EQ(w.BulkDensityLower[3], double(1.4f));
    EXPECT_DOUBLE_EQ(w.BulkDensityLower[5], 7); // beyond the horizons: untouched
}

TEST(WizardRanges, FinishWithAllZerosGivesDefaultsAndThirtyIterations)
{
    CMasterp m{};
    m.nhor = 1;
    m.soilpp[0][2] = 1.3f;
    CPestSettings w;
    WizardGroups g;
    const double pest[3][7]{};
    const double nutr[15]{};
    ApplyPesticideDeviations(w, g, m, pest);
    ApplyNutrientDeviations(w, g, m, nutr);
    ApplySoilDeviations(w, g, m, SoilDeviations{});
    CPestSettings settings;
    // Set beforehand to show that FinishWizard resets it to 0.
    settings.WeightLAI = 3;
    FinishWizard(settings, w, g);
    EXPECT_EQ(settings.NOPTMAX, 30);
    EXPECT_DOUBLE_EQ(settings.WeightLAI, 0);
    EXPECT_DOUBLE_EQ(settings.BulkDensityLower[0], double(1.3f));
    EXPECT_DOUBLE_EQ(settings.BulkDensityUpper[0], double(1.3f));
    EXPECT_EQ(settings.FitBulkDensity, 0);
    EXPECT_EQ(settings.CalibrateSoil, 0);
    // rfind from position 0 returns 0 only if the summary begins with this sentence; more text may
    // follow.
    EXPECT_EQ(WizardSummary(g).rfind("No variable groups selected.", 0), 0u);
}

} // namespace
