/*
 * Picks a printf format by scanning the value's six-digit "%G" text for a point and an exponent;
 * FormatReal then prints the value with that format.
 */
#include "shared/chooseformat.h"

#include "shared/strformat.h"

#include <cmath>
#include <cstdio>

std::string ChooseFloatFormat(float x)
{
    const double v = x;
    char text[64];
    std::snprintf(text, sizeof text, "%G", v);

    int state = x == 0 ? 4 : 0;
    int count = 0;
    for (const char* c = text; *c && state < 3; ++c) {
        if (*c == '.') {
            state = ((v > 1e-4 && v < 10000) || (v > -10000 && v < -1e-4)) ? 2 : 1;
            count = 0;
        } else if (*c == 'E' || *c == 'e') {
            // An exponent overrides the choice made at the point: 1.5E+07 sets state 1, then 3.
            state = 3;
        } else {
            ++count;
        }
    }

    if (state == 1 && std::fabs(v) >= 10000) {
        // A large value with a fraction: one decimal of E notation would
        // change it by up to 5%; keep all the significant digits of "%G".
        int digits = 0;
        for (const char* c = text; *c; ++c)
            if (*c >= '0' && *c <= '9')
                ++digits;
        return nivor::StrFormat("%%#.%dE  ", digits > 1 ? digits - 1 : 1);
    }
    // Zeros after the point count too, so 0.000123457 has nine decimals, is held to six and prints
    // as 0.000123.
    const int decimals = count <= 1 ? 1 : (count > 6 ? 6 : count);
    switch (state) {
    case 1:
        // Only sizes just around 1e-4 get here: 0.0001 has four decimals and prints as 1.0000E-04.
        return nivor::StrFormat("%%#.%dE  ", decimals);
    case 2:
        return nivor::StrFormat("%%#.%df  ", decimals);
    case 3:
        return "%#.4G  ";
    default:
        return "%#.1f  ";
    }
}

std::string FormatReal(float x)
{
    const std::string format = ChooseFloatFormat(x);
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), static_cast<double>(x));
    return text;
}
