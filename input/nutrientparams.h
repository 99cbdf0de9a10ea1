#ifndef INPUT_NUTRIENTPARAMS_H
#define INPUT_NUTRIENTPARAMS_H

// The nutrient-cycle parameters of the site record: the C:N and C:P ratios
// of the pools with their defaults, the detailed coefficients with theirs,
// and the checks the advanced nutrient pages apply to them.

#include <string>

struct CMasterp;

constexpr int kNutrientPools = 9; // C:N ratios, one per pool
constexpr int kPhosphorusPools = 5; // C:P ratios of the first five pools

// C:N 8, 80, 8, 10, 11, 0, 8, 8, 8 and C:P 500, 400, 500, 500, 500.
void ResetNutrientRatios(CMasterp& site);
// Rates, efficiencies, populations and transfer fractions to their defaults.
void ResetDetailedNutrients(CMasterp& site);

// The NH3 volatilization constant as the Reaction Rates page shows it:
// limited to 1000..4000.
float ShownVolatilization(float stored);
// What the page stores on Apply. An untouched field keeps the stored value,
// whatever the display limit made of it; an edited one must lie in
// 100..4000 (false: refused with kVolatilizationMessage).
bool AppliedVolatilization(float stored, const std::string& shownText, const std::string& text, float typed,
                           float& out);
inline constexpr const char* kVolatilizationMessage = "Volatilization Constant must be in range 100 - 4000";

// The share of a pool's decay that can still go to the slow humus pool:
// 1 minus what goes to the first destination (to six places), at least 0.
float RemainingFraction(float firstTransfer);

#endif
