#ifndef TESTS_ESTIMATION_FAKECASERUNS_H
#define TESTS_ESTIMATION_FAKECASERUNS_H

// The suite as the runs with uncertainty see it, in place of the programs:
// PARREP notes the set in its work folder (and writes "pest/case.pst"), and
// PEST leaves there its run record, the layer plot and "<scenarioName>.ana"
// the engine would, their values the set number.
// `onStart` (optional) sees each start first.

#include "estimation/pestrunner.h"

#include <functional>
#include <string>

nivor::ToolLauncher FakeCaseRunSuite(const std::string& scenarioName,
                                     std::function<void(const nivor::ProcessSpec&)> onStart = {});

#endif
