#ifndef DISTINPUT_DISTRANGERULES_H
#define DISTINPUT_DISTRANGERULES_H

// The default ranges of the distributed-input range pages, over the
// scenario's horizons (layers from the horizon count to 10 keep theirs), and
// the corrections the water-capacity page makes when it stores the record.
// Plain C++: the pages show what these compute.

#include "estimation/rangerules.h"

struct CMasterp;
struct CDistInputSettings;

// Per-layer lower and upper ends of one property, ten layers.
struct LayerRanges {
    double minimum[10]{};
    double maximum[10]{};
};

// The first of the first `layers` layers (0-based) whose lower end is above
// its upper end, -1 when there is none: the sampler cannot draw from it.
int FirstReversedLayer(const LayerRanges& r, int layers);

// Between a page's ranges and the record's two arrays of a property.
void CopyFromRecord(LayerRanges& r, const double (&minimum)[10], const double (&maximum)[10]);
void CopyToRecord(const LayerRanges& r, double (&minimum)[10], double (&maximum)[10]);

// Bulk density (held within 1.1 to 1.6) and Ksat (at least half the smallest
// value): the same two ends for every layer below the horizon count.
void GenerateBulkDensityRanges(const CMasterp& m, LayerRanges& r);
void GenerateKsatRanges(const CMasterp& m, LayerRanges& r);
void GenerateLateralKsatRanges(const CMasterp& m, LayerRanges& r);
// Water contents at 1/3 and 15 bar: +-15 %, the 1/3-bar lower end kept 1 %
// above the 15-bar upper end, in single precision.
void GenerateWaterCapacityRanges(const CMasterp& m, LayerRanges& bar3, LayerRanges& bar15);

// The six water-movement rows: eli, expr, macden, macrad, chc, lhg.
inline constexpr int kWaterMoveRows = 6;
// The scenario's current value of a row, as the page shows it.
double WaterMoveInitialValue(const CMasterp& m, int row);
// The row's fixed default range widened to its current value.
SearchRange WaterMoveDefaultRange(int row, double initial);

// The 15-bar percentage as stored: below 100 and at least 1. message is set
// when the value had to be corrected.
double Clamp15BarPercent(double percent, const char** message);

// Whether any layer below the horizon count has a 15-bar upper end reaching
// the 1/3-bar lower end.
bool WaterRangesOverlap(const double* min3Bar, const double* max15Bar, int horizons);

// bCustomDistribution follows the four "use the supplied sets" flags.
void UpdateCustomDistributionFlag(CDistInputSettings& s);

#endif
