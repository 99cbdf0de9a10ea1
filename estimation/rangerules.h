#ifndef ESTIMATION_RANGERULES_H
#define ESTIMATION_RANGERULES_H

// The search-range rules shared by the calibration pages: the range test, the
// per-layer default range of the soil quantities, widening a default range to
// the current value, and the 7-digit rounding of the values the pages show.

#include <cstdint>

struct CPestSettings;

// A range is valid exactly when minimum <= value <= maximum; a range of 0 to 0
// with a value of 0 passes (a layer the scenario does not have).
bool IsRangeInvalid(double minimum, double maximum, double value);

struct SearchRange {
    double minimum = 0;
    double maximum = 0;
};

// The default range of a per-layer soil quantity over the first n horizons
// (values as the scenario stores them, in single precision): the spread
// widened by a third (at least 5 % of the largest value), rounded outward to
// two decimals; bulk density is held within 1.1 to 1.6, the others keep at
// least half the smallest value.
enum class LayerQuantity { BulkDensity, Other };
SearchRange GenerateLayerRange(const float* values, int n, LayerQuantity kind);

// The default range widened so that it holds the value.
SearchRange WidenToValue(SearchRange range, double value);

// The value as shown with 7 significant digits, read back.
double RoundToSevenDigits(double value);

// All eight run-step flags cleared: the calibration files must be written anew.
void ClearRunSteps(CPestSettings& settings);

#endif
