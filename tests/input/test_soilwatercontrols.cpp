// The plain logic of the Soil Physical Properties and Hydraulic Control
// pages and of the advanced hydraulic dialogs.

#include "input/advancedhydraulics.h"
#include "input/hydrauliccontrol.h"
#include "input/soilphysical.h"

#include "shared/cmasterp.h"
#include "shared/soilproperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace nivor;

namespace {

std::unique_ptr<CMasterp> Site() { return std::make_unique<CMasterp>(); }

} // namespace

// The value is theta 15 / (theta s * aef): 0.2 / (0.5 * 0.9) = 0.444, while 0.5 / 0.45 = 1.11 is
// cut to 1. The 2 passed in is the number of horizons to fill, so the third keeps its value.
TEST(SoilPhysical, DefaultMicroporosityIsCappedAtOne)
{
    auto s = Site();
    s->aef = 0.9f;
    s->soilhp[0][kTheta15000] = 0.2f;
    s->soilhp[0][kThetaS] = 0.5f;
    s->soilhp[1][kTheta15000] = 0.5f;
    s->soilhp[1][kThetaS] = 0.5f;
    s->micp[2] = 0.7f;
    SetDefaultMicroporosity(*s, 2);
    EXPECT_NEAR(s->micp[0], 0.444444f, 1e-6);
    EXPECT_EQ(s->micp[1], 1.0f);
    EXPECT_EQ(s->micp[2], 0.7f); // beyond the profile
}

TEST(SoilPhysical, CheckBoxesOpenTheirColumns)
{
    struct Case {
        bool micro, macro;
    };
    // The four combinations show that the boxes act independently: column 3 follows micropores,
    // columns 4 to 9 follow macropores, and columns 1 and 2 stay locked throughout.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        const PhysicalColumnState s = PhysicalGridState(c.micro, c.macro);
        EXPECT_TRUE(s.locked[1] && s.locked[2]);
        EXPECT_EQ(s.locked[3], !c.micro);
        for (int col = 4; col <= 9; ++col)
            EXPECT_EQ(s.locked[col], !c.macro) << col;
        EXPECT_EQ(s.showMicroporeButton, c.micro);
        EXPECT_EQ(s.showMacroporeButton, c.macro);
    }
    EXPECT_EQ(PhysicalGridTip(6), "range (.010...10.000)");
    EXPECT_EQ(PhysicalGridTip(10), "");
}

TEST(SoilPhysical, OkStoresRowsAndGivesPoresARadius)
{
    auto s = Site();
    s->mcpor[0][1] = 0.3f;
    PhysicalRow r;
    // A list index from 0; the record counts texture groups from 1, so 2 is stored as 3.
    r.textureGroupIndex = 2;
    r.heatCapacity = 0.002f;
    r.microporosity = 0.4f;
    r.macroporosity = 0.01f;
    r.deadEnd = 0.5f;
    r.poreRadius = 0;
    r.crackWidth = 0.05f;
    r.crackLength = 10;
    r.crackDepth = 9;
    // The first flag sets yesmac and the second nmicp. The microporosity of 0.4 is stored although
    // its flag is off.
    StorePhysicalProperties(*s, {r}, true, false);
    EXPECT_EQ(s->textureGroup[0], 3);
    EXPECT_EQ(s->micp[0], 0.4f);
    // The dead-end fraction goes last in the record. The radius entered as 0 becomes 0.1; the 0.3
    // stored earlier is not used as a fallback.
    const float mac[6] = {0.01f, 0.1f, 0.05f, 10, 9, 0.5f}; // mcpor, rp, wp, pl, agsz, fdep
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(s->mcpor[0][k], mac[k]) << k;
    EXPECT_EQ(s->yesmac, 1);
    EXPECT_EQ(s->nmicp, 0);
    EXPECT_EQ(PhysicalRowFrom(*s, 0).poreRadius, 0.1f);

    // Without macropores a radius of 0 stays.
    StorePhysicalProperties(*s, {r}, false, true);
    EXPECT_EQ(s->mcpor[0][1], 0.0f);
    EXPECT_EQ(s->nmicp, 1);
}

TEST(HydraulicControl, RecordRoundTrip)
{
    auto s = Site();
    s->icrust = 1;
    s->idrain = 0;
    s->itbl = 7; // anything but 1 is "No"
    s->irebot = 3;
    s->iugflw = 1;
    s->aef = 0.9f;
    s->b = 4.4f;
    HydraulicControl v = LoadHydraulicControl(*s);
    // Button indexes run against the record's flags: flag 1 is button 0, "Yes", and the other
    // values tried are button 1. Storing writes a plain flag again, so itbl 7 returns as 0.
    EXPECT_EQ(v.crust, 0);
    EXPECT_EQ(v.drains, 1);
    EXPECT_EQ(v.waterTable, 1);
    EXPECT_EQ(v.bottom, 2);
    StoreHydraulicControl(v, *s);
    EXPECT_EQ(s->irebot, 3);
    EXPECT_EQ(s->itbl, 0);
    // Codes 1 and 2 are the first two choices; 0 and 9 show the third, just as 3 does.
    for (int irebot : {1, 2, 0, 9}) {
        s->irebot = irebot;
        EXPECT_EQ(LoadHydraulicControl(*s).bottom, irebot == 1 ? 0 : (irebot == 2 ? 1 : 2)) << irebot;
    }
}

TEST(HydraulicControl, DrainAndWaterTableCascades)
{
    auto s = Site();
    ControlCascade c;
    c.drains = 1;
    c.waterTable = 1;
    c.bottom = 1;
    c.drainDepth = "0";
    c.drainSpacing = "0";
    c.drainRadius = "0";
    c.fieldSaturation = "0.9";
    // Choosing drains also selects a water table, a field saturation of 1.0 and the third bottom
    // condition. No drain values are stored yet, so the zeros in the edits give way to defaults.
    DrainsYes(c, *s);
    EXPECT_EQ(c.drainSpacing, "1000.0");
    EXPECT_EQ(c.drainRadius, "20.0");
    EXPECT_EQ(c.drainDepth, "10.0");
    EXPECT_EQ(c.drains, 0);
    EXPECT_EQ(c.waterTable, 0);
    EXPECT_EQ(c.fieldSaturation, "1.0");
    EXPECT_EQ(c.bottom, 2);

    // Stored drain values keep whatever the edits show.
    s->drspac = 500;
    s->drrad = 5;
    s->drdep = 80;
    ControlCascade kept;
    kept.drainSpacing = "12";
    DrainsYes(kept, *s);
    EXPECT_EQ(kept.drainSpacing, "12");
    // The stored depth of 80 is not copied into the blank edit either.
    EXPECT_EQ(kept.drainDepth, "");

    // Continues with c as DrainsYes left it. Giving up the water table gives up the drains too,
    // and moves the saturation and the bottom condition back.
    WaterTableNo(c);
    EXPECT_EQ(c.fieldSaturation, "0.9");
    EXPECT_EQ(c.bottom, 1);
    EXPECT_EQ(c.drains, 1);

    const HydraulicControlEnables on = ControlEnables(0, 0, 0);
    EXPECT_TRUE(on.crustConductivity && on.drainEdits && on.headGate && on.leakage);
    // An index of -1 closes its controls just as 1 does.
    const HydraulicControlEnables off = ControlEnables(1, -1, 1);
    EXPECT_FALSE(off.crustConductivity || off.drainEdits || off.headGate || off.leakage);
}

// The record holds negative heads and the dialog positive bars, 1000 to one. Minimum and wilting
// heads are whole bars, so a load and store can lose a fraction: -15500 shows as 15 and returns as
// -15000. Field capacity keeps its decimals.
TEST(RichardsParams, HeadsInWholeBar)
{
    auto s = Site();
    s->hmin = -15500;
    s->wiltingHead = -200000;
    s->fieldCapacityHead = -333.0f;
    s->maxcycle_rich = 1;
    RichardsParams p = LoadRichardsParams(*s);
    EXPECT_EQ(p.minimumHeadBar, 15); // truncated toward zero
    EXPECT_EQ(p.wiltingHeadBar, 200);
    EXPECT_FLOAT_EQ(p.fieldCapacityBar, 0.333f);
    StoreRichardsParams(p, *s);
    EXPECT_EQ(s->hmin, -15000);
    EXPECT_EQ(s->wiltingHead, -200000);
    EXPECT_FLOAT_EQ(s->fieldCapacityHead, -333.0f);
    EXPECT_EQ(s->maxcycle_rich, 1);
    s->fieldCapacityHead = 0;
    // Negating 0 would give -0, which compares equal to 0 but can print with a minus sign, so the
    // sign bit is tested.
    EXPECT_FALSE(std::signbit(LoadRichardsParams(*s).fieldCapacityBar));
}

// Index i stands for i + 2 bar, padded to two characters. The list runs from 2 to 20 bar, so 15
// bar is index 13 and index 19 is past the end.
TEST(Micropores, PressureList)
{
    EXPECT_EQ(MicroporePressureItem(0), " 2");
    EXPECT_EQ(MicroporePressureItem(7), " 9");
    EXPECT_EQ(MicroporePressureItem(8), "10");
    EXPECT_EQ(MicroporePressureItem(kMicroporeDefaultIndex), "15");
    EXPECT_EQ(MicroporePressureItem(18), "20");
    EXPECT_EQ(MicroporePressureItem(19), "");
}

TEST(Micropores, FractionsFromThePressure)
{
    auto s = Site();
    s->nhor = 3;
    s->aef = 0.9f;
    const float rows[3][4] = {
        // theta r, theta s, theta 33, theta 15
        {0.03f, 0.45f, 0.28f, 0.12f},
        {0.02f, 0.40f, 0.38f, 0.40f}, // theta 15 = theta s: capped at 1
        {0.05f, 0.50f, 0.30f, 0.20f},
    };
    for (int h = 0; h < 3; ++h) {
        s->soilhp[h][kThetaR] = rows[h][0];
        s->soilhp[h][kThetaS] = rows[h][1];
        s->soilhp[h][kTheta333] = rows[h][2];
        s->soilhp[h][kTheta15000] = rows[h][3];
    }
    // The returned list tells which horizons got no value, so empty means that all three were set.
    // At 15 bar theta 15 is used as it is: 0.12 / 0.405 = 0.296.
    EXPECT_TRUE(SetMicroporosityFromPressure(*s, kMicroporeDefaultIndex).empty());
    EXPECT_FLOAT_EQ(s->micp[0], 0.12f / (0.45f * 0.9f));
    EXPECT_EQ(s->micp[1], 1.0f);
    EXPECT_FLOAT_EQ(s->micp[2], 0.20f / (0.50f * 0.9f));

    // 2 bar: the water content on the line through 1/3 and 15 bar.
    EXPECT_TRUE(SetMicroporosityFromPressure(*s, 0).empty());
    // The slope comes from the two known points; 45.045 is 15 / 0.333, the ratio of their
    // pressures, and 0.1333 is 2 / 15. Lambda is about 0.268, the water content at 2 bar 0.185 and
    // the fraction 0.456, above the 0.296 at 15 bar.
    const double lambda = std::log((0.28 - 0.03) / (0.12 - 0.03)) / std::log(45.0450439453125);
    const double theta2 = 0.03 + (0.12 - 0.03) * std::pow(0.13333334, -lambda);
    EXPECT_NEAR(s->micp[0], theta2 / (0.45 * 0.9), 1e-5);

    // With aef 1 and theta 15 equal to theta s the ratio is 1, right at the cap.
    s->aef = 1.0f;
    s->soilhp[0][kTheta15000] = 0.45f;
    SetMicroporosityFromPressure(*s, kMicroporeDefaultIndex);
    EXPECT_EQ(s->micp[0], 1.0f);
}

TEST(Micropores, HorizonsWithoutAValueKeepTheirs)
{
    auto s = Site();
    s->nhor = 2;
    s->aef = 0.9f;
    s->micp[0] = 0.6f;
    s->micp[1] = 0.7f;
    // Horizon 1: 15 bar equal to the residual water content; horizon 2: no saturated room.
    s->soilhp[0][kThetaR] = s->soilhp[0][kTheta15000] = 0.1f;
    s->soilhp[0][kTheta333] = 0.3f;
    s->soilhp[0][kThetaS] = 0.45f;
    s->soilhp[1][kThetaR] = 0.03f;
    s->soilhp[1][kTheta333] = 0.3f;
    s->soilhp[1][kTheta15000] = 0.1f;
    // Index 8 is 10 bar, which needs the slope. In the first horizon theta 15 - theta r is 0, so
    // the logarithm has no finite value; the second has no theta s to divide by.
    const std::vector<std::string> skipped = SetMicroporosityFromPressure(*s, 8);
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NE(skipped[0].find("horizon 1"), std::string::npos);
    EXPECT_NE(skipped[1].find("horizon 2"), std::string::npos);
    EXPECT_EQ(s->micp[0], 0.6f);
    EXPECT_EQ(s->micp[1], 0.7f);

    // At 15 bar the first needs no slope and gets its value.
    EXPECT_EQ(SetMicroporosityFromPressure(*s, kMicroporeDefaultIndex).size(), 1u);
    EXPECT_FLOAT_EQ(s->micp[0], 0.1f / (0.45f * 0.9f));
}
