/*
 * Checks the plain functions behind the what-if pages without opening a window. Management values
 * are copied from a settings record to a simple structure and back, and a reset gives the
 * modifiers values that change nothing. Small helpers supply the limits for the rows of monthly
 * modifiers and the pesticide names to show.
 */
#include "input/whatif.h"

#include "shared/cmasterp.h"
#include "shared/cmasters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(WhatIf, ResetPutsEveryModifierBackToNeutral)
{
    CMasters rec{};
    std::strcpy(rec.scenarioDescription, "kept");
    rec.pctFertUrea = 5;
    rec.pctPesticide[2] = 0;
    rec.shiftTillage = -50;
    rec.metmod[0][3] = 2.5f;
    rec.metmod[7][11] = 150;
    ResetWhatIfModifiers(rec);
    const ManagementAdjustments v = LoadManagementAdjustments(rec);
    for (float p : {v.fertNitrate, v.fertAmmonium, v.fertUrea, v.manureAmmonium, v.manureWaste, v.manureBedding,
                    v.irrigation, v.pesticide[0], v.pesticide[1], v.pesticide[2]})
        EXPECT_EQ(p, 100.0f);
    for (int s : {v.fertShift, v.manureShift, v.irrigationShift, v.pesticideShift, v.tillageShift})
        EXPECT_EQ(s, 0);
    // The first two rows are amounts to add, so their neutral value is 0; the other six are
    // percentages, neutral at 100.
    for (int r = 0; r < 8; ++r)
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(rec.metmod[r][m], r < 2 ? 0.0f : 100.0f);
    EXPECT_STREQ(rec.scenarioDescription, "kept");
}

TEST(WhatIf, ManagementValuesReachTheirOwnFields)
{
    // The numbers all differ, so two fields swapped in the copy would show up.
    ManagementAdjustments v;
    v.fertNitrate = 1;
    v.fertAmmonium = 2;
    v.fertUrea = 3;
    v.manureAmmonium = 4;
    v.manureWaste = 5;
    v.manureBedding = 6;
    v.irrigation = 7;
    v.pesticide = {8, 9, 10};
    v.fertShift = -1;
    v.manureShift = -2;
    v.irrigationShift = -3;
    v.pesticideShift = -4;
    v.tillageShift = -5;
    CMasters rec{};
    StoreManagementAdjustments(v, rec);
    EXPECT_EQ(rec.pctFertNitrate, 1);
    EXPECT_EQ(rec.pctFertAmmonium, 2);
    EXPECT_EQ(rec.pctFertUrea, 3);
    EXPECT_EQ(rec.pctManureAmmonium, 4);
    EXPECT_EQ(rec.pctManureWaste, 5);
    EXPECT_EQ(rec.pctManureBedding, 6);
    EXPECT_EQ(rec.pctIrrigation, 7);
    EXPECT_EQ(rec.pctPesticide[2], 10);
    EXPECT_EQ(rec.shiftFertilizer, -1);
    EXPECT_EQ(rec.shiftManure, -2);
    EXPECT_EQ(rec.shiftIrrigation, -3);
    EXPECT_EQ(rec.shiftPesticide, -4);
    EXPECT_EQ(rec.shiftTillage, -5);
    const ManagementAdjustments back = LoadManagementAdjustments(rec);
    EXPECT_EQ(back.manureBedding, 6);
    EXPECT_EQ(back.tillageShift, -5);
}

TEST(WhatIf, DrivingRowLimits)
{
    // Rows count from 1 here, while metmod counts from 0: row 2 is the last additive row and row 3
    // the first percentage row.
    double lo = 0, hi = 0;
    DrivingRowLimits(2, lo, hi);
    EXPECT_EQ(lo, -100);
    DrivingRowLimits(3, lo, hi);
    EXPECT_EQ(hi, 2000);
}

TEST(WhatIf, OnePesticideRowPerPesticide)
{
    auto site = std::make_unique<CMasterp>();
    std::memset(site.get(), 0, sizeof *site);
    EXPECT_TRUE(PesticideRowNames(*site).empty());
    site->npest = 2;
    std::strcpy(site->pestName[0], "Atrazine");
    std::strcpy(site->pestName[1], "Alachlor");
    // This slot holds a name but lies beyond npest, so it must not be listed.
    std::strcpy(site->pestName[2], "unused");
    EXPECT_EQ(PesticideRowNames(*site), (std::vector<std::string>{"Atrazine", "Alachlor"}));
    // The count has to be capped at the three name slots before the names are read, or the loop
    // would run past the array.
    site->npest = 9; // an image may hold any count
    EXPECT_EQ(PesticideRowNames(*site).size(), 3u);
}
