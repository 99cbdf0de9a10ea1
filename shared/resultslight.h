#ifndef SHARED_RESULTSLIGHT_H
#define SHARED_RESULTSLIGHT_H

// The results light of a scenario in the scenario lists (the project
// window's and the batch list): one of three row images, chosen by the
// results status of its "Scenario.qvp" (1 current, 0 out of date, anything
// else not settled: an older file, or a scenario never run).

#include <string>
#include <vector>

namespace nivor {

enum ResultsLight : int { kLightGreen = 0, kLightYellow = 1, kLightRed = 2 };

// The row images, indexed by ResultsLight.
inline const std::vector<std::string> kResultsLightImages = {
    ":/nivor/bitmaps/199_0.png", ":/nivor/bitmaps/199_1.png", ":/nivor/bitmaps/199_2.png"};

// Row image of a status: 1 -> green, 0 -> red, anything else -> yellow.
inline int StatusImage(int status)
{
    return status == 1 ? kLightGreen : status == 0 ? kLightRed : kLightYellow;
}

} // namespace nivor

#endif
