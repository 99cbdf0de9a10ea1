#ifndef SHARED_CHECKEDNUMBERS_H
#define SHARED_CHECKEDNUMBERS_H

// The one checked way every reader of a file or of pasted text turns text
// into numbers, and numbers into ints. Decimal text only, in the "C" locale:
// hexadecimal, "inf" and "nan" are no numbers of these files, and a value
// beyond its type's range is refused instead of wrapping or throwing.
// Readers report a refusal as "file:line: what" (DescribeNumberProblem gives
// the what), and never use std::stoi or a bare float-to-int cast.
//
//   int n; if (ParseInt(word, n) != NumberStatus::Ok) return Fail(line, ...);
//   int day; if (!CheckedFloatToInt(value, day, 1, 366)) ...

#include <cstddef>
#include <string>
#include <string_view>

enum class NumberStatus { Ok, NotANumber, OutOfRange };

// The leading number of s after white space and an optional sign; *used
// receives the characters taken (white space included). Nothing is stored
// unless the result is Ok.
NumberStatus ParseLeadingInt(std::string_view s, int& out, std::size_t* used = nullptr);
NumberStatus ParseLeadingLong(std::string_view s, long long& out, std::size_t* used = nullptr);
// Rounded to single precision; overflow is OutOfRange, underflow reads as
// the nearest float (as atof gives it).
NumberStatus ParseLeadingFloat(std::string_view s, float& out, std::size_t* used = nullptr);
NumberStatus ParseLeadingDouble(std::string_view s, double& out, std::size_t* used = nullptr);

// The float a short plain decimal at the start of s stands for ("-12.25",
// "0.5", "100", "5."; no sign but a minus, no white space, no exponent
// after it), when its digits make at most 16,777,216 and it has at most ten
// decimals: then both numbers of the quotient are exact floats, and the
// one division, rounded to nearest, is the value the general parser gives.
// Nearly every number of a weather or model file is such a decimal. False
// (out untouched) for anything else, which takes the general parser; *used
// receives the characters taken.
bool ShortDecimalToFloat(std::string_view s, float& out, std::size_t& used);

// The whole text must be the number, white space around it allowed.
NumberStatus ParseInt(std::string_view s, int& out);
NumberStatus ParseLong(std::string_view s, long long& out);
NumberStatus ParseFloat(std::string_view s, float& out);
NumberStatus ParseDouble(std::string_view s, double& out);

// Whether the words "nan", "inf" and "infinity" (in any case, after an
// optional sign; "nan" also with a parenthesised tail, "nan(0x1)") are read
// as those values, as the C library's strtod reads them. Only readers of
// what an outside program writes and this system only gathers (the case
// files of a run's statistics) accept them; every other file refuses them.
enum class NonFinite { Refuse, Accept };
NumberStatus ParseFloat(std::string_view s, float& out, NonFinite nonFinite);
NumberStatus ParseDouble(std::string_view s, double& out, NonFinite nonFinite);

// The same, ranged: a number outside lo..hi is OutOfRange.
NumberStatus ParseIntInRange(std::string_view s, int& out, int lo, int hi);
NumberStatus ParseFloatInRange(std::string_view s, float& out, float lo, float hi);

// A float or double becomes an int only here: truncated toward zero, and
// refused (false, out untouched) when not finite or outside lo..hi.
bool CheckedFloatToInt(double value, int& out, int lo, int hi);
bool CheckedFloatToInt(double value, int& out);
// Rounded to nearest instead of truncated.
bool CheckedRoundToInt(double value, int& out, int lo, int hi);

// True for a finite value within lo..hi.
bool IsFiniteInRange(double value, double lo, double hi);

// "expected a number, found \"abc\"" or "the number \"1e99\" is out of
// range"; long words are shortened.
std::string DescribeNumberProblem(NumberStatus status, std::string_view word);

#endif
