/*
 * Checks the rules that turn a scenario's soil values into default search ranges, using plain
 * numbers and no dialog. A test fills a bare CMasterp or passes values directly, calls the rule
 * and compares the result with figures worked out beforehand. The layer rules write into ranges
 * supplied by the caller, so the tests also plant values beyond the horizon count to prove that
 * those layers are left alone.
 */
#include "distinput/distrangerules.h"

#include "shared/cmasterp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Needs at least as many ksat values as bulk densities, since the density count alone drives the
// loop and becomes nhor. The same ksat goes into soilhp and clat, which is why the lateral ranges
// can be expected to equal the vertical ones.
CMasterp Site(const std::vector<float>& bulkDensity, const std::vector<float>& ksat)
{
    CMasterp p{};
    p.nhor = int(bulkDensity.size());
    for (size_t h = 0; h < bulkDensity.size(); ++h) {
        p.soilpp[h][2] = bulkDensity[h];
        p.soilhp[h][3] = ksat[h];
        p.clat[h] = ksat[h];
    }
    return p;
}

} // namespace

TEST(DistRangeRules, GenerateRulesOfThePages)
{
    struct Case {
        const char* what;
        std::vector<float> bulkDensity, ksat;
        double bdMin, bdMax, ksMin, ksMax;
    };
    const Case cases[] = {
        {"three horizons", {1.30f, 1.50f, 1.45f}, {2.0f, 1.0f, 0.5f}, 1.22, 1.58, 0.25, 2.5},
        // The 1.1 floor lies above the upper end: kept so, as the page shows it.
        {"one light horizon", {1.0f}, {1.0f}, 1.1, 1.05, 0.95, 1.05},
        {"capped at 1.6", {1.55f, 1.70f}, {1.0f, 1.0f}, 1.46, 1.6, 0.95, 1.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CMasterp p = Site(c.bulkDensity, c.ksat);
        LayerRanges bd, ks, lat;
        bd.minimum[9] = 7; // a layer the scenario does not have keeps its range
        GenerateBulkDensityRanges(p, bd);
        GenerateKsatRanges(p, ks);
        GenerateLateralKsatRanges(p, lat);
        for (size_t i = 0; i < c.bulkDensity.size(); ++i) {
            // One range serves the whole profile: densities 1.30, 1.50 and 1.45 give 1.22 to 1.58
            // in all three layers. The 1e-9 tolerance is tighter than the error of the float
            // inputs (1.30f is about 1.29999995), so a range that carried this error through would
            // fail.
            EXPECT_NEAR(bd.minimum[i], c.bdMin, 1e-9);
            EXPECT_NEAR(bd.maximum[i], c.bdMax, 1e-9);
            EXPECT_NEAR(ks.minimum[i], c.ksMin, 1e-9);
            EXPECT_NEAR(ks.maximum[i], c.ksMax, 1e-9);
            EXPECT_EQ(lat.minimum[i], ks.minimum[i]);
            EXPECT_EQ(lat.maximum[i], ks.maximum[i]);
        }
        // The first layer past the last horizon must still hold the zero it started with, which
        // catches a loop that runs one layer too far.
        EXPECT_EQ(bd.minimum[c.bulkDensity.size()], 0);
        EXPECT_EQ(bd.minimum[9], 7);
    }
}

TEST(DistRangeRules, WaterCapacityKeepsTheOneThirdBarMinimumAboveTheFifteenBarMaximum)
{
    struct Case {
        float bar3, bar15;
        double min3, max3, min15, max15;
    };
    // Ranges are the value plus and minus 15%. For 0.30 and 0.25 the one-third bar minimum would
    // be 0.255, below the 15 bar maximum of 0.2875, so it is raised to 1.01 * 0.2875 = 0.290375.
    // For 0.35 and 0.15 it stays at 0.2975, already above 0.1725.
    const Case cases[] = {
        {0.30f, 0.25f, 0.290375, 0.345, 0.2125, 0.2875},
        {0.35f, 0.15f, 0.2975, 0.4025, 0.1275, 0.1725},
    };
    for (const Case& c : cases) {
        CMasterp p{};
        p.nhor = 2;
        for (int h = 0; h < 2; ++h) {
            p.soilhp[h][6] = c.bar3;
            p.soilhp[h][8] = c.bar15;
        }
        LayerRanges bar3, bar15;
        // With nhor 2, index 2 is the first layer without a horizon, and its planted value must
        // survive.
        bar3.maximum[2] = 0.9;
        GenerateWaterCapacityRanges(p, bar3, bar15);
        EXPECT_NEAR(bar3.minimum[1], c.min3, 1e-6);
        EXPECT_NEAR(bar3.maximum[1], c.max3, 1e-6);
        EXPECT_NEAR(bar15.minimum[1], c.min15, 1e-6);
        EXPECT_NEAR(bar15.maximum[1], c.max15, 1e-6);
        EXPECT_EQ(bar3.maximum[2], 0.9);
    }
}

TEST(DistRangeRules, WaterMovementRowsWidenToTheirValue)
{
    struct Case {
        int row;
        double initial, minimum, maximum;
    };
    const Case cases[] = {
        {1, 0.5, 0.01, 0.5},         // express fraction above the default range
        {5, 0.00005, 0.00005, 0.01}, // lateral gradient below it
        {2, 0.2, 0.01, 1},           // macropore count inside
        {0, 3, 0.01, 3},
    };
    for (const Case& c : cases) {
        const SearchRange r = WaterMoveDefaultRange(c.row, c.initial);
        EXPECT_DOUBLE_EQ(r.minimum, c.minimum) << c.row;
        EXPECT_DOUBLE_EQ(r.maximum, c.maximum) << c.row;
    }
    CMasterp noMacropores{};
    EXPECT_EQ(WaterMoveInitialValue(noMacropores, 2), 0); // radius 0: no count, not NaN
}

TEST(DistRangeRules, FifteenBarPercentIsClampedWithItsMessage)
{
    struct Case {
        double entered, stored;
        const char* message;
    };
    // The limits are not symmetric: 1 is itself accepted, and 99.9 is kept although an entry of
    // 100 is brought down to 99. An accepted entry must leave the message pointer null.
    const Case cases[] = {
        {100, 99, "Error: 15bar percentage must be less than 100%"},
        {0.5, 1, "Error: 15bar percentage must be greater than 1%"},
        {1, 1, nullptr},
        {99.9, 99.9, nullptr},
    };
    for (const Case& c : cases) {
        const char* message = nullptr;
        EXPECT_EQ(Clamp15BarPercent(c.entered, &message), c.stored);
        EXPECT_STREQ(message, c.message);
    }
}
