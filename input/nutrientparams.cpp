/*
 * Holds default nutrient coefficients and the small numeric rules for showing and accepting edited
 * ones. The two resets write into the record directly and touch separate fields, so resetting the
 * detailed values leaves the C:N and C:P ratios alone.
 */
#include "input/nutrientparams.h"

#include "shared/cmasterp.h"

#include <algorithm>
#include <cmath>

void ResetNutrientRatios(CMasterp& s)
{
    // Position is the pool index, so the order matters; the sixth entry is 0.
    const float cn[kNutrientPools] = {8, 80, 8, 10, 11, 0, 8, 8, 8};
    const float cp[kPhosphorusPools] = {500, 400, 500, 500, 500};
    std::copy(std::begin(cn), std::end(cn), s.cn);
    std::copy(std::begin(cp), std::end(cp), s.cp);
}

void ResetDetailedNutrients(CMasterp& s)
{
    const float rpop[3] = {950, 9500, 9500};
    const float adcayv[5] = {1.673e-07f, 8.14e-06f, 2.5e-07f, 5e-08f, 4.5e-10f};
    const float adeath[3] = {3.44e-11f, 3.628e-20f, 4.97e-13f};
    const float xkp[3] = {88.6f, 61, 63.1f};
    std::copy(std::begin(rpop), std::end(rpop), s.rpop);
    std::copy(std::begin(adcayv), std::end(adcayv), s.adcayv);
    std::copy(std::begin(adeath), std::end(adeath), s.adeath);
    std::copy(std::begin(xkp), std::end(xkp), s.xkp);
    s.adcay = 8.187e-09f;
    s.denc = 0.1f;
    s.effden = 0.133f;
    s.effmax = 0.267f;
    s.effni = 0.01f;
    s.o2lim = 0.6f;
    s.adenit = 1e-13f;
    s.anit = 1e-09f;
    s.aurea = 0.00025f;
    s.methane = 1e-15f;
    s.nitfrn2o = 0.0016f;
    s.r14 = 0.3f;
    s.r23 = 0.6f;
    s.r34 = 0.6f;
    s.r45 = 0.7f;
    s.r53 = 0;
    s.r43 = 0;
}

float ShownVolatilization(float stored) { return std::clamp(stored, 1000.0f, 4000.0f); }

bool AppliedVolatilization(float stored, const std::string& shownText, const std::string& text, float typed,
                           float& out)
{
    // Comparing text, not numbers, tells an untouched edit from a changed one. A stored 500 is
    // shown as 1000 and stays 500 if left alone; typing 500 is accepted as well, since edits may
    // go down to 100.
    if (text == shownText) {
        out = stored;
        return true;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(typed >= 100 && typed <= 4000))
        return false;
    out = typed;
    return true;
}

float RemainingFraction(float firstTransfer)
{
    // To six places, so that typing the exact complement (0.4 beside 0.6)
    // is not refused for the float's last bit.
    const double rest = std::round((1.0 - double(firstTransfer)) * 1e6) / 1e6;
    // A first transfer of 0.6 leaves 0.4, while 1.2 would leave -0.2 and gives 0.
    return float(std::max(0.0, rest));
}
