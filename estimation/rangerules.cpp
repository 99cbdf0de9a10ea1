/*
 * Plain arithmetic on ranges, plus the reset of the run steps. The tables use GenerateLayerRange
 * and WidenToValue to propose defaults, and the check uses IsRangeInvalid to test what the user
 * kept. Nothing here holds state between calls.
 */
#include "estimation/rangerules.h"

#include "shared/pestsettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

bool IsRangeInvalid(double minimum, double maximum, double value)
{
    if (minimum == 0 && maximum == 0 && value > 0)
        return true;
    if (value > minimum && value > maximum)
        return true;
    if (value < minimum && value < maximum)
        return true;
    // Catches a reversed range around the value, such as 5 to 1 with 3, which passes the tests
    // above.
    return minimum > maximum;
}

SearchRange GenerateLayerRange(const float* values, int n, LayerQuantity kind)
{
    double hi = values[0];
    double lo = values[0];
    for (int i = 1; i < n; ++i) {
        hi = std::max(hi, double(values[i]));
        lo = std::min(lo, double(values[i]));
    }
    // For 1.3 and 1.5 a third of the spread is 0.067, below 5 % of 1.5, so d becomes 0.075 and the
    // range 1.22 to 1.58.
    double d = (hi - lo) / 3.0;
    if (!(d > 0.05 * hi))
        d = 0.05 * hi;
    SearchRange r;
    r.maximum = std::ceil((hi + d) * 100.0) / 100.0;
    r.minimum = std::floor((lo - d) * 100.0) / 100.0;
    if (kind == LayerQuantity::BulkDensity) {
        r.maximum = std::min(r.maximum, 1.6);
        r.minimum = std::max(r.minimum, 1.1);
    } else {
        // A wide spread can push the minimum below zero: 0.1 and 10 give about -3.2, raised here
        // to 0.05.
        r.minimum = std::max(r.minimum, 0.5 * lo);
    }
    return r;
}

SearchRange WidenToValue(SearchRange range, double value)
{
    if (value < range.minimum)
        range.minimum = value;
    if (value > range.maximum)
        range.maximum = value;
    return range;
}

double RoundToSevenDigits(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", value);
    return std::strtod(text, nullptr);
}

void ClearRunSteps(CPestSettings& settings)
{
    std::fill(std::begin(settings.StepDone), std::end(settings.StepDone), uint8_t(0));
}
