#ifndef SHARED_CHOOSEFORMAT_H
#define SHARED_CHOOSEFORMAT_H

// Number format of every real value of the engine's input files, chosen from
// the value's "%G" text; every format ends in two blanks. Examples:
//   0 -> "0.0  "   5 -> "5.0  "   0.25 -> "0.25  "   1234.5678 -> "1234.57  "
//   0.00005 -> "5.000E-05  "   2E+07 -> "2.000E+07  "   12345.6 -> "1.23456E+04  "
// Values of 10000 and more (in size) that have a fraction keep every digit of
// their "%G" text in E notation, so the engine reads what the user entered.

#include <string>

// The printf format for x (to be applied to x widened to double).
std::string ChooseFloatFormat(float x);

// x written with its own format.
std::string FormatReal(float x);

#endif
