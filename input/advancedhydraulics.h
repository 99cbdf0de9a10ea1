#ifndef INPUT_ADVANCEDHYDRAULICS_H
#define INPUT_ADVANCEDHYDRAULICS_H

// The advanced soil-water settings behind the site pages, as plain values:
// the Richards-equation solver and pressure heads, the lateral infiltration
// of macropores, and microporosity fractions from a chosen pressure.

#include <string>
#include <vector>

struct CMasterp;

// Solver settings with the three heads in bar, positive. The record keeps
// the heads in cm, negative (x -1000): hmin and the wilting head as whole
// numbers of cm, shown as whole bar (truncated toward zero), the field
// capacity head as a float.
struct RichardsParams {
    int maxCycles = 0;         // 1..10
    int maxIterations = 0;     // 1000..10000
    float convergence = 0;     // 1e-13..10
    float lateralGradient = 0; // dh/dL, no limits
    int minimumHeadBar = 0;    // 1..200
    float fieldCapacityBar = 0; // 0..0.9
    int wiltingHeadBar = 0;    // 1..200
};

struct RichardsLimits {
    static constexpr int kCyclesMin = 1, kCyclesMax = 10;
    static constexpr int kIterationsMin = 1000, kIterationsMax = 10000;
    static constexpr float kConvergenceMin = 1e-13f, kConvergenceMax = 10.0f;
    static constexpr int kHeadBarMin = 1, kHeadBarMax = 200;
    static constexpr float kFieldCapacityMin = 0.0f, kFieldCapacityMax = 0.9f;
};

RichardsParams LoadRichardsParams(const CMasterp& site);
void StoreRichardsParams(const RichardsParams& p, CMasterp& site);

// Lateral infiltration of macropores.
struct MacroporeParams {
    float sorptivity = 0;       // sfct, 0..1
    float expressFraction = 0;  // xpresf, 0..1
    float radialThickness = 0;  // effwr (cm)
    float crackThickness = 0;   // effwc (cm)
};

MacroporeParams LoadMacroporeParams(const CMasterp& site);
void StoreMacroporeParams(const MacroporeParams& p, CMasterp& site);

// The pressure list of the micropore dialog: index 0..18 is 2..20 bar,
// shown as " 2" ... " 9", "10" ... "20"; the dialog opens on 15 bar.
constexpr int kMicroporePressureCount = 19;
constexpr int kMicroporeDefaultIndex = 13;
std::string MicroporePressureItem(int index);

// Each horizon's microporosity fraction from the water content at the
// pressure of list index `pressureIndex`, read off the line through the
// 1/3 and 15 bar water contents, over (saturated water content x field
// saturation fraction), at most 1. A horizon where that cannot be computed
// (15 bar equal to residual water content away from 15 bar, water contents
// out of order, or no saturated room) keeps its value; the returned
// messages name each such horizon.
std::vector<std::string> SetMicroporosityFromPressure(CMasterp& site, int pressureIndex);

#endif
