/*
 * Checks which edits of the calibration settings clear the run steps in StepDone. WithStepsDone
 * marks the steps, a test then applies changed values or restores defaults, and the marks show
 * whether finished steps still count. Changed control numbers or a new transform clear them;
 * CpuShare alone, restoring defaults or applying unchanged advanced values does not.
 */
#include "estimation/mainsettings.h"
#include "shared/pestsettings.h"

#include <gtest/gtest.h>

namespace {

CPestSettings WithStepsDone()
{
    CPestSettings s;
    for (auto& step : s.StepDone)
        step = 1;
    return s;
}

TEST(MainSettings, OnlyControlNumbersAndTransformClearTheRunSteps)
{
    CPestSettings s = WithStepsDone();
    MainValues v = MainValuesFrom(s);
    v.CpuShare = 2;
    ApplyMainValues(s, v);
    EXPECT_EQ(s.CpuShare, 2);
    EXPECT_EQ(s.StepDone[7], 1);

    v.NOPTMAX = 30;
    v.PHIMLIM = 2.0;
    ApplyMainValues(s, v);
    EXPECT_EQ(s.NOPTMAX, 30);
    // The test never sets PHIMACCEPT: with a PHIMLIM of 2.0 it must come out as 2.1.
    EXPECT_DOUBLE_EQ(s.PHIMACCEPT, 2.1);
    for (auto step : s.StepDone)
        EXPECT_EQ(step, 0);

    s = WithStepsDone();
    v = MainValuesFrom(s);
    v.NoParameterTransform = true;
    ApplyMainValues(s, v);
    EXPECT_EQ(s.NoParameterTransform, 1);
    EXPECT_EQ(s.StepDone[0], 0);
}

TEST(MainSettings, RestoreDefaultsKeepsRangesAndSteps)
{
    CPestSettings s = WithStepsDone();
    s.NOPTMAX = 99;
    s.CpuShare = 1;
    s.FACPARMAX = 3;
    s.KsatUpper[0] = 4;
    s.WeightLAI = 2;
    RestoreDefaultControlNumbers(s);
    const CPestSettings d;
    EXPECT_EQ(s.NOPTMAX, d.NOPTMAX);
    EXPECT_EQ(s.CpuShare, 0);
    EXPECT_DOUBLE_EQ(s.FACPARMAX, d.FACPARMAX);
    EXPECT_DOUBLE_EQ(s.KsatUpper[0], 4);
    EXPECT_DOUBLE_EQ(s.WeightLAI, 2);
    EXPECT_EQ(s.StepDone[3], 1);
}

TEST(MainSettings, AdvancedValuesClearStepsOnlyWhenChanged)
{
    CPestSettings s = WithStepsDone();
    // Applying the values just read back must count as no change.
    ApplyAdvancedValues(s, AdvancedValuesFrom(s));
    EXPECT_EQ(s.StepDone[1], 1);
    AdvancedValues v = AdvancedValuesFrom(s);
    v.RELPARMAX = 7;
    ApplyAdvancedValues(s, v);
    EXPECT_DOUBLE_EQ(s.RELPARMAX, 7);
    EXPECT_EQ(s.StepDone[1], 0);
}

} // namespace
