#ifndef SHARED_CONVERT_H
#define SHARED_CONVERT_H

// Text <-> number conversions of the grids, edit fields and files.
// Readers take the longest leading decimal number after blanks and ignore
// the rest; bad text gives 0. Only decimal forms are read ("inf", "nan" and
// hexadecimal give 0), whatever the C library would otherwise accept.

#include <string>
#include <string_view>

// A view is read where it lies (a grid row's cell, a word of a line):
// nothing is copied.
float StrToFloat(std::string_view s);        // 0 when the value is beyond float range
float StrToFloatNoCheck(std::string_view s); // out of range gives +-HUGE_VALF or 0
// Both of the above from one reading: the value as StrToFloatNoCheck gives
// it, and whether it lies beyond float range (where StrToFloat gives 0).
float StrToFloatNoCheck(std::string_view s, bool& outOfRange);
float CharsToFloat(const char* s);           // as StrToFloatNoCheck
int StrToInt(std::string_view s);            // atoi, clamped to the int range
double StrToDouble(std::string_view s);      // as StrToFloatNoCheck, in double

std::string FloatToStr(float x);   // "%.8G"
// The stream's default text of a float ("%g", six significant digits: 720,
// 0.5, 1e-05) when that reads back as the same float, else the fewest more
// digits that do ("160.1234" stays "160.1234", not "160.123"): files that
// must give back what was written keep their usual look for usual values.
std::string FloatToRoundTripStr(float x);
// printf's "%.<precision>g" of a float ("%.<precision>G" when upperCase)
// into buf, which holds at least 32 characters; returns the end (no NUL).
// Exactly printf's text for every float, "inf" and "nan" included, without
// printf: long weather files format hundreds of thousands of values.
//   char buf[32]; out.append(buf, FormatFloatG(buf, 12.5f, 6, false)); // "12.5"
char* FormatFloatG(char* buf, float x, int precision, bool upperCase);
std::string DoubleToStr(double x); // "%.8G"
std::string IntToStr(int n);       // "%d"
// Default stream formatting in the "C" locale: six significant digits, as "%g".
std::string DoubleToStrStream(double x);

#endif
