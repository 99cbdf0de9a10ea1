#include "poolinit/integrator.h"
#include "poolinit/kinetics.h"
#include "poolinit/poolinitstop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using poolinit::LayerState;
using poolinit::RKDUMB;

TEST(Integrator, FourthOrderOnExponentialDecay)
{
    // dy/dt = -y from 1: one step of length 1 gives the Taylor sum to h^4,
    // 1 - 1 + 1/2 - 1/6 + 1/24 = 0.375; ten steps land close to exp(-1).
    auto decay = [](double* y, double* dy) {
        for (int i = 1; i <= 20; ++i)
            dy[i] = -y[i];
    };
    LayerState S{}, R{};
    S.fill(1.0);
    RKDUMB(S.data(), R.data(), 20, 0.0, 1.0, 1, decay);
    EXPECT_NEAR(S[13], 0.375, 1e-15);
    EXPECT_NEAR(S[1], 0.375, 1e-15);
    EXPECT_EQ(R[13], -1.0);  // the rates at the start of the last step

    S.fill(1.0);
    RKDUMB(S.data(), R.data(), 20, 0.0, 1.0, 10, decay);
    EXPECT_NEAR(S[13], std::exp(-1.0), 5e-7);
}

TEST(Integrator, FloorsInsideTheStepAndClampAtTheEnd)
{
    // A constant rate of -3 from 1: stages reach -0.5, -0.5 and -2, the day -2.
    std::vector<LayerState> stages;
    auto fall = [&](double* y, double* dy) {
        LayerState s{};
        for (int i = 1; i <= 20; ++i) {
            s[i] = y[i];
            dy[i] = -3.0;
        }
        stages.push_back(s);
    };
    LayerState S{}, R{};
    S.fill(1.0);
    RKDUMB(S.data(), R.data(), 20, 0.0, 1.0, 1, fall);
    ASSERT_EQ(stages.size(), 4u);
    for (int i : {1, 5, 10, 12}) {
        EXPECT_EQ(stages[1][i], 0.0) << i;  // floored in the stage
        EXPECT_EQ(stages[3][i], 0.0) << i;
        EXPECT_EQ(S[i], 0.0) << i;          // floored day value stays exactly 0
    }
    for (int i : {6, 7, 9, 13, 20}) {
        EXPECT_EQ(stages[1][i], -0.5) << i;  // populations and sums are not floored
        EXPECT_EQ(stages[3][i], -2.0) << i;
    }
    EXPECT_EQ(S[7], 1e-59);  // a population ending at -2 is kept just above 0
    EXPECT_EQ(S[9], 1e-59);
    EXPECT_NEAR(S[6], -2.0, 1e-15);   // the carbon dioxide term keeps its sign
    EXPECT_NEAR(S[13], -2.0, 1e-15);  // running sums are copied back unchanged
    EXPECT_NEAR(S[20], -2.0, 1e-15);
}

TEST(Integrator, PopulationEndingExactlyAtZeroStaysZero)
{
    auto still = [](double*, double* dy) {
        for (int i = 1; i <= 20; ++i)
            dy[i] = 0.0;
    };
    LayerState S{}, R{};
    S[7] = 0.0;
    S[8] = 1e-70;
    RKDUMB(S.data(), R.data(), 20, 0.0, 1.0, 1, still);
    EXPECT_EQ(S[7], 0.0);
    EXPECT_EQ(S[8], 1e-59);  // a tiny positive value is raised to the bound
}

TEST(Integrator, FirstEvaluationChangesTheAdvancedState)
{
    // The rate function clears urea when it is first called, as urea
    // hydrolysis does when it would take more than there is.
    int calls = 0;
    auto clear = [&](double* y, double* dy) {
        if (calls++ == 0)
            y[10] = 0.0;
        for (int i = 1; i <= 20; ++i)
            dy[i] = 0.0;
    };
    LayerState S{}, R{};
    S.fill(5.0);
    RKDUMB(S.data(), R.data(), 20, 3.0, 4.0, 1, clear);
    EXPECT_EQ(S[10], 0.0);
    EXPECT_EQ(S[11], 5.0);
}

TEST(Integrator, StepLostInTimeStopsTheRun)
{
    LayerState S{}, R{};
    auto none = [](double*, double* dy) {
        for (int i = 1; i <= 20; ++i)
            dy[i] = 0.0;
    };
    try {
        RKDUMB(S.data(), R.data(), 20, 1e17, 1e17 + 1.0, 1, none);
        ADD_FAILURE() << "no stop";
    } catch (const poolinit::PoolInitStop& stop) {
        EXPECT_EQ(stop.code(), 5);
        EXPECT_STREQ(stop.what(), "STEPSIZE NOT SIGNIFICANT IN RKDUMB.");
    }
}
