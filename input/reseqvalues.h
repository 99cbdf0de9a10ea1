#ifndef INPUT_RESEQVALUES_H
#define INPUT_RESEQVALUES_H

// What the nutrient-equilibrium wizard derives from the user's choices:
// the uptake figures of a typical crop, the phase of the first wet cycle of
// the year and the check that the roots are spread over the whole profile.

#include <string>

namespace nivor {

// A crop of the "Type of crop planted " list and the texts it puts into the
// uptake edits.
struct CropUptake {
    const char* crop;
    const char* totalUptake; // kg N/ha
    const char* startDay;    // day of year
    const char* length;      // days
};
constexpr int kUptakeCrops = 6;
const CropUptake& UptakeOfCrop(int index); // 0..5, "Corn" first

// Month names of the first-cycle list: 12, 6 or 4 for 1, 2 or 3 cycles.
int MonthsForWetCycles(int cycles);
const char* MonthName(int month); // 0 January .. 11 December, as the list spells them

// Days from the middle of the first wet cycle's month back to the start of
// the cycle: the day of year of the month's 15th less half the cycle length,
// rounded half up. cycles 1..3, month 0-based.
int FirstWetCyclePhase(int cycles, int month);

// The root fractions of a profile must sum to 1 (within 0.00001).
bool RootFractionsComplete(double sum);
// The message shown when they do not.
std::string RootFractionMessage(double sum);

constexpr int kMinEquilibriumYears = 10;
constexpr int kMaxEquilibriumYears = 100;

} // namespace nivor

#endif
