/*
 * Checks the soil property estimates: a texture class picks a row of the Brooks-Corey table, and
 * that row or measured water contents give the parameters of a retention curve. Parameters travel
 * in one float array per soil, indexed by the k constants, and the estimating functions read their
 * inputs from it and write their results back into it. A zero on entry stands for a value that is
 * not given. The tests then evaluate the written curve with WaterContentAtHead, so the parameters
 * and the stored water contents must agree with each other.
 */
#include "shared/soilproperties.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nivor;

TEST(SoilTextureClass, ClassifiesTheTextureTriangle)
{
    // Fractions of 1, not percent. The row of zeros is a soil without texture data: it gets class
    // 13, whose name is empty.
    struct Case {
        float sand, silt, clay;
        int cls;
    } cases[] = {
        {0.60f, 0.30f, 0.10f, 3},  {0.00f, 0.50f, 0.50f, 11}, {0.30f, 0.35f, 0.35f, 8},
        {0.95f, 0.03f, 0.02f, 1},  {0.40f, 0.40f, 0.20f, 4},  {0.05f, 0.85f, 0.10f, 6},
        {0.10f, 0.20f, 0.70f, 12}, {0.00f, 0.00f, 0.00f, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoilTextureClass(c.sand, c.silt, c.clay), c.cls) << c.sand << " " << c.silt << " " << c.clay;
    EXPECT_STREQ(SoilTextureClassName(3), "sandy loam");
    EXPECT_STREQ(SoilTextureClassName(13), "");
}

TEST(SoilTextureClass, TableRowsFollowTheRecordColumns)
{
    EXPECT_FLOAT_EQ(BrooksCoreyClassTable[1][kKs], 21.0f);
    EXPECT_FLOAT_EQ(BrooksCoreyClassTable[4][kTheta333], 0.2335f);
    EXPECT_FLOAT_EQ(BrooksCoreyClassTable[12][kHbk], 37.30f);
    // Class 13 has no texture of its own, so its row repeats class 5 and a lookup still gives
    // usable numbers.
    for (int col = 0; col < kSoilHpCount; ++col)
        EXPECT_EQ(BrooksCoreyClassTable[13][col], BrooksCoreyClassTable[5][col]);
}

namespace {
// Sand 0.40, silt 0.40 and clay 0.20 are the last three entries. Both EstimateSoilHydraulics tests
// share this array, so a change here moves the expected values of the first.
float loamPhysical[kSoilPpCount] = {0, 0, 1.4f, 0, 0.40f, 0.40f, 0.20f}; // class 4, density default
}

TEST(EstimateSoilHydraulics, WithoutWaterContentsUsesTheClassCurve)
{
    float hp[kSoilHpCount] = {};
    hp[kKs] = 1.32f;
    EstimateSoilHydraulics(hp, loamPhysical);
    const float* row = BrooksCoreyClassTable[4];
    // Porosity from the bulk density and a particle density of 2.65: 1 - 1.4 / 2.65 is about
    // 0.472.
    const double thetaS = 1.0 - 1.4 / 2.65;
    const double d = thetaS - row[kThetaR];
    // Saturation moves from the class value to the porosity, so hb is divided by u to keep the
    // drier part of the class curve in place: u to the power -lambda is the ratio of the two
    // ranges, which cancels the new range d.
    const double u = std::pow((row[kThetaS] - row[kThetaR]) / d, -1.0 / row[kLambda]);
    EXPECT_FLOAT_EQ(hp[kThetaR], row[kThetaR]);
    EXPECT_NEAR(hp[kThetaS], thetaS, 1e-6);
    EXPECT_NEAR(hp[kHb], row[kHb] / u, 1e-4);
    EXPECT_NEAR(hp[kHbk], row[kHbk] / u, 1e-4);
    EXPECT_FLOAT_EQ(hp[kLambda], row[kLambda]);
    EXPECT_FLOAT_EQ(hp[kN2], row[kN2]);
    EXPECT_FLOAT_EQ(hp[kKs], 1.32f);
    // With this factor, C2 * h^-N2 equals Ks at h = hbk, so the conductivity has no jump there.
    EXPECT_NEAR(hp[kC2], std::pow(hp[kHbk], row[kN2]) * 1.32, 1e-3);
    // The written reference points lie on the written curve.
    EXPECT_NEAR(WaterContentAtHead(-333, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]), hp[kTheta333], 1e-6);
    EXPECT_NEAR(WaterContentAtHead(-100, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]), hp[kTheta100], 1e-6);
    EXPECT_NEAR(WaterContentAtHead(-15000, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]), hp[kTheta15000], 1e-6);
}

TEST(EstimateSoilHydraulics, CurvePassesThroughTheGivenPointAndKeepsIt)
{
    for (int which : {kTheta333, kTheta100}) {
        float hp[kSoilHpCount] = {};
        hp[kKs] = 1.0f;
        hp[kThetaR] = 0.03f;
        hp[kThetaS] = 0.45f;
        hp[which] = 0.25f;
        EstimateSoilHydraulics(hp, loamPhysical);
        const float suction = which == kTheta333 ? 333.0f : 100.0f;
        // Compared exactly: given values must come back unchanged, not recomputed from the fit.
        EXPECT_EQ(hp[which], 0.25f);
        EXPECT_EQ(hp[kThetaR], 0.03f);
        EXPECT_EQ(hp[kThetaS], 0.45f);
        EXPECT_NEAR(WaterContentAtHead(-suction, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]), 0.25, 1e-5);
        // The point left at zero must be filled in from the same fitted curve.
        const int other = which == kTheta333 ? kTheta100 : kTheta333;
        const float otherSuction = which == kTheta333 ? 100.0f : 333.0f;
        EXPECT_NEAR(WaterContentAtHead(-otherSuction, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]),
                    hp[other], 1e-6);
    }
}

TEST(HydraulicFits, RecoverTheCurveTheyWereGiven)
{
    // A curve with hb 20 cm and lambda 0.25; the fits from two points give it back.
    float truth[kSoilHpCount] = {20.0f, 0.25f, 0, 0.5f, 0.05f, 0.45f, 0, 0, 0, 0, 0, 0, 0};
    ComputeRetentionPoints(truth);

    // Only two points are given, about 0.248 at 333 cm and 0.126 at 15000 cm. Less the residual
    // 0.05, lambda is ln(0.198 / 0.0764) / ln(15000 / 333), about 0.25.
    float a[kSoilHpCount] = {0, 0, 0, 0.5f, 0.05f, 0.45f, truth[kTheta333], 0, truth[kTheta15000], 0, 0, 0, 0};
    EstimateHydraulicsFromThirdAndFifteenBar(a);
    EXPECT_NEAR(a[kLambda], 0.25, 1e-5);
    EXPECT_NEAR(a[kHb], 20.0, 1e-3);
    EXPECT_NEAR(a[kTheta100], truth[kTheta100], 1e-5);
    EXPECT_FLOAT_EQ(a[kN2], 3 * a[kLambda] + 2);
    EXPECT_EQ(a[kHbk], a[kHb]);
    EXPECT_NEAR(a[kC2], std::pow(a[kHb], a[kN2]) * 0.5, 1e-2);

    float b[kSoilHpCount] = {0, 0, 0, 0.5f, 0.05f, 0.45f, 0, truth[kTheta100], truth[kTheta15000], 0, 0, 0, 0};
    EstimateHydraulicsFromTenthAndFifteenBar(b);
    EXPECT_NEAR(b[kLambda], 0.25, 1e-5);
    EXPECT_NEAR(b[kHb], 20.0, 1e-3);
    EXPECT_NEAR(b[kTheta333], truth[kTheta333], 1e-5);
    EXPECT_EQ(b[kTheta15000], truth[kTheta15000]);
}

TEST(HydraulicFits, ThirdBarCorrelation)
{
    float hp[kSoilHpCount] = {0, 0, 0, 1.0f, 0.05f, 0.45f, 0.30f, 0, 0, 0, 0, 0, 0};
    EstimateHydraulicsFromThirdBar(hp);
    // 0.25 is 0.30 - 0.05, the water above the residual, which makes lambda about 0.113. One point
    // cannot fix both lambda and hb, so hb follows from making the curve pass through it.
    const double lambda = -(std::log(0.25) + 0.67) / (std::log(333.0) + 0.52);
    EXPECT_NEAR(hp[kLambda], lambda, 1e-6);
    EXPECT_NEAR(WaterContentAtHead(-333, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]), 0.30, 1e-5);
    EXPECT_NEAR(WaterContentAtHead(-100, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]), hp[kTheta100], 1e-6);
}

TEST(RetentionCurve, BranchesOfBothDirections)
{
    const float hb = 10, lambda = 0.3f, tr = 0.05f, ts = 0.45f;
    EXPECT_EQ(WaterContentAtHead(0, hb, lambda, tr, ts, 0.002f), ts);
    EXPECT_EQ(WaterContentAtHead(5, hb, lambda, tr, ts, 0.002f), ts);
    // Wetter than hb the curve falls linearly by A1 per cm: 0.45 - 0.002 * 5 = 0.44.
    EXPECT_FLOAT_EQ(WaterContentAtHead(-5, hb, lambda, tr, ts, 0.002f), ts - 0.01f);

    // Saturated with A1 = 0: the head stays, limited to -hb.
    EXPECT_EQ(HeadAtWaterContent(ts, -3, hb, lambda, tr, ts, 0.1f, 0), -3.0f);
    EXPECT_EQ(HeadAtWaterContent(ts, -50, hb, lambda, tr, ts, 0.1f, 0), -10.0f);
    // On the linear segment with A1 the head follows it.
    EXPECT_NEAR(HeadAtWaterContent(ts - 0.01f, -1, hb, lambda, tr, ts, 0.1f, 0.002f), -5.0, 1e-4);
    // Drier than the 15-bar value: taken as the 15-bar value.
    const float t15 = WaterContentAtHead(-15000, hb, lambda, tr, ts, 0);
    // 0.01 lies below the residual 0.05, where the power law has no inverse.
    EXPECT_NEAR(HeadAtWaterContent(0.01f, -1, hb, lambda, tr, ts, t15, 0), -15000, 1.0);
    // Both directions agree on the power-law branch.
    for (float h : {-20.0f, -333.0f, -5000.0f}) {
        // These heads lie between hb and 15 bar, so neither limit interferes; dividing by h makes
        // the tolerance relative.
        const float theta = WaterContentAtHead(h, hb, lambda, tr, ts, 0);
        EXPECT_NEAR(HeadAtWaterContent(theta, -1, hb, lambda, tr, ts, t15, 0) / h, 1.0, 1e-4) << h;
    }
}
