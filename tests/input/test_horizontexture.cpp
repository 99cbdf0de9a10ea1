/*
 * Checks what choosing a texture class or changing the bulk density does to one horizon. A choice
 * fills in densities, fractions and curve parameters, from which the water content and the
 * microporosity are then worked out. The expected values are recomputed here from the stored
 * curve, so the derived fields are tested against the parameters they belong to. Class numbers
 * outside the twelve must change nothing.
 */
#include "input/horizontexture.h"

#include "horizon_fixture.h"
#include "shared/soilproperties.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace nivor;

TEST(TextureNames, TwelveNamedClassesAndNothingBeyond)
{
    // Each name ends with a tab, the last one included. A name's position in the list is its class
    // number, from 0 for sand to 11 for clay.
    EXPECT_EQ(TextureComboList(), "sand\tloamy sand\tsandy loam\tloam\tsilty loam\tsilt\tsandy clay loam\tclay "
                                  "loam\tsilty clay loam\tsandy clay\tsilty clay\tclay\t");
    for (int k : {-1, 12, 13, 1000})
        EXPECT_EQ(TextureName(k), "") << k;
    for (int k : {-1, 12, 13})
        EXPECT_EQ(TextureClassDefaults(k), nullptr) << k;
    EXPECT_EQ(TextureListIndex(0.4f, 0.4f, 0.2f), 3);
    EXPECT_EQ(TextureListIndex(0, 0, 0), -1); // class 13: no selection in the combo
    EXPECT_EQ(TextureListIndex(0, 0, 1), 11);
}

TEST(TextureNames, HeatTextureGroups)
{
    const int groups[12] = {1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(HeatTextureGroup(k), groups[k]) << k;
}

TEST(ApplyTextureChoice, ClayOnAnUnnamedHorizon)
{
    Profile p;
    // The field saturation factor and the water potential have to be set before the choice is
    // applied, because microporosity and water content are derived from them.
    p.site->aef = 0.8f;
    p.init->initialSoilWaterPotential[2] = -100.0f;
    const TextureDefaults* d = ApplyTextureChoice(*p.site, *p.init, 2, 11);
    ASSERT_NE(d, nullptr);
    CMasterp& s = *p.site;
    EXPECT_STREQ(s.horizonName[2], "clay");
    // The porosity 0.475 agrees with the two densities: 1 - 1.391 / 2.65 is about 0.475.
    const float want[7] = {0, 2.65f, 1.391f, 0.475f, 0, 0, 1};
    EXPECT_EQ(std::memcmp(s.soilpp[2], want, sizeof want), 0);
    EXPECT_EQ(s.textureGroup[2], 3);
    EXPECT_EQ(s.soilhp[2][kKs], 0.06f);
    EXPECT_EQ(s.clat[2], 0.06f);
    EXPECT_EQ(s.soilhp[2][kThetaS], 0.475f);
    EXPECT_GT(s.soilhp[2][kHb], 0.0f);
    const float* hp = s.soilhp[2];
    EXPECT_EQ(p.init->initialWaterContent[2],
              WaterContentAtHead(-100.0f, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]));
    EXPECT_FLOAT_EQ(s.micp[2], std::min(hp[kTheta15000] / (hp[kThetaS] * 0.8f), 1.0f));

    // A named horizon keeps its name.
    std::strcpy(s.horizonName[2], "Clarion");
    ApplyTextureChoice(*p.site, *p.init, 2, 0);
    EXPECT_STREQ(s.horizonName[2], "Clarion");
    EXPECT_EQ(s.textureGroup[2], 1);
}

TEST(ApplyTextureChoice, NoClassChangesNothing)
{
    Profile p = TaggedProfile();
    const Profile before(p);
    for (int k : {-1, 12, 40}) {
        EXPECT_EQ(ApplyTextureChoice(*p.site, *p.init, 0, k), nullptr);
        // The name "x" must not be stored either; the byte comparison below would show it.
        ResetHorizonHydraulicsFromTexture(*p.site, *p.init, 0, k, "x");
    }
    EXPECT_EQ(std::memcmp(p.site.get(), before.site.get(), sizeof(CMasterp)), 0);
    EXPECT_EQ(std::memcmp(p.init.get(), before.init.get(), sizeof(CMasteri)), 0);
}

TEST(ResetHorizonHydraulicsFromTexture, ZeroFieldSaturationGivesFullMicroporosity)
{
    Profile p;
    // With a factor of 0 the usual quotient would divide by zero; the expected result is the upper
    // limit of 1.
    p.site->aef = 0.0f;
    ApplyTextureChoice(*p.site, *p.init, 0, 3);
    EXPECT_EQ(p.site->micp[0], 1.0f);
}

TEST(ApplyBulkDensityChange, PorosityBecomesSaturatedWaterContent)
{
    Profile p;
    ApplyTextureChoice(*p.site, *p.init, 0, 2); // sandy loam, bulk density 1.45
    p.init->initialSoilWaterPotential[0] = -333.0f;
    // Porosity is 1 - 1.325 / 2.65 = 0.5, and it replaces the saturated water content of the
    // chosen class.
    const float porosity = ApplyBulkDensityChange(*p.site, *p.init, 0, 1.325f, 2.65f);
    EXPECT_EQ(porosity, 0.5f);
    const float* hp = p.site->soilhp[0];
    EXPECT_EQ(hp[kThetaS], 0.5f);
    EXPECT_EQ(p.init->initialWaterContent[0],
              WaterContentAtHead(-333.0f, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]));
    // The measured 1/3-bar point stays on the re-estimated curve.
    EXPECT_NEAR(WaterContentAtHead(-333.0f, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]),
                hp[kTheta333], 1e-4);
    // A particle density of zero gives a porosity of 0 instead of a division by zero.
    EXPECT_EQ(PorosityFromDensities(1.0f, 0.0f), 0.0f);
}
