/*
 * Moves solver and macropore settings between the site record and plain structs, and computes
 * microporosity fractions from a pressure picked in a list. The Load and Store functions mirror
 * each other, with heads changing sign and unit on the way. The microporosity function writes
 * straight into the record, horizon by horizon, and returns a message for each horizon it skips.
 */
#include "input/advancedhydraulics.h"

#include "shared/cmasterp.h"
#include "shared/soilproperties.h"
#include "shared/strformat.h"

#include <cmath>

using namespace nivor;

RichardsParams LoadRichardsParams(const CMasterp& s)
{
    RichardsParams p;
    p.maxCycles = s.maxcycle_rich;
    p.maxIterations = s.maxiter_rich;
    p.convergence = s.rich_eps;
    p.lateralGradient = s.hydgrad;
    // Whole bar, truncated toward zero, as the integer division gives.
    p.minimumHeadBar = s.hmin / -1000;
    // Adding 0 turns the -0 of an empty head into 0, so the dialog shows "0".
    p.fieldCapacityBar = s.fieldCapacityHead / -1000.0f + 0.0f;
    p.wiltingHeadBar = s.wiltingHead / -1000;
    return p;
}

// Whole-bar heads come back as multiples of 1000 cm: a minimum head of -15500 loads as 15 bar and
// is stored as -15000.
void StoreRichardsParams(const RichardsParams& p, CMasterp& s)
{
    s.maxcycle_rich = p.maxCycles;
    s.maxiter_rich = p.maxIterations;
    s.rich_eps = p.convergence;
    s.hydgrad = p.lateralGradient;
    s.hmin = p.minimumHeadBar * -1000;
    s.fieldCapacityHead = p.fieldCapacityBar * -1000.0f;
    s.wiltingHead = p.wiltingHeadBar * -1000;
}

MacroporeParams LoadMacroporeParams(const CMasterp& s)
{
    return MacroporeParams{s.sfct, s.xpresf, s.effwr, s.effwc};
}

void StoreMacroporeParams(const MacroporeParams& p, CMasterp& s)
{
    s.sfct = p.sorptivity;
    s.xpresf = p.expressFraction;
    s.effwr = p.radialThickness;
    s.effwc = p.crackThickness;
}

std::string MicroporePressureItem(int index)
{
    if (index < 0 || index >= kMicroporePressureCount)
        return "";
    return StrFormat("%2d", index + 2);
}

std::vector<std::string> SetMicroporosityFromPressure(CMasterp& site, int pressureIndex)
{
    std::vector<std::string> skipped;
    if (pressureIndex < 0 || pressureIndex >= kMicroporePressureCount)
        return skipped;
    const int bar = pressureIndex + 2;
    // The pressure over 15 bar in single precision, as the fractions were
    // always computed (0.13333334 for 2 bar).
    const float ratio = static_cast<float>(bar) / 15.0f;
    // The number is about 15000 / 333, the ratio of the two suctions between which the line is
    // drawn.
    const double logSuctionRatio = std::log(45.0450439453125);
    const int n = site.HorizonCount();
    for (int i = 0; i < n; ++i) {
        const float* hp = site.soilhp[i];
        const float thetaR = hp[kThetaR];
        const float thetaS = hp[kThetaS];
        const float theta33 = hp[kTheta333];
        const float theta15 = hp[kTheta15000];
        float thetaP = theta15;
        bool ok = true;
        // At 15 bar the measured content is used directly, so the line's conditions don't apply.
        if (bar != 15) {
            const float spread = theta15 - thetaR;
            const float span = spread != 0 ? (theta33 - thetaR) / spread : 0.0f;
            // The logarithm below needs a positive argument. Written as a negation, the test also
            // rejects NaN.
            if (!(span > 0)) {
                ok = false;
            } else {
                // With residual 0.05, 15 bar content 0.10 and 1/3 bar content 0.30, span is 5 and
                // lambda about 0.423. At 2 bar the power is about 2.34, so thetaP is about 0.167.
                const float c = static_cast<float>(std::log(static_cast<double>(span)));
                const float lambda = c / static_cast<float>(logSuctionRatio);
                thetaP = thetaR + spread * static_cast<float>(std::pow(static_cast<double>(ratio),
                                                                       static_cast<double>(-lambda)));
            }
        }
        const float room = thetaS * site.aef;
        if (!(room > 0))
            ok = false;
        float micp = ok ? thetaP / room : 0.0f;
        // Catches a quotient that overflowed or came from a NaN water content.
        if (ok && !std::isfinite(micp))
            ok = false;
        if (!ok) {
            // A division by zero here would put an infinite or undefined
            // fraction into the record; the horizon keeps its value instead.
            skipped.push_back(StrFormat("Microporosity fraction not changed at horizon %d:\nits water contents "
                                        "give no value at %d bar",
                                        i + 1, bar));
            continue;
        }
        site.micp[i] = micp > 1.0f ? 1.0f : micp;
    }
    return skipped;
}
