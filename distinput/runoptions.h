#ifndef DISTINPUT_RUNOPTIONS_H
#define DISTINPUT_RUNOPTIONS_H

// The run options of the "Distributed Input Main" page as plain values, and how applying them
// changes the settings record. Plain C++.

#include "shared/distinputsettings.h"

#include <string>

inline constexpr int kDefaultSeed = 8675309;

struct RunMainValues {
    bool saveCaseOutputs = true;
    int sets = 100;
    int seed = kDefaultSeed;  // the seed box
    bool customSeed = false;
    int samplingMethod = 0;   // 0 random, 1 Latin hypercube, else neither radio
};

// The most parameter sets the user's layer sets allow: the smallest non-zero set count
// (anCustomSets) of the properties in use; 2147483647 when none limits.
int GetMaxCustomSets(const CDistInputSettings& s);

// The page's values from the record: the stored seed when a custom seed is in use (and
// positive), else the default; the set count cut to what the user's layer sets allow.
RunMainValues RunMainValuesFrom(const CDistInputSettings& s);

// The seed a run samples with: the stored seed when a custom seed is in use
// (and positive), else the default.
int SeedForRun(const CDistInputSettings& s);

// True when a soil-layer or water-movement parameter is sampled (not taken from user sets).
bool VariesLayers(const CDistInputSettings& s);

enum class ApplyOutcome {
    Applied,
    NegativeSets,    // refused: nothing of the count is stored
    CutToCustomSets, // the count was cut to the user's sets (stored, values.sets changed)
};

// Writes the values into the record. With a custom seed the seed box's value is stored;
// otherwise the stored seed is left as it was (the run takes the default).
ApplyOutcome ApplyRunMainValues(CDistInputSettings& s, RunMainValues& values);

#endif
