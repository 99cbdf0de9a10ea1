/*
 * Computes default ranges from the site record and holds the checks and corrections the range
 * pages apply. The Generate functions fill a page's LayerRanges from the horizons' current values,
 * CopyFromRecord and CopyToRecord move such ranges from and to the settings record, and the others
 * work on single values or flags. Nothing is kept between calls.
 */
#include "distinput/distrangerules.h"

#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

template <class Value>
void FillBelowHorizons(const CMasterp& m, LayerRanges& r, LayerQuantity kind, Value value)
{
    // With no horizons the first layer's value is still passed, so GenerateLayerRange gets at
    // least one value; the loop below then stores nothing.
    const int n = std::max(m.HorizonCount(), 1);
    float values[10];
    for (int i = 0; i < n; ++i)
        values[i] = value(i);
    const SearchRange range = GenerateLayerRange(values, n, kind);
    for (int i = 0; i < m.HorizonCount(); ++i) {
        r.minimum[i] = range.minimum;
        r.maximum[i] = range.maximum;
    }
}

} // namespace

int FirstReversedLayer(const LayerRanges& r, int layers)
{
    // Equal ends pass: 1.3 to 1.3 is in order, 1.4 to 1.3 is reversed.
    for (int i = 0; i < std::min(layers, 10); ++i)
        if (r.minimum[i] > r.maximum[i])
            return i;
    return -1;
}

void CopyFromRecord(LayerRanges& r, const double (&minimum)[10], const double (&maximum)[10])
{
    // Copies all ten layers, not just the horizons, so loading and storing a record leaves the
    // ends of unused layers as they were.
    std::copy(std::begin(minimum), std::end(minimum), r.minimum);
    std::copy(std::begin(maximum), std::end(maximum), r.maximum);
}

void CopyToRecord(const LayerRanges& r, double (&minimum)[10], double (&maximum)[10])
{
    std::copy(std::begin(r.minimum), std::end(r.minimum), minimum);
    std::copy(std::begin(r.maximum), std::end(r.maximum), maximum);
}

void GenerateBulkDensityRanges(const CMasterp& m, LayerRanges& r)
{
    FillBelowHorizons(m, r, LayerQuantity::BulkDensity, [&m](int i) { return m.soilpp[i][2]; });
}

void GenerateKsatRanges(const CMasterp& m, LayerRanges& r)
{
    FillBelowHorizons(m, r, LayerQuantity::Other, [&m](int i) { return m.soilhp[i][3]; });
}

void GenerateLateralKsatRanges(const CMasterp& m, LayerRanges& r)
{
    FillBelowHorizons(m, r, LayerQuantity::Other, [&m](int i) { return m.clat[i]; });
}

void GenerateWaterCapacityRanges(const CMasterp& m, LayerRanges& bar3, LayerRanges& bar15)
{
    for (int i = 0; i < m.HorizonCount(); ++i) {
        const float a = m.soilhp[i][6];
        const float b = m.soilhp[i][8];
        const float max15 = b * 1.15f;
        float min3 = a * 0.85f;
        // With 0.30 at 1/3 bar and 0.25 at 15 bar, max15 is 0.2875 and min3 is 0.255, so min3
        // rises to about 0.2904, still below the 1/3-bar maximum of 0.345.
        if (max15 > min3)
            min3 = max15 * 1.01f;
        bar15.maximum[i] = max15;
        bar15.minimum[i] = b * 0.85f;
        bar3.maximum[i] = a * 1.15f;
        bar3.minimum[i] = min3;
    }
}

double WaterMoveInitialValue(const CMasterp& m, int row)
{
    switch (row) {
    case 0: return m.effwr;
    case 1: return m.xpresf;
    case 2: {
        const double rp = m.mcpor[0][1];
        // Divides twice mcpor[0][0] by the area of a circle of radius rp: 0.01 and a radius of 0.1
        // give 0.02 / 0.0314159, about 0.637.
        const double count = double(2.0f * m.mcpor[0][0]) / (3.14159 * rp * rp);
        // No macropores (radius 0) shows a count of 0, not a division by zero.
        return std::isfinite(count) ? RoundToSevenDigits(count) : 0.0;
    }
    case 3: return RoundToSevenDigits(m.mcpor[0][1]);
    case 4: return RoundToSevenDigits(m.crustk);
    case 5: return RoundToSevenDigits(m.hydgrad);
    default: return 0;
    }
}

SearchRange WaterMoveDefaultRange(int row, double initial)
{
    static const SearchRange defaults[kWaterMoveRows] = {
        {0.01, 2}, {0.01, 0.3}, {0.01, 1}, {0.01, 10}, {0.01, 20}, {0.0001, 0.01}};
    if (row < 0 || row >= kWaterMoveRows)
        return {};
    return WidenToValue(defaults[row], initial);
}

double Clamp15BarPercent(double percent, const char** message)
{
    *message = nullptr;
    // 100 becomes 99, but 99.5 stays as it is; at the low end 0.5 becomes 1.
    if (percent >= 100) {
        *message = "Error: 15bar percentage must be less than 100%";
        return 99;
    }
    if (percent < 1) {
        *message = "Error: 15bar percentage must be greater than 1%";
        return 1;
    }
    return percent;
}

bool WaterRangesOverlap(const double* min3Bar, const double* max15Bar, int horizons)
{
    // Touching ends count as overlap: a 15-bar maximum of 0.2 against a 1/3-bar minimum of 0.2
    // gives true.
    for (int i = 0; i < std::min(horizons, 10); ++i)
        if (max15Bar[i] >= min3Bar[i])
            return true;
    return false;
}

void UpdateCustomDistributionFlag(CDistInputSettings& s)
{
    // Derived from the record's four flags alone, so a caller must store its own flags first.
    // Pages that each recompute it agree whatever the order they are applied in.
    s.bCustomDistribution = (s.bCustomBulkDensity || s.bCustomKsat || s.bCustom15Bar || s.bCustom3Bar) ? 1 : 0;
}
