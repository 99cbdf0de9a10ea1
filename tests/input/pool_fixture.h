#ifndef TESTS_INPUT_POOL_FIXTURE_H
#define TESTS_INPUT_POOL_FIXTURE_H

// A two-horizon scenario (25 and 60 cm) with the workbench's default
// nutrient parameters, Brooks-Corey curves and initial pools, and the
// wizard's answers that go with it.

#include "input/poolequilibration.h"

struct CMasterp;
struct CMasteri;

// The first seven sections of its "POOLINIT.DAT": the nutrient constants.
extern const char kTwoHorizonConstants[];

void FillTwoHorizons(CMasterp& site, CMasteri& initial);
nivor::PoolEquilibriumAnswers TwoHorizonAnswers();

#endif
