#include "poolinit/kinetics.h"
#include "poolinit/poolinitinput.h"
#include "poolinit/poolinitstop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using poolinit::LayerState;
using poolinit::NutrientKinetics;
using poolinit::PoolInitInput;
using poolinit::PoolInitStop;

namespace {

// Only the fast residue pool decays (factor 1e-3); no transfers, no other process.
PoolInitInput FastPoolOnly()
{
    PoolInitInput in;
    in.misc = {0, 0, 0, 6, 0.1, 1.2, 1, 1, 1};
    in.decayA = {0, 0, 1e-3, 0, 0, 0};
    in.cn = {0, 60, 10, 10, 12, 14, 10, 6, 6, 6};
    return in;
}

void StandardConditions(NutrientKinetics& k)
{
    k.conditions.T = 20.0;
    k.conditions.theta = 0.3;
    k.conditions.BD = 1.5;
    k.conditions.W = 50.0;
    k.conditions.pH = 7.0;
    k.conditions.z = 10.0;
}

}  // namespace

TEST(Kinetics, MoistureFactorsAtTheirBreakpoints)
{
    EXPECT_DOUBLE_EQ(poolinit::moisfc(20).f1, 0.15);
    EXPECT_NEAR(poolinit::moisfc(58.9).f1, 0.94267, 1e-12);
    EXPECT_EQ(poolinit::moisfc(59).f1, 1.0);  // 1.0289 limited
    EXPECT_EQ(poolinit::moisfc(60).f3, 0.0);  // 60 is not above 60
    EXPECT_NEAR(poolinit::moisfc(90).f3, 3e-06, 1e-12);
    EXPECT_EQ(poolinit::moisfc(91).f3, 0.0);
    EXPECT_LT(poolinit::moisfc(99.3).f2, 1.0);
    EXPECT_EQ(poolinit::moisfc(99.4).f2, 1.0);
    EXPECT_EQ(poolinit::moisfc(-5).f1, 0.0);
}

TEST(Kinetics, OxygenSolubilityTables)
{
    EXPECT_NEAR(poolinit::o2sol(29 + 273.15), 2.428125e-04, 1e-15);
    const double v = 4.01 + 0.1 * (4.75 - 4.01) * 9.5;  // 10-degree table, i = 2, fr = 9.5
    EXPECT_NEAR(poolinit::o2sol(29.5 + 273.15), 55.556 * ((0.209 / v) * 0.0001), 1e-15);
    EXPECT_NEAR(poolinit::o2sol(-5 + 273.15), 14.62 * 3.125e-05, 1e-15);
    // No temperature at all reads as freezing, a huge one as the table's end,
    // never as an index beyond the tables.
    EXPECT_EQ(poolinit::o2sol(std::nan("")), poolinit::o2sol(273.15));
    EXPECT_TRUE(std::isfinite(poolinit::o2sol(2.0e11)));
}

TEST(Kinetics, HandComputedDecayOfTheFastPool)
{
    const PoolInitInput in = FastPoolOnly();
    std::ostringstream console;
    NutrientKinetics k(in, console);
    StandardConditions(k);
    LayerState y{};
    y[2] = 100.0;
    y[7] = 10.0;
    LayerState dy{};
    k.nutder(y.data(), dy.data());
    // Worked out by hand from the rate formulas at 20 deg C, W 50 %, pH 7:
    // P = 2800, f1 = 0.762, o = 2.865625e-4, h = 0.0681475112488, B = 6.1017647e12,
    // Arr(15.223) = 4.64607530585e-12 -> K = 9.0837679206e-4 per day.
    const double D2 = 0.09083767920597839;
    const double N = 2.161450134677968e-06;  // (D2/10 - 0.033375 D2) / 2800
    EXPECT_NEAR(dy[2], -D2, 1e-15);
    EXPECT_NEAR(dy[7], 0.024253660347996232, 1e-15);  // all released carbon x 0.267, fa = 1
    EXPECT_NEAR(dy[6], -0.06658401885798217, 1e-15);  // -0.733 x released carbon
    EXPECT_NEAR(dy[12], N, 1e-20);
    EXPECT_NEAR(dy[14], N, 1e-20);
    for (int i : {1, 3, 4, 5, 8, 9, 10, 11, 13, 15, 16, 17, 18, 19, 20})
        EXPECT_EQ(dy[i], 0.0) << i;
    EXPECT_EQ(console.str(), "");
}

TEST(Kinetics, TransferToAnotherPoolKeepsItsNitrogen)
{
    // Half of the fast residue's decay moves to the fast humus pool (C:N 10 -> 20):
    // that carbon carries its nitrogen, so the humus pool receives twice the carbon,
    // and the difference is taken from the carbon dioxide term.
    PoolInitInput in = FastPoolOnly();
    in.ftof = 0.5;
    in.cn[3] = 20;
    std::ostringstream console;
    NutrientKinetics k(in, console);
    StandardConditions(k);
    LayerState y{}, dy{};
    y[2] = 100.0;
    y[7] = 10.0;
    k.nutder(y.data(), dy.data());
    const double D2 = 0.09083767920597839;  // as in the hand-computed decay
    EXPECT_NEAR(dy[2], -D2, 1e-15);
    EXPECT_NEAR(dy[3], D2, 1e-15);
    EXPECT_NEAR(dy[6], -0.733 * 0.5 * D2 + 0.5 * D2, 1e-15);
    EXPECT_NEAR(dy[7], 0.5 * D2 * 0.267, 1e-15);
    EXPECT_NEAR(dy[12], (0.5 * D2 / 10 - 0.267 * 0.5 * D2 * 0.125) / 2800, 1e-20);
}

TEST(Kinetics, DecayThatNeedsNitrogenStopsWithoutMineralNitrogen)
{
    PoolInitInput in = FastPoolOnly();
    in.cn[2] = 100.0;  // residue poorer than the microbes need
    std::ostringstream console;
    NutrientKinetics k(in, console);
    StandardConditions(k);
    LayerState y{};
    y[2] = 100.0;
    y[7] = 10.0;
    LayerState dy{};
    k.nutder(y.data(), dy.data());
    EXPECT_EQ(dy[2], 0.0);

    // With nitrate and ammonium the need is shared between them.
    y[11] = 1e-7;
    y[12] = 1e-7;
    k.nutder(y.data(), dy.data());
    // The need of about 7.6e-7 mol/L exceeds the 2e-7 there is: the decay
    // shrinks to what 2e-7 mol/L allows, 2e-7 x 2800 / (0.033375 - 1/100).
    EXPECT_NEAR(dy[2], -2e-7 * 2800 / (0.033375 - 0.01), 1e-15);
    EXPECT_NEAR(dy[15], -1e-7, 1e-20);         // immobilised from nitrate
    EXPECT_NEAR(dy[18], dy[15], 1e-22);        // and as much from ammonium
}

TEST(Kinetics, FastDecayEmptiesThePoolAndNeverMore)
{
    PoolInitInput in = FastPoolOnly();
    in.decayA[2] = 1e6;
    std::ostringstream console;
    NutrientKinetics k(in, console);
    StandardConditions(k);
    LayerState y{};
    y[2] = 100.0;
    y[7] = 10.0;
    LayerState dy{};
    k.nutder(y.data(), dy.data());
    EXPECT_EQ(dy[2], -100.0);
}

TEST(Kinetics, AmmoniaIsLostOnlyAtADepthOfExactlyOne)
{
    PoolInitInput in = FastPoolOnly();
    std::ostringstream console;
    NutrientKinetics k(in, console);
    StandardConditions(k);
    LayerState y{};
    y[12] = 1e-3;
    LayerState dy{};
    k.conditions.z = 1.0;
    k.nutder(y.data(), dy.data());
    EXPECT_LT(dy[17], 0.0);
    EXPECT_NEAR(dy[17], poolinit::phflux(y.data(), k.conditions), 1e-20);
    k.conditions.z = 1.0001;
    k.nutder(y.data(), dy.data());
    EXPECT_EQ(dy[17], 0.0);
}

TEST(Kinetics, UreaHydrolysisNeverTakesMoreThanThereIs)
{
    PoolInitInput in = FastPoolOnly();
    in.rateA[4] = 1e6;
    std::ostringstream console;
    NutrientKinetics k(in, console);
    StandardConditions(k);
    LayerState y{};
    y[10] = 2e-4;
    LayerState dy{};
    k.nutder(y.data(), dy.data());
    EXPECT_EQ(dy[10], -2e-4);
    EXPECT_EQ(y[10], 0.0);  // the evaluation clears the urea it was given
    EXPECT_EQ(dy[12], 4e-4);  // two nitrogen a urea
}

TEST(Kinetics, TransferShareChecksStopTheRun)
{
    struct Case {
        double stoi, itof, itos;
        int code;
    };
    const Case cases[] = {{0.1, 0.6, 0.5, 3}, {0.1, 0.5, 0.5, 4}, {1.0, 0.1, 0.1, 4}};
    for (const Case& c : cases) {
        PoolInitInput in = FastPoolOnly();
        in.stoi = c.stoi;
        in.itof = c.itof;
        in.itos = c.itos;
        std::ostringstream console;
        NutrientKinetics k(in, console);
        StandardConditions(k);
        LayerState y{}, dy{};
        try {
            k.nutder(y.data(), dy.data());
            ADD_FAILURE() << "no stop for " << c.stoi << " " << c.itof << " " << c.itos;
        } catch (const PoolInitStop& stop) {
            EXPECT_EQ(stop.code(), c.code);
            EXPECT_STREQ(stop.what(), c.code == 3 ? "FR SUM OF ALL OM 4 POOL TRANSFERS IS GREATER THAN 1"
                                                  : "FTR(J) EQUAL TO OR GREATER THAN 1.0 IN NUTR -- RUN ABORTED");
        }
    }
}

TEST(Kinetics, DeathCappedAtThePopulationWithAWarningBelowZero)
{
    PoolInitInput in = FastPoolOnly();
    in.deathA = {0, 1.0, 0, 0};
    in.misc[6] = 2.0;  // 2 population units a ug C
    std::ostringstream console;
    NutrientKinetics k(in, console);
    StandardConditions(k);
    LayerState y{}, dy{};
    y[7] = 10.0;
    k.nutder(y.data(), dy.data());
    EXPECT_EQ(dy[7], -10.0);            // the whole population dies, no more
    EXPECT_NEAR(dy[3], 5.0, 1e-12);     // its 5 ug C go to the fast humus pool
    EXPECT_EQ(console.str(), "");

    y[7] = -1.0;  // possible inside a Runge-Kutta stage
    y[9] = 0.0;
    in.decayA[2] = 0.0;
    in.deathA = {0, 0, 0, 0};
    in.rateA[2] = 1e-5;  // nitrification of a negative population: negative growth
    y[8] = -2.0;
    k.nutder(y.data(), dy.data());
    EXPECT_EQ(console.str(),
              "WARNING -- POPULATION BELOW MINIMUM LIKELY -- DETECTED BY REMAIN CHECK ON AUTOTROPH POPULATION\n");
}

TEST(Kinetics, DeathRisesWithTemperature)
{
    PoolInitInput in = FastPoolOnly();
    in.decayA = {0, 0, 0, 0, 0, 0};
    in.deathA = {0, 3.44e-11, 0, 0};  // the workbench's default
    double previous = 0.0;
    for (double T : {5.0, 15.0, 25.0}) {
        std::ostringstream console;
        NutrientKinetics k(in, console);
        StandardConditions(k);
        k.conditions.T = T;
        LayerState y{}, dy{};
        y[7] = 10.0;
        k.nutder(y.data(), dy.data());
        EXPECT_LT(dy[7], 0.0) << T;
        EXPECT_GT(-dy[7], previous) << T;
        EXPECT_LT(-dy[7], 10.0) << "a default-sized factor must not wipe out the population in a day at " << T;
        previous = -dy[7];
    }
}

TEST(Kinetics, DenitrificationTakesCarbonByDecayFactors)
{
    PoolInitInput in = FastPoolOnly();
    in.decayA = {0, 0, 0, 0, 0, 0};
    in.rateA[3] = 1e-6;  // denitrification
    std::ostringstream console;
    NutrientKinetics k(in, console);
    StandardConditions(k);
    k.conditions.W = 85.0;  // wet: anaerobic factor above 0, f3 = 0.1667
    LayerState y{}, dy{};
    y[2] = 100.0;
    y[9] = 10.0;
    y[11] = 1e-4;
    k.nutder(y.data(), dy.data());  // no decay factor: nothing to take carbon from
    for (int i = 1; i <= 20; ++i)
        EXPECT_FALSE(std::isnan(dy[i])) << i;
    EXPECT_EQ(dy[2], 0.0);

    in.decayA = {0, 1, 3, 0, 0, 0};  // pool 2 gives three quarters, pool 1 (empty) none
    y[1] = 0.0;
    k.nutder(y.data(), dy.data());
    EXPECT_LT(dy[2], 0.0);
    EXPECT_EQ(dy[1], 0.0);
    EXPECT_LT(dy[13] + dy[16], 0.0);  // nitrate denitrified, split by f3
    EXPECT_NEAR(dy[16] / (dy[13] + dy[16]), poolinit::moisfc(85.0).f3, 1e-12);
}

TEST(Kinetics, AmmoniumLossesShrinkTogetherToWhatThereIs)
{
    // Nitrification takes all the ammonium and volatilisation a little more:
    // both shrink in proportion so that together they take exactly y12, and
    // nitrate gains what nitrification kept.
    PoolInitInput in = FastPoolOnly();
    in.decayA[2] = 0.0;
    in.rateA[2] = 1e6;  // nitrification
    in.misc[3] = 0.0;   // autotrophs assimilate nothing: all nitrified ammonium is the term Q
    std::ostringstream console;
    NutrientKinetics k(in, console);
    StandardConditions(k);
    k.conditions.z = 1.0;
    LayerState y{}, dy{};
    y[8] = 1.0;
    y[12] = 1e-3;
    const double vol = poolinit::phflux(y.data(), k.conditions);
    ASSERT_LT(vol, 0.0);
    k.nutder(y.data(), dy.data());
    EXPECT_EQ(dy[12], -1e-3);
    EXPECT_NEAR(dy[17] + dy[19], -1e-3, 1e-18);
    EXPECT_NEAR(dy[17] / dy[19], vol / -1e-3, 1e-12);
    EXPECT_NEAR(dy[11], -dy[19], 1e-18);
}
