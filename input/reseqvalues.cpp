/*
 * Turns the wizard's list and radio choices into uptake texts and a cycle phase, and tests the
 * root fraction sum. Out-of-range indices fall back to a valid entry, so an empty selection of -1
 * yields the first crop or month.
 */
#include "input/reseqvalues.h"

#include <cmath>
#include <cstdio>

namespace nivor {

namespace {

const CropUptake kCrops[kUptakeCrops] = {
    {"Corn", "180.0", "120", "100"},       {"Corn (silage)", "200.0", "120", "100"},
    {"Soybeans", "100.0", "120", "80"},    {"Winter Wheat", "90.0", "105", "40"},
    {"Spring Wheat", "78.0", "121", "100"}, {"Fallow", "10.0", "1", "365"},
};

// "Feburary" is the list's own spelling.
const char* const kMonths[12] = {"January", "Feburary", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

const int kMidMonthDay[12] = {15, 46, 74, 105, 135, 166, 196, 227, 258, 288, 319, 349};
const double kHalfCycle[3] = {182.5, 91.25, 60.835};

int ClampCycles(int cycles) { return cycles < 1 ? 1 : cycles > 3 ? 3 : cycles; }

} // namespace

const CropUptake& UptakeOfCrop(int index)
{
    return kCrops[index < 0 || index >= kUptakeCrops ? 0 : index];
}

int MonthsForWetCycles(int cycles)
{
    return 12 / ClampCycles(cycles);
}

const char* MonthName(int month)
{
    return kMonths[month < 0 || month > 11 ? 0 : month];
}

int FirstWetCyclePhase(int cycles, int month)
{
    // The month is clamped after the cycle count because that count sets how many months are
    // valid: with 3 cycles, month 7 becomes 3.
    const int c = ClampCycles(cycles);
    const int m = month < 0 ? 0 : month >= MonthsForWetCycles(c) ? MonthsForWetCycles(c) - 1 : month;
    // floor keeps negative phases right where the cast alone would cut towards zero: 2 cycles in
    // January give 15 - 91.25 + 0.5 = -75.75, hence -76.
    return static_cast<int>(std::floor(kMidMonthDay[m] - kHalfCycle[c - 1] + 0.5));
}

bool RootFractionsComplete(double sum)
{
    return sum >= 0.99999 && sum <= 1.00001;
}

std::string RootFractionMessage(double sum)
{
    char tail[64];
    std::snprintf(tail, sizeof tail, "\nPlease check since the sum was: %f", sum);
    return std::string("Your layered fractions of root distribution is not equal to 1.000\n") + tail;
}

} // namespace nivor
