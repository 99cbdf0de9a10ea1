/*
 * Checks the crop slots behind the cultivar settings, from generated bounds to the stored
 * calibration flags. A CultivarSlots object holds its values by coefficient first and zero-based
 * slot second, and a slot's type must be set before GenerateRanges, which picks the bounds by it.
 * Loading copies the settings into the slots, the tests edit them there, and storing writes them
 * back and derives CalibrateCrop.
 */
#include "estimation/cultivarslots.h"
#include "shared/pestsettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CultivarSlots, ModelTypeFromTheFileName)
{
    // Upper and lower case count alike, and a file name that matches no known crop gives 0.
    struct Case {
        const char* name;
        int type;
    } cases[] = {
        {"mzcer040.cul", 1}, {"sfcer040.cul", 1}, {"whcer040.cul", 2}, {"aptre040.cul", 2}, {"sbgro040.cul", 3},
        {"pnfrm040.cul", 3}, {"mocer040.cul", 4}, {"SGCER040.CUL", 4}, {"mlcer040.cul", 5}, {"ptsub040.cul", 6},
        {"ricer040.cul", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CropModelTypeFromFileName(c.name), c.type) << c.name;
}

TEST(CultivarSlots, GeneratedBoundsWidenToTheInitialValue)
{
    CultivarSlots slots;
    slots.type[0] = 1;
    // The bounds for P1 of type 1 are 100 to 450. An initial value of 480 raises the upper one to
    // 480; the later 90 lowers the lower one to 90 and the upper returns to 450, so nothing is
    // kept from the earlier call.
    slots.initial[kP1][0] = 480;
    slots.initial[kG3][0] = 10;
    slots.lower[kCSDL][0] = 3; // not a coefficient of the type: cleared
    slots.GenerateRanges(0);
    EXPECT_DOUBLE_EQ(slots.lower[kP1][0], 100);
    EXPECT_DOUBLE_EQ(slots.upper[kP1][0], 480);
    EXPECT_DOUBLE_EQ(slots.lower[kG3][0], 5);
    EXPECT_DOUBLE_EQ(slots.lower[kCSDL][0], 0);
    slots.initial[kP1][0] = 90;
    slots.GenerateRanges(0);
    EXPECT_DOUBLE_EQ(slots.lower[kP1][0], 90);
    EXPECT_DOUBLE_EQ(slots.upper[kP1][0], 450);

    slots.type[1] = 6;
    slots.initial[kG4][1] = 0.5;
    slots.GenerateRanges(1);
    EXPECT_DOUBLE_EQ(slots.upper[kG4][1], 0); // potato's G4 is shown, never bounded
    EXPECT_FALSE(IsEditableForType(6, kG4));
    EXPECT_DOUBLE_EQ(slots.upper[kTC][1], 30);
}

TEST(CultivarSlots, RemovingTheSecondOfThreeCropsMovesTheThirdUp)
{
    CultivarSlots slots;
    for (int k = 0; k < 3; ++k) {
        slots.type[k] = k + 1;
        slots.listIndex[k] = 10 + k;
        slots.lower[kPD][k] = k + 1;
        slots.initial[kTC][k] = 20 + k;
        slots.fit[kTC][k] = k == 2;
    }
    // The second argument counts the tabs, "Add Crop" included, so it is one more than the crops.
    // Slot 2 moves into slot 1 and must then be emptied, or the same crop would stand in both.
    slots.RemoveSlot(1, 4); // three crop tabs and "Add Crop"
    EXPECT_EQ(slots.type[1], 3);
    EXPECT_EQ(slots.listIndex[1], 12);
    EXPECT_DOUBLE_EQ(slots.lower[kPD][1], 3);
    EXPECT_DOUBLE_EQ(slots.initial[kTC][1], 22);
    EXPECT_EQ(slots.fit[kTC][1], 1);
    EXPECT_EQ(slots.type[2], 0);
    EXPECT_FALSE(slots.HasBounds(2));
    EXPECT_DOUBLE_EQ(slots.initial[kTC][2], 0);
    EXPECT_EQ(slots.type[0], 1);
}

TEST(CultivarSlots, CalibratedCropCount)
{
    // Without bounds in the first slot the count is 0, whatever the second holds, and the first
    // slot's type is cleared. With slots 0 and 2 bounded it is 3: the gap is counted too.
    CultivarSlots onlySecond;
    onlySecond.type[0] = 1;
    onlySecond.upper[kP1][1] = 450;
    EXPECT_EQ(onlySecond.CountCalibratedCrops(4), 0);
    EXPECT_EQ(onlySecond.type[0], 0);

    CultivarSlots firstAndThird;
    firstAndThird.upper[kP1][0] = 450;
    firstAndThird.lower[kP5][2] = 600;
    EXPECT_EQ(firstAndThird.CountCalibratedCrops(4), 3);
}

TEST(CultivarSlots, CheckAsksOncePerSlotAndStopsAtCancel)
{
    // Slot 0 has two values out of range but brings one question. An answer of false goes on to
    // the next slot, true stops the check and is returned, so the second run asks just once.
    CultivarSlots slots;
    slots.initial[kP1][0] = 5; // 0 to 0 around 5, fitted
    slots.fit[kP1][0] = 1;
    slots.initial[kP2][0] = 5;
    slots.fit[kP2][0] = 1;
    slots.initial[kP1][3] = 5;
    slots.fit[kP1][3] = 1;
    slots.initial[kP5][4] = 5; // not fitted: never looked at
    std::vector<std::string> asked;
    EXPECT_FALSE(slots.CheckRanges([&](const std::string& text) {
        asked.push_back(text);
        return false;
    }));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].find("Error with crop #4 Ranges."), 0u);
    asked.clear();
    EXPECT_TRUE(slots.CheckRanges([&](const std::string& text) {
        asked.push_back(text);
        return true;
    }));
    EXPECT_EQ(asked.size(), 1u);
}

TEST(CultivarSlots, StoreSetsCalibrateCropAndDetectsChanges)
{
    CPestSettings s;
    CultivarSlots slots;
    // Loading first makes both sides equal, so the difference found later comes from the two edits
    // alone.
    LoadCultivarSlots(slots, s);
    EXPECT_FALSE(CultivarSlotsDiffer(slots, s));
    slots.fit[kG2][1] = 1;
    slots.type[1] = 2;
    EXPECT_TRUE(CultivarSlotsDiffer(slots, s));
    StoreCultivarSlots(slots, s);
    EXPECT_EQ(s.G2Fit[1], 1);
    // Set because slot 1 has a fitted coefficient; slot 0 has none and stays 0.
    EXPECT_EQ(s.CalibrateCrop[1], 1);
    EXPECT_EQ(s.CalibrateCrop[0], 0);
    EXPECT_EQ(s.CropModelType[1], 2);
    EXPECT_FALSE(CultivarSlotsDiffer(slots, s));
}

} // namespace
