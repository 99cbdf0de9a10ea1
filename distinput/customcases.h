#ifndef DISTINPUT_CUSTOMCASES_H
#define DISTINPUT_CUSTOMCASES_H

// The layer value sets the user supplied ("QVCustomDistribution.dat") put into the cases of a
// run: set n of every property in use goes into case n's "DistInput/Input/layercase<n>.par".
// Properties in this order: 1/3-bar water content (wc3bar_), 15-bar (wc15bar_), Ksat (c1_),
// bulk density (bd_). Each value gives the line
//   "wc3bar_1        0.27                        1.0    0.0"
// (name in 16, value in 28 with six significant digits, scale in 7, offset).

#include "shared/distinputsettings.h"

#include <string>
#include <vector>

// One value line of a case file.
std::string CustomValueLine(const std::string& prefix, int layer, float value);

// The supplied sets of one property, converted: false with "file: what" when a value is no
// number or the file cannot be read.
bool ReadCustomSets(const std::string& scenarioDir, int property, std::vector<std::vector<float>>& sets,
                    std::string& error);

// Writes (or, with `appendToSampledFiles`, appends to) the case files of cases 1..nParameterSets
// in the "DistInput" of `runDir`, from the sets of the scenario in `scenarioDir`.
// False with a message when the file, a section or a set is missing, or a value is no number:
// a case without its values would run on the scenario's own.
bool WriteCustomDistributionCases(const std::string& scenarioDir, const std::string& runDir,
                                  const CDistInputSettings& settings, bool appendToSampledFiles, std::string& error);

#endif
