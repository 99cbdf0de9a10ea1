#ifndef POOLINIT_FORTRANFORMAT_H
#define POOLINIT_FORTRANFORMAT_H

// Fixed-width number fields as the pool initialiser's peers read them:
// right-aligned, and a row of asterisks filling the field when the value does
// not fit (a leading "0" before the decimal point is dropped first, so 0.5 in
// a 3-wide field with 2 decimals is ".50").

#include <string>

namespace poolinit {

// Fixed point, w characters, d decimals: FormatFixed(12.34, 8, 1) == "    12.3".
std::string FormatFixed(double value, int w, int d);
// Whole number, w characters: FormatWhole(42, 5) == "   42".
std::string FormatWhole(long long value, int w);

}  // namespace poolinit

#endif
