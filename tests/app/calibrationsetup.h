#ifndef TESTS_APP_CALIBRATIONSETUP_H
#define TESTS_APP_CALIBRATIONSETUP_H

// The calibration the journeys run on the example, set in the scenario
// window's settings s: bulk density of every horizon fitted between 1.0 and
// 1.8 against the layer water contents, no step done yet, all processors.

#include "shared/pestsettings.h"

inline void PrepareBulkDensityCalibration(CPestSettings& s, int noptmax, bool agents)
{
    for (auto& step : s.StepDone)
        step = 0;
    s.NOPTMAX = noptmax;
    s.BalanceWeights = 0;
    s.UseRegularisation = 0;
    s.UseBeoPest = agents ? 1 : 0;
    s.NoParameterTransform = 0;
    s.CpuShare = 2;
    s.FitBulkDensity = 1;
    for (int h = 0; h < 10; ++h)
        s.BulkDensityLower[h] = 1.0, s.BulkDensityUpper[h] = 1.8;
    s.WeightLayerWater = 1;
}

#endif
