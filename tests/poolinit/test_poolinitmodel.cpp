/*
 * Runs the model day by day on inputs whose rates are zero or nearly so, which leaves temperature,
 * moisture, residue and plant uptake to be checked one at a time against values worked out by
 * hand. SetUp comes before the first Day, since it fills the layers the days work on; DayZero and
 * BuildUptakeTable follow where a test needs the starting state or the uptake. Day then advances
 * the state and the day of the year, and layer, dayOfYear and uptakeShare are read after it.
 */
#include "poolinit/poolinitmodel.h"

#include "poolinit_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

using poolinit::PoolInitInput;
using poolinit::PoolInitModel;

namespace {

// Adds the shares over days 1 to 365, so a share put on a wrong extra day shows in the total even
// if the days checked singly are right.
double UptakeSum(const PoolInitModel& m)
{
    double sum = 0.0;
    for (int d = 1; d <= 365; ++d)
        sum += m.uptakeShare(d);
    return sum;
}

}  // namespace

TEST(PoolInitModel, UptakeTableIsATriangle)
{
    PoolInitInput in = ZeroRateInput(1);
    std::ostringstream console;
    {
        PoolInitModel m(in, console);
        m.BuildUptakeTable();  // start 120, length 100, total 180
        // (1 / 100) x 180 x 1 / (180 x 0.5 x 100 x 0.5) = 1.8 / 4500. The seasonal total cancels
        // out, so the table holds shares of it and not amounts.
        const double slope = 0.0004;
        EXPECT_EQ(m.uptakeShare(119), 0.0);
        EXPECT_NEAR(m.uptakeShare(120), slope, 1e-15);
        EXPECT_NEAR(m.uptakeShare(219), slope, 1e-15);
        EXPECT_NEAR(m.uptakeShare(121), 2 * slope, 1e-15);
        EXPECT_NEAR(m.uptakeShare(218), 2 * slope, 1e-15);
        EXPECT_NEAR(m.uptakeShare(169), 0.0204, 1e-15);  // the two middle days share the peak
        EXPECT_NEAR(m.uptakeShare(170), 0.0204, 1e-15);
        EXPECT_NEAR(m.uptakeShare(171), 0.0196, 1e-15);
        EXPECT_EQ(m.uptakeShare(220), 0.0);
        // Each side climbs from 1 to 49 slopes and the two middle days have 51 each: 2450 + 102 =
        // 2552 slopes of 0.0004.
        EXPECT_NEAR(UptakeSum(m), 1.0208, 1e-12);
    }
    in.uptakeLength = 101;
    {
        PoolInitModel m(in, console);
        m.BuildUptakeTable();
        const double slope = (1.0 / 101) * 180 * (1.0 / (180 * 0.5 * 101 * 0.5));
        // An odd length has a single middle day, the 51st, with 50 days on each side. The sum is
        // 2550 + 51 = 2601 slopes, about 1.0199.
        EXPECT_NEAR(m.uptakeShare(170), 51 * slope, 1e-15);
        EXPECT_NEAR(m.uptakeShare(169), 50 * slope, 1e-15);
        EXPECT_NEAR(m.uptakeShare(171), 50 * slope, 1e-15);
        EXPECT_NEAR(m.uptakeShare(220), slope, 1e-15);
        EXPECT_EQ(m.uptakeShare(221), 0.0);
        EXPECT_NEAR(UptakeSum(m), 1.0199, 1e-4);
    }
    in.seasonalUptake = 0.0;
    {
        PoolInitModel m(in, console);
        m.BuildUptakeTable();
        EXPECT_EQ(UptakeSum(m), 0.0);
    }
}

TEST(PoolInitModel, UptakeWindowPastTheYearEndWrapsRound)
{
    PoolInitInput in = ZeroRateInput(1);
    // 36 days fall before the year end and 64 after it. Day 14 is 49 days after the start, just as
    // day 169 is in the window that starts on day 120, so both have the peak share.
    in.uptakeStartDay = 330;  // days 330..365 and 1..64
    std::ostringstream console;
    PoolInitModel m(in, console);
    m.BuildUptakeTable();
    EXPECT_NEAR(m.uptakeShare(330), 0.0004, 1e-15);
    EXPECT_NEAR(m.uptakeShare(14), 0.0204, 1e-15);  // day 379 of the window's year
    EXPECT_NEAR(m.uptakeShare(64), 0.0004, 1e-15);
    EXPECT_EQ(m.uptakeShare(65), 0.0);
    EXPECT_EQ(m.uptakeShare(329), 0.0);
    EXPECT_NEAR(UptakeSum(m), 1.0208, 1e-12);
}

TEST(PoolInitModel, DayOneIsTheSecondDayOfTheYear)
{
    PoolInitInput in = ZeroRateInput(1);
    std::ostringstream console;
    PoolInitModel m(in, console);
    m.SetUp();
    m.DayZero();
    m.BuildUptakeTable();
    std::vector<int> doy;
    // One day more than a year, to see the count go from 365 to 1 and on to 2.
    for (int day = 1; day <= 366; ++day) {
        m.Day(day);
        doy.push_back(m.dayOfYear());
    }
    EXPECT_EQ(doy[0], 2);
    EXPECT_EQ(doy[363], 365);  // day 364
    EXPECT_EQ(doy[364], 1);    // day 365
    EXPECT_EQ(doy[365], 2);    // day 366
}

TEST(PoolInitModel, AirTemperatureFollowsTheHemisphere)
{
    PoolInitInput in = ZeroRateInput(1);  // 2 to 24 deg C
    std::ostringstream console;
    for (int hemisphere : {1, 2}) {
        in.hemisphere = hemisphere;
        PoolInitModel m(in, console);
        m.SetUp();
        EXPECT_EQ(m.layer(1).T, 13.0);
        // Both start outside the 2 to 24 range, so the first day replaces them. The strict
        // comparisons below keep the earliest day if two are equal.
        double coldest = 100, warmest = -100;
        int coldDay = 0, warmDay = 0;
        for (int day = 1; day <= 365; ++day) {
            m.Day(day);
            const double T = m.layer(1).T;
            if (T < coldest) {
                coldest = T;
                coldDay = day;
            }
            if (T > warmest) {
                warmest = T;
                warmDay = day;
            }
        }
        EXPECT_NEAR(coldest, 2.0, 1e-3);
        EXPECT_NEAR(warmest, 24.0, 1e-3);
        // These are run days, one behind the day of the year: run day 365 is day 1 of the year,
        // and 182 is day 183. The other hemisphere swaps the two.
        EXPECT_EQ(coldDay, hemisphere == 1 ? 365 : 182) << hemisphere;
        EXPECT_EQ(warmDay, hemisphere == 1 ? 182 : 365) << hemisphere;
    }
}

TEST(PoolInitModel, SoilMoistureSwingsBetweenWiltingPointAndSaturation)
{
    PoolInitInput in = ZeroRateInput(1);  // saturation 0.45 -> 0.405, wilting point 0.12
    // One cycle without a phase shift puts a full swing into the 365 days, so both the lowest and
    // the highest value are met.
    in.wetCycles = 1;
    in.wetPhase = 0;
    std::ostringstream console;
    PoolInitModel m(in, console);
    m.SetUp();
    EXPECT_DOUBLE_EQ(m.layer(1).SAT, 0.405);
    // The start lies midway between the two limits, at 0.2625.
    EXPECT_DOUBLE_EQ(m.layer(1).theta, (0.405 + 0.12) * 0.5);
    double low = 1, high = 0;
    for (int day = 1; day <= 365; ++day) {
        m.Day(day);
        low = std::min(low, m.layer(1).theta);
        high = std::max(high, m.layer(1).theta);
    }
    EXPECT_NEAR(low, 0.12, 1e-4);
    EXPECT_NEAR(high, 0.405, 1e-4);

    in.layers[1].wiltingPoint = 0.42;  // above 0.9 x saturation: saturation takes its value
    PoolInitModel dry(in, console);
    dry.SetUp();
    EXPECT_EQ(dry.layer(1).SAT, 0.42);
}

TEST(PoolInitModel, ResidueComesOnTillageDaysIntoTheTopLayer)
{
    PoolInitInput in = ZeroRateInput(2);
    in.tillageDay = 120;
    in.years = 3;
    in.startDay = 90;
    std::ostringstream console;
    PoolInitModel m(in, console);
    m.SetUp();
    m.DayZero();
    m.BuildUptakeTable();
    std::vector<int> residueDays;
    double before = m.layer(1).RA + m.layer(1).RB;
    // Three years of 365 days plus the start day 90. The next tillage would be on day 1215, after
    // the end, so three are expected.
    ASSERT_EQ(m.LastDay(), 1185);
    for (int day = 1; day <= m.LastDay(); ++day) {
        m.Day(day);
        const double now = m.layer(1).RA + m.layer(1).RB;
        // An exact comparison works because all rates are zero: apart from the residue nothing
        // changes these pools, not even by rounding.
        if (now != before)
            residueDays.push_back(day);
        before = now;
        EXPECT_NEAR(m.layer(2).Y[1], 100.0, 1e-9);
    }
    // Tillage goes by the day of the run and repeats every 365 days; on run day 120 the day of the
    // year is already 121.
    EXPECT_EQ(residueDays, (std::vector<int>{120, 485, 850}));
}

TEST(PoolInitModel, ResidueSplitFollowsItsCarbonToNitrogenRatio)
{
    struct Case {
        double residueCN;
        double fastShare;
    };
    // CN1 20 (slow pool), CN2 80 (fast pool)
    const Case cases[] = {{20, 0.0}, {10, 0.0}, {80, 1.0}, {100, 1.0}, {40, 2.0 / 3.0}};
    // The split keeps the residue's nitrogen: for 40, 1/40 = f/80 + (1 - f)/20 gives f = 2/3,
    // where a straight line between 20 and 80 would give 1/3. Ratios beyond either end are held at
    // 0 or 1, so neither pool gets a negative amount.
    for (const Case& c : cases) {
        PoolInitInput in = ZeroRateInput(1);
        in.residueCN = c.residueCN;
        // Brings the residue on the first day, so a single call of Day is enough.
        in.tillageDay = 1;
        std::ostringstream console;
        PoolInitModel m(in, console);
        m.SetUp();
        const double ra = m.layer(1).RA, rb = m.layer(1).RB;
        m.Day(1);
        // This is 0.015, of which a ratio of 40 sends 0.005 to RA and 0.01 to RB.
        const double carbon = 5000 * 1e-05 * 0.3;  // g C per cm2
        EXPECT_NEAR(m.layer(1).RA - ra, (1 - c.fastShare) * carbon, 1e-15) << c.residueCN;
        EXPECT_NEAR(m.layer(1).RB - rb, c.fastShare * carbon, 1e-15) << c.residueCN;
    }
}

TEST(PoolInitModel, UptakeLowersTheWorkingNitrogenNotTheStateRow)
{
    PoolInitInput in = ZeroRateInput(1);
    in.decayA = {0, 0, 0.02, 0, 0, 0};  // the fast pool mineralises ammonium
    // Far below the fixture's 80, so the decaying pool carries more nitrogen than the microbes
    // need and releases the rest as ammonium.
    in.cn[2] = 10;
    in.layers[1].initial[2] = 20;
    in.seasonalUptake = 400;
    std::ostringstream console;
    PoolInitModel m(in, console);
    m.SetUp();
    m.DayZero();
    m.BuildUptakeTable();
    int limited = 0, partial = 0;
    for (int day = 1; day <= 365; ++day) {
        const poolinit::DayTotals T = m.Day(day);
        const poolinit::LayerData& l = m.layer(1);
        // Turns a concentration in the soil water into an amount for the 20 thick layer, in the
        // unit of the daily totals. It uses the moisture of the day just run, so it is worked out
        // anew each day.
        const double cn = 0.1 * (20 * l.theta);
        const double available = l.Y[12] * cn;  // the state row: before the uptake
        const double demand = 400 * m.uptakeShare(m.dayOfYear());
        // Uptake stops at what is there: a larger demand leaves exactly 0 and not a negative
        // amount, a smaller one leaves the difference.
        if (demand >= available) {
            EXPECT_EQ(T[11], 0.0) << day;
            ++limited;
        } else {
            EXPECT_NEAR(T[11], available - demand, 1e-9) << day;
            if (demand > 0)
                ++partial;
        }
        // The working value and the reported total agree after the uptake, while Y[12] still holds
        // the amount from before it.
        EXPECT_NEAR(T[11], l.NH4 * cn, 1e-12);
        EXPECT_EQ(T[10], 0.0);  // no nitrification without autotroph activity
    }
    // Both branches must have been taken, or the loop would have passed without testing one of
    // them.
    EXPECT_GT(partial, 0);
    EXPECT_GT(limited, 0);
}
