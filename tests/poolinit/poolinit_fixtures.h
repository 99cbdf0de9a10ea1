#ifndef TESTS_POOLINIT_POOLINIT_FIXTURES_H
#define TESTS_POOLINIT_POOLINIT_FIXTURES_H

// Inputs built in code for the pool initialiser's tests.

#include "poolinit/poolinitinput.h"

#include <string>

// One or more layers whose every rate factor is 0: only the residue
// incorporation changes the pools. Residue C:N 40 between CN1 20 and CN2 80
// puts two thirds into the fast pool.
poolinit::PoolInitInput ZeroRateInput(int layers = 2);

// The same input as the text of a "POOLINIT.DAT", one title line a group.
std::string PoolInitText(const poolinit::PoolInitInput& in);

#endif
