/*
 * Checks the functions behind the five ways of entering a horizon's hydraulic properties, with no
 * page or dialog involved. Values travel from a method's grid row into the soilhp slots of a
 * CMasterp, and a conversion then estimates the remaining slots from them. The tests fill the
 * grids from the record first and change them afterwards, because a conversion takes its values
 * from the grids. The kind in kPpFlag, 1 for minimum input and 0 for a free full set, is followed
 * through the same calls, as are the two field capacity switches.
 */
#include "input/hydraulicmethods.h"

#include "shared/cmasterp.h"
#include "shared/soilproperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace nivor;

namespace {

// Two loam horizons: particle density 2.65, bulk density 1.423 (total
// porosity 1 - 1.423/2.65 = 0.463), with a stored porosity column of 0.40
// so that conversions that take it can be told from estimates that derive
// their own.
std::unique_ptr<CMasterp> LoamProfile(int n = 2)
{
    auto s = std::make_unique<CMasterp>();
    s->nhor = n;
    s->aef = 0.9f;
    for (int h = 0; h < n; ++h) {
        const float pp[7] = {0, 2.65f, 1.423f, 0.40f, 0.40f, 0.40f, 0.20f};
        std::copy(pp, pp + 7, s->soilpp[h]);
        s->soilhp[h][kKs] = 1.32f;
        s->soilhp[h][kTheta333] = 0.25f;
        EstimateSoilHydraulics(s->soilhp[h], s->soilpp[h]);
    }
    return s;
}

} // namespace

// With several radios checked, the first in the order 1044, 1052, 1054, 1055 decides: 1052 and
// 1054 together give method 2. Method 3 is what is left when none of the four is checked.
TEST(HydraulicMethod, RadiosAreTestedInOrder)
{
    struct Case {
        bool r1044, r1052, r1054, r1055;
        int method;
    };
    const Case cases[] = {
        {true, false, true, true, 1},   // 1044 wins over anything checked after a click
        {false, true, true, false, 2},  // 1052 over a 15-bar radio still checked
        {false, false, true, true, 4},  // 1054 over 1055
        {false, false, false, true, 5},
        {false, false, false, false, 3}, // 1053 has no test of its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedHydraulicMethod(c.r1044, c.r1052, c.r1054, c.r1055), c.method);
}

TEST(KsatCode, CodesComputeOtherNegativesAreRefused)
{
    const float loam[7] = {0, 2.65f, 1.423f, 0.463f, 0.40f, 0.40f, 0.20f};
    // Codes -1 and -2 work from the gap between saturation and field capacity. For -1 with 0.45
    // and 0.25 the gap is 0.20 and the result 764.5 * 0.20^3.29, about 3.84; for -2 with 0.45 and
    // 0.30 it is 509.4 * 0.15^3.633, about 0.52.
    struct Case {
        float entered, thetaS, fc;
        double want;
        bool computed, refused;
    };
    const Case cases[] = {
        {-1, 0.45f, 0.25f, 764.5 * std::pow(0.2, 3.29), true, false},
        {-2, 0.45f, 0.30f, 509.4 * std::pow(0.15, 3.633), true, false},
        {-3, 0.45f, 0.30f, 1.32, true, false}, // the loam class's Ksat
        {2.5f, 0.45f, 0.30f, 2.5, false, false},
        {0, 0.45f, 0.30f, 0, false, false},
        {-5, 0.45f, 0.30f, -5, false, true},
        {-2.5f, 0.45f, 0.30f, -2.5, false, true},
        // No room between saturation and field capacity: the code stays for the engine.
        {-1, 0.30f, 0.30f, -1, false, false},
        {-2, 0.25f, 0.30f, -2, false, false},
    };
    for (const Case& c : cases) {
        // A refused entry still comes back unchanged in ksat, -5 as -5, so a caller can keep what
        // was typed. A gap of zero or less sets neither flag and returns the code itself.
        const KsatEntry e = KsatCode(c.entered, c.thetaS, c.fc, loam);
        EXPECT_NEAR(e.ksat, c.want, std::fabs(c.want) * 1e-5) << c.entered;
        EXPECT_EQ(e.computed, c.computed) << c.entered;
        EXPECT_EQ(e.refused, c.refused) << c.entered;
    }
    EXPECT_NEAR(KsatCode(-1, 0.45f, 0.25f, loam).ksat, 3.8, 0.05);
    EXPECT_EQ(KsatWarningMinimumInput().substr(0, 18), std::string(17, ' ') + "I");
    EXPECT_EQ(KsatWarningFullSet().substr(0, 16), std::string(15, ' ') + "I");
    EXPECT_EQ(KsatWarningFullSet().back(), '.');
}

TEST(HydraulicRows, FullSetsShowBubblingPressuresNegativeAndTheConstrainedTerms)
{
    auto s = LoamProfile(1);
    BcRow row = FullBcRow(*s, 0);
    // Grid column n is col[n - 1]. Bubbling pressure is positive in the record and negative in the
    // cell, so -20 must be stored as 20 and read back as -20.
    row.col[0] = -20.0f; // typed into column 1
    StoreBcRow(*s, 0, row);
    EXPECT_EQ(s->soilhp[0][kHb], 20.0f);
    EXPECT_EQ(s->clat[0], row.col[13]);

    const float* hp = s->soilhp[0];
    const BcRow full = FullBcRow(*s, 0);
    EXPECT_EQ(full.col[0], -20.0f);
    EXPECT_EQ(full.col[9], -hp[kHbk]);
    // The constrained view computes cells that the free view reads from slots: S1 repeats S2, N2
    // is 3 * A2 + 2, and C2 is Ks * 20^(N2 - N1). That C2 makes C2 * h^-N2 equal Ks * h^-N1 at h =
    // 20.
    const BcRow c = ConstrainedBcRow(*s, 0);
    EXPECT_EQ(c.col[0], -20.0f);
    EXPECT_EQ(c.col[9], -20.0f); // S1 shows as S2
    EXPECT_FLOAT_EQ(c.col[2], 3 * hp[kLambda] + 2);
    EXPECT_FLOAT_EQ(c.col[10], hp[kKs] * std::pow(20.0f, c.col[2] - hp[kN1]));
    EXPECT_EQ(c.col[3], hp[kKs]);
}

TEST(HydraulicRows, FieldCapacityFollowsTheTenthBarSwitch)
{
    auto s = LoamProfile(1);
    s->soilhp[0][kTheta333] = 0.25f;
    s->soilhp[0][kTheta100] = 0.31f;
    // The cells start at 0.5, which neither water content slot holds, so the pass with switch 7
    // can show that they were left alone. Each kind of row has its own switch in the record.
    MinimumInputRow row{0, 0.5f, 1};
    for (int flag : {0, 1, 7}) {
        s->minInputWcAt10kPa[0] = flag;
        s->fullBcWcAt10kPa[0] = flag;
        MinimumInputRow m = row;
        FillMinimumInputRow(*s, 0, m);
        FifteenBarRow f;
        f.fieldCapacity = 0.5f;
        f.pressure = -1;
        FillFifteenBarRow(*s, 0, f);
        const float fc = flag == 0 ? 0.25f : (flag == 1 ? 0.31f : 0.5f);
        EXPECT_EQ(m.fieldCapacity, fc) << flag;
        EXPECT_EQ(f.fieldCapacity, fc) << flag;
        EXPECT_EQ(m.pressure, flag == 7 ? 1 : flag) << flag; // an unknown switch leaves the cells
        EXPECT_EQ(f.pressure, flag == 7 ? -1 : flag) << flag;
    }
}

TEST(HydraulicEdits, MinimumInputRebuildsEveryHorizonFromItsRow)
{
    auto s = LoamProfile(2);
    s->soilhp[1][kThetaR] = 0.2f; // an old value the rebuild must not keep
    // One horizon is given at 1/3 bar and the other at 1/10 bar, so both paths of the rebuild run.
    // The pressures are 0 and 1, which is why the switch is compared with h.
    std::vector<MinimumInputRow> rows = {{3.8f, 0.25f, 0}, {2.0f, 0.33f, 1}};
    ApplyMinimumInputEdit(*s, rows);
    for (int h = 0; h < 2; ++h) {
        EXPECT_EQ(s->soilhp[h][kKs], rows[h].ksat);
        EXPECT_EQ(s->clat[h], rows[h].ksat);
        EXPECT_EQ(s->minInputWcAt10kPa[h], h);
        // Saturated content comes from the densities, 1 - 1.423 / 2.65 = 0.463, and not from the
        // stored 0.40. The residual content comes from the loam row of the class table and
        // replaces the 0.2 set above.
        EXPECT_FLOAT_EQ(s->soilhp[h][kThetaS], 1 - 1.423f / 2.65f);
        EXPECT_EQ(s->soilhp[h][kThetaR], BrooksCoreyClassTable[4][kThetaR]);
    }
    EXPECT_EQ(s->soilhp[0][kTheta333], 0.25f);
    EXPECT_EQ(s->soilhp[1][kTheta100], 0.33f);
    EXPECT_GT(s->soilhp[1][kTheta333], 0.0f); // derived from the 1/10-bar value
}

TEST(HydraulicEdits, FifteenBarAndCorrelationRowsOnlyStore)
{
    auto s = LoamProfile(1);
    const float hb = s->soilhp[0][kHb];
    // The members run Ksat, saturated content, field capacity, 15-bar content, residual content,
    // pressure. Pressure 1 puts 0.32 in the 1/10-bar slot and clears the 1/3-bar slot, so one
    // entered field capacity stands at a time.
    ApplyFifteenBarEdit(*s, 0, FifteenBarRow{4.0f, 0.46f, 0.32f, 0.12f, 0.03f, 1});
    EXPECT_EQ(s->soilhp[0][kTheta100], 0.32f);
    EXPECT_EQ(s->soilhp[0][kTheta333], 0.0f);
    EXPECT_EQ(s->fullBcWcAt10kPa[0], 1);
    EXPECT_EQ(s->soilhp[0][kHb], hb); // estimated only on a switch or OK
    // A correlation row has no pressure member: its field capacity counts as 1/3 bar, and the
    // 1/10-bar slot filled by the edit before is cleared.
    ApplyCorrelationEdit(*s, 0, CorrelationRow{4.0f, 0.46f, 0.27f, 0.03f});
    EXPECT_EQ(s->soilhp[0][kTheta333], 0.27f);
    EXPECT_EQ(s->soilhp[0][kTheta100], 0.0f);
    EXPECT_EQ(s->soilhp[0][kKs], 4.0f);
}

TEST(ConvertHydraulicMethod, FromMinimumInput)
{
    // To a 15-bar or constrained set the estimate starts from the stored
    // porosity; to the free full set it derives its own.
    struct Case {
        int to;
        float thetaS;
        float kind;
    };
    const Case cases[] = {{kFifteenBarMethod, 0.40f, 0}, {kCorrelationMethod, 0.40f, 0},
                          {kFullBcMethod, 1 - 1.423f / 2.65f, 0}};
    for (const Case& c : cases) {
        auto s = LoamProfile(2);
        HydraulicGrids g;
        FillHydraulicGrids(*s, 2, g);
        g.minimum[1] = MinimumInputRow{5.0f, 0.30f, 1};
        ConvertHydraulicMethod(*s, 2, kMinimumInputMethod, c.to, g);
        for (int h = 0; h < 2; ++h) {
            EXPECT_FLOAT_EQ(s->soilhp[h][kThetaS], c.thetaS) << c.to;
            EXPECT_EQ(s->soilpp[h][kPpFlag], c.kind) << c.to;
        }
        EXPECT_EQ(s->soilhp[1][kKs], 5.0f);
        EXPECT_EQ(s->clat[1], 5.0f);
        EXPECT_EQ(s->minInputWcAt10kPa[1], 1);
        EXPECT_EQ(s->soilhp[1][kTheta100], 0.30f);
    }
}

TEST(ConvertHydraulicMethod, FromEstimatedAndFullSets)
{
    auto s = LoamProfile(1);
    HydraulicGrids g;
    FillHydraulicGrids(*s, 1, g);

    // 15 bar at 1/3 bar.
    g.fifteenBar[0] = FifteenBarRow{2.0f, 0.45f, 0.28f, 0.12f, 0.03f, 0};
    ConvertHydraulicMethod(*s, 1, kFifteenBarMethod, kFullBcMethod, g);
    float want[13] = {};
    want[kKs] = 2.0f;
    want[kThetaS] = 0.45f;
    want[kTheta333] = 0.28f;
    want[kTheta15000] = 0.12f;
    want[kThetaR] = 0.03f;
    EstimateBcFrom33And15Bar(want);
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(s->soilhp[0][k], want[k]) << k;
    EXPECT_EQ(s->clat[0], 2.0f);
    EXPECT_EQ(s->fullBcWcAt10kPa[0], 0);

    // Correlations with the 1/3 bar water content.
    g.correlation[0] = CorrelationRow{1.5f, 0.45f, 0.28f, 0.03f};
    // The method being left chooses the estimator, so this runs the correlation one although the
    // target is the 15-bar set. Its row has no 15-bar content, and that slot must come from the
    // estimate.
    ConvertHydraulicMethod(*s, 1, kCorrelationMethod, kFifteenBarMethod, g);
    float corr[13] = {};
    corr[kKs] = 1.5f;
    corr[kThetaS] = 0.45f;
    corr[kTheta333] = 0.28f;
    corr[kThetaR] = 0.03f;
    EstimateBcFromCorrelation33(corr);
    EXPECT_EQ(s->soilhp[0][kHb], corr[kHb]);
    EXPECT_EQ(s->soilhp[0][kTheta15000], corr[kTheta15000]);

    // Free full set to constrained: the grid's values, saturated water content from the porosity column.
    g.full[0] = FullBcRow(*s, 0);
    g.full[0].col[kKs] = 7.0f;
    // Neither 0 nor 1, so a kind written by the conversion would show.
    s->soilpp[0][kPpFlag] = 0.5f;
    ConvertHydraulicMethod(*s, 1, kFullBcMethod, kConstrainedBcMethod, g);
    EXPECT_EQ(s->soilhp[0][kKs], 7.0f);
    EXPECT_EQ(s->soilhp[0][kThetaS], 0.40f);
    EXPECT_EQ(s->soilpp[0][kPpFlag], 0.5f); // method 2 leaves the kind
}

TEST(ConvertHydraulicMethod, SameMethodConvertsNothingButSetsTheKind)
{
    auto s = LoamProfile(2);
    HydraulicGrids g;
    FillHydraulicGrids(*s, 2, g);
    // This 99 would reach the record if anything were converted. With equal methods only the kind
    // is written, here 1 for minimum input.
    g.minimum[0].ksat = 99.0f;
    const float ks = s->soilhp[0][kKs];
    ConvertHydraulicMethod(*s, 2, kMinimumInputMethod, kMinimumInputMethod, g);
    EXPECT_EQ(s->soilhp[0][kKs], ks);
    EXPECT_EQ(s->soilpp[1][kPpFlag], 1.0f);
    // Grids shorter than the profile convert nothing.
    g.Resize(1);
    // A conversion to the full set would write kind 0. The 1 that stays shows that the grid length
    // is checked before the kind is written.
    ConvertHydraulicMethod(*s, 2, kMinimumInputMethod, kFullBcMethod, g);
    EXPECT_EQ(s->soilpp[1][kPpFlag], 1.0f);
}

TEST(HydraulicsOnOk, FifteenBarBecomesAFullSetForTheWholeProfile)
{
    auto s = LoamProfile(2);
    HydraulicGrids g;
    FillHydraulicGrids(*s, 2, g);
    g.fifteenBar[0] = FifteenBarRow{2.0f, 0.45f, 0.28f, 0.12f, 0.03f, 0};
    g.fifteenBar[1] = FifteenBarRow{1.0f, 0.44f, 0.30f, 0.15f, 0.04f, 1};
    auto expected = std::make_unique<CMasterp>(*s);
    ConvertHydraulicMethod(*expected, 2, kFifteenBarMethod, kFullBcMethod, g);
    WaterContentsFromBc(expected->soilhp[1]); // the second horizon is read as a full set

    int method = kFifteenBarMethod;
    // The method is passed by reference and moves to the full set, because the 15-bar values have
    // been turned into one. A caller must read it again after this call.
    const std::vector<std::string> warnings = ApplyHydraulicsOnOk(*s, 2, method, g);
    EXPECT_EQ(method, kFullBcMethod);
    for (int h = 0; h < 2; ++h) {
        for (int k = 0; k < 13; ++k)
            EXPECT_FLOAT_EQ(s->soilhp[h][k], expected->soilhp[h][k]) << h << " " << k;
        EXPECT_EQ(s->soilpp[h][kPpFlag], 0.0f);
        EXPECT_EQ(g.full[h].col[kKs], s->soilhp[h][kKs]); // the full set's grid was refilled
    }
    EXPECT_EQ(s->fullBcWcAt10kPa[1], 1);
}

TEST(HydraulicsOnOk, MinimumInputTakesKsatAndFieldCapacityOnly)
{
    auto s = LoamProfile(1);
    HydraulicGrids g;
    FillHydraulicGrids(*s, 1, g);
    g.minimum[0] = MinimumInputRow{-7.0f, 0.33f, 1};
    // Unlike ApplyMinimumInputEdit, OK does not rebuild the horizon: the bubbling pressure saved
    // here must stay, while 0.33 goes to the 1/10-bar slot and the 1/3-bar slot is cleared.
    const float hb = s->soilhp[0][kHb];
    int method = kMinimumInputMethod;
    // A negative Ksat is not checked for minimum input: the engine takes the code.
    EXPECT_TRUE(ApplyHydraulicsOnOk(*s, 1, method, g).empty());
    EXPECT_EQ(s->soilhp[0][kKs], -7.0f);
    EXPECT_EQ(s->clat[0], -7.0f);
    EXPECT_EQ(s->soilhp[0][kTheta100], 0.33f);
    EXPECT_EQ(s->soilhp[0][kTheta333], 0.0f);
    EXPECT_EQ(s->soilhp[0][kHb], hb);
    EXPECT_EQ(s->soilpp[0][kPpFlag], 1.0f);
}

TEST(HydraulicChecks, EachWarningAndTheCutToPorosity)
{
    // A consistent full set: theta r 0.03 < FC15 0.12 < FC33 0.25 < FC10 0.3 < theta s 0.45.
    const auto good = [] {
        // The set sits in slot 2, so the texts must name horizon 3, counted from one. Its
        // densities give a total porosity of 1 - 1.325 / 2.65 = 0.5.
        auto s = std::make_unique<CMasterp>();
        const float pp[7] = {0, 2.65f, 1.325f, 0.5f, 0.4f, 0.4f, 0.2f};
        std::copy(pp, pp + 7, s->soilpp[2]);
        float* hp = s->soilhp[2];
        hp[kHb] = 20;
        hp[kKs] = 1;
        hp[kThetaR] = 0.03f;
        hp[kThetaS] = 0.45f;
        hp[kTheta333] = 0.25f;
        hp[kTheta100] = 0.30f;
        hp[kTheta15000] = 0.12f;
        return s;
    };
    const std::string bubbling =
        "Warning Bubbling Pressure Exceeds -100\nAdjusting 1/3 Bar Water Content May be Needed\nAt Horizon: 3";
    const std::string residual = "Residual WC Exceeds Others\nAdjust Water Contents\nAt Horizon: 3";
    const std::string order = "1/3b Water Content less than 15b\nAdjust Water Contents\nAt Horizon: 3";
    const std::string saturated = "Saturated Water Content less than Others\nAdjust Water Contents\nAt Horizon: 3";
    const std::string ksat =
        "Invaid KSat Entry Try Again! \n Enter KSat >=0.0 OR Code (-1.0,-2.0,-3.0) for default calculations.";
    const std::string porosity = "Saturated Water Content Greater than Total Porosity\nSet to Porosity\nAt Horizon: 3";
    // Each case overwrites one slot of the consistent set and compares the whole list, so an extra
    // warning fails it too. Minimum input skips the residual check but not the bubbling pressure
    // check. Against a porosity of 0.5, 0.5009 passes and 0.52 does not, so a small excess is
    // tolerated.
    struct Case {
        const char* name;
        int slot;
        float value;
        float kind;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"consistent", kHb, 20, 0, {}},
        {"hb", kHb, 101, 0, {bubbling}},
        {"hb of a minimum input", kHb, 101, 1, {bubbling}},
        {"residual", kThetaR, 0.13f, 0, {residual}},
        {"residual of a minimum input", kThetaR, 0.13f, 1, {}},
        {"FC15 above FC33", kTheta15000, 0.30f, 0, {order}},
        {"FC33 above theta s", kTheta333, 0.46f, 0, {saturated}},
        {"Ksat", kKs, -1, 0, {ksat}},
        {"theta s above porosity", kThetaS, 0.52f, 0, {porosity}},
        {"theta s just within", kThetaS, 0.5009f, 0, {}},
    };
    for (const Case& c : cases) {
        auto s = good();
        s->soilhp[2][c.slot] = c.value;
        s->soilpp[2][kPpFlag] = c.kind;
        EXPECT_EQ(CheckHorizonHydraulics(*s, 2), c.want) << c.name;
    }
    auto s = good();
    s->soilhp[2][kThetaS] = 0.52f;
    // The check also writes to the record: besides returning the text, it cuts 0.52 to the
    // porosity of 0.5.
    CheckHorizonHydraulics(*s, 2);
    EXPECT_FLOAT_EQ(s->soilhp[2][kThetaS], 0.5f);

    // No particle density: no porosity to compare with, and nothing infinite in the record.
    s = good();
    // Porosity is 1 - bulk density / particle density, so a zero here would mean a division by
    // zero. The comparison is skipped and the saturated content stays.
    s->soilpp[2][kParticleDensity] = 0;
    EXPECT_TRUE(CheckHorizonHydraulics(*s, 2).empty());
    EXPECT_EQ(s->soilhp[2][kThetaS], 0.45f);
}

TEST(HydraulicsOnOk, MeasuredWaterContentsOutOfOrderWarnButFinish)
{
    auto s = LoamProfile(1);
    HydraulicGrids g;
    FillHydraulicGrids(*s, 1, g);
    g.fifteenBar[0] = FifteenBarRow{2.0f, 0.45f, 0.25f, 0.30f, 0.03f, 0};
    int method = kFifteenBarMethod;
    // The fit through points out of order also pushes the bubbling pressure past 100 cm.
    const std::vector<std::string> w = ApplyHydraulicsOnOk(*s, 1, method, g);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].substr(0, 38), "Warning Bubbling Pressure Exceeds -100");
    EXPECT_EQ(w[1], "1/3b Water Content less than 15b\nAdjust Water Contents\nAt Horizon: 1");
    // The warnings hold nothing back: the 15-bar content of 0.30 is stored as entered, and the
    // method still becomes the full set.
    EXPECT_EQ(s->soilhp[0][kTheta15000], 0.30f);
    EXPECT_EQ(method, kFullBcMethod);
}

// Columns count from one. 0 and 15 lie just outside the fourteen that have a tip and give an empty
// text.
TEST(ConstrainedGridTip, ByColumn)
{
    EXPECT_EQ(ConstrainedGridTip(1), "range (-7 ... -50)\nCan NOT be <= -100");
    EXPECT_EQ(ConstrainedGridTip(4), ConstrainedGridTip(14));
    EXPECT_EQ(ConstrainedGridTip(11), "automatically set as\nC2 = C1 * (S1)**(N2-N1)");
    EXPECT_EQ(ConstrainedGridTip(15), "");
    EXPECT_EQ(ConstrainedGridTip(0), "");
}
