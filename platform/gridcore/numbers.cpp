// Number texts of the grid's cells: parsing, the forms an edit stores and
// the six digits a text cell shows.

#include "platform/gridcore/gridhelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace gridcore {

bool ParseNumber(std::string_view text, double& d)
{
    std::string_view t = TrimView(text);
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    if (t.empty())
        return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(d);
}

std::string FormatFixed(double d, int decimals)
{
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, std::max(0, decimals));
    if (r.ec != std::errc())
        return {};
    std::string s(buf, r.ptr);
    if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos)
        s.erase(0, 1); // no "-0.00"
    return s;
}

std::string FormatShortest(double d)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

bool AllDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Already the text an edit would store: "-12", "0", "3.50" with exactly
// `decimals` places, no superfluous zeros in front, no "-0". Filling a long
// grid mostly meets such texts, so they skip the parse and format.
bool CanonicalNumber(const std::string& s, int decimals)
{
    size_t i = 0, n = s.size();
    if (n == 0)
        return false;
    if (s[0] == '-')
        ++i;
    size_t intStart = i;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i;
    size_t intDigits = i - intStart;
    if (intDigits == 0 || intDigits > 15 || (intDigits > 1 && s[intStart] == '0'))
        return false;
    if (decimals > 0) {
        if (i >= n || s[i] != '.' || n - i - 1 != size_t(decimals))
            return false;
        for (size_t k = i + 1; k < n; ++k)
            if (s[k] < '0' || s[k] > '9')
                return false;
    } else if (i != n) {
        return false;
    }
    if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos)
        return false;
    return true;
}

// A plain decimal number: an optional minus, digits, an optional point and
// digits, at least one digit ("12", "-0", "1200.", ".5", "88.125"). Nearly
// every number a page puts into a cell is one, and is kept without a parse.
bool PlainDecimal(std::string_view s)
{
    size_t i = 0, digits = 0;
    const size_t n = s.size();
    if (n > 64)
        return false; // long enough to overflow: left to the full parse
    if (i < n && s[i] == '-')
        ++i;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
        ++digits;
    if (i < n && s[i] == '.')
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
            ++digits;
    return digits > 0 && i == n;
}

// The text FormatFixed(ParseNumber(t), decimals) gives, written without
// the parse and format, for a short plain decimal ("+5", "10.5", "-.25",
// "007") with no more places than `decimals`: such a value needs no
// rounding, and with at most 15 digits it survives the trip through a
// double unchanged. False (out untouched) for anything else, which takes
// the full parse. Pasting a long grid meets almost nothing else. `value`
// receives the number: at most 15 digits over an exact power of ten, so the
// one division is rounded as reading `out` would round it.
bool PaddedDecimal(std::string_view t, int decimals, std::string& out, double& value)
{
    size_t i = 0;
    const size_t n = t.size();
    bool negative = false;
    if (i < n && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    while (i + 1 < n && t[i] == '0' && t[i + 1] >= '0' && t[i + 1] <= '9')
        ++i; // leading zeros of the whole part
    const size_t intStart = i;
    while (i < n && t[i] >= '0' && t[i] <= '9')
        ++i;
    const size_t intDigits = i - intStart;
    size_t fracStart = i, fracDigits = 0;
    if (i < n && t[i] == '.') {
        fracStart = ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i;
        fracDigits = i - fracStart;
    }
    if (i != n || intDigits + fracDigits == 0 || intDigits > 8 || decimals < 0 ||
        fracDigits > size_t(decimals) || intDigits + size_t(decimals) > 15)
        return false;
    const std::string_view whole = t.substr(intStart, intDigits), frac = t.substr(fracStart, fracDigits);
    const bool zero = whole.find_first_not_of('0') == std::string_view::npos &&
                      frac.find_first_not_of('0') == std::string_view::npos;
    out.clear();
    if (negative && !zero)
        out += '-'; // no "-0.00"
    if (whole.empty())
        out += '0';
    else
        out += whole;
    if (decimals > 0) {
        out += '.';
        out += frac;
        out.append(size_t(decimals) - fracDigits, '0');
    }
    int64_t digits = 0, scale = 1;
    for (char c : whole)
        digits = digits * 10 + (c - '0');
    for (char c : frac)
        digits = digits * 10 + (c - '0');
    for (size_t k = fracDigits; k < size_t(decimals); ++k)
        digits *= 10;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
    value = zero ? 0.0 : (negative ? -1.0 : 1.0) * (double(digits) / double(scale));
    return true;
}

// A decimal number with more than six significant digits (trailing zeros
// aside) shown with six,
// as the edit fields show a float ("%g": "0.69999999" as "0.7", "8699.9997"
// as "8700"); anything else, or what six digits would show only with an
// exponent, as it is. Display only: the value keeps every digit.
std::string SixDigits(const std::string& v)
{
    if (v.size() < 8 || v.find('.') == std::string::npos || !PlainDecimal(v))
        return v;
    // Significant digits up to the last non-zero one: a text written with
    // fixed places ("366.0000") is no noise and shows as written.
    int significant = 0, upToLastNonZero = 0;
    bool leading = true;
    for (char c : v) {
        if (c < '0' || c > '9' || (leading && c == '0'))
            continue;
        leading = false;
        ++significant;
        if (c != '0')
            upToLastNonZero = significant;
    }
    significant = upToLastNonZero;
    double d;
    if (significant <= 6 || !ParseNumber(v, d))
        return v;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 6);
    if (r.ec != std::errc() || std::find(buf, r.ptr, 'e') != r.ptr)
        return v;
    return std::string(buf, r.ptr);
}

std::string Lower(std::string s)
{
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace gridcore
