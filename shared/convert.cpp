#include "shared/convert.h"

#include "shared/checkednumbers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string_view>

namespace {

const size_t kBufferChars = 259; // the conversions read at most this much text

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The longest leading decimal number of s (after blanks), or "" when none;
// a view into text, so a cell read copies nothing.
std::string_view leadingNumber(std::string_view text)
{
    const std::string_view s = text.substr(0, kBufferChars);
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return s.substr(start, i - start);
}

} // namespace

// True when no digit 1-9 comes before the exponent: a zero written as
// zeros ("0", "-0.000", "0e5"), which no rounding made zero. Weather grids
// are full of them, so this is a plain scan.
static bool ZerosBeforeExponent(std::string_view num)
{
    for (const char c : num) {
        if (c == 'e' || c == 'E')
            return true;
        if (c >= '1' && c <= '9')
            return false;
    }
    return true;
}

// strtof of a number leadingNumber found, with whether it set ERANGE.
// std::from_chars gives the same correctly rounded value without the
// locale machinery wherever no range question arises (a normal result, or
// a zero written as zeros); the rest, rare, goes through strtof itself.
static float LeadingToFloat(std::string_view num, bool& outOfRange)
{
    const char* begin = num.data() + (num[0] == '+' ? 1 : 0);
    const char* end = num.data() + num.size();
    float v = 0.0f;
    // A short plain decimal, nearly every cell: never out of range.
    if (std::size_t used = 0; ShortDecimalToFloat(std::string_view(begin, static_cast<std::size_t>(end - begin)), v,
                                                  used) &&
                              begin + used == end) {
        outOfRange = false;
        return v;
    }
    const std::from_chars_result r = std::from_chars(begin, end, v);
    if (r.ec == std::errc() && r.ptr == end) {
        if (std::fpclassify(v) == FP_NORMAL || (v == 0.0f && ZerosBeforeExponent(num))) {
            outOfRange = false;
            return v;
        }
    }
    const std::string terminated(num);
    errno = 0;
    v = std::strtof(terminated.c_str(), nullptr);
    outOfRange = errno == ERANGE;
    return v;
}

float StrToFloat(std::string_view s)
{
    const std::string_view num = leadingNumber(s);
    if (num.empty())
        return 0.0f;
    bool outOfRange = false;
    const float v = LeadingToFloat(num, outOfRange);
    return outOfRange ? 0.0f : v;
}

float StrToFloatNoCheck(std::string_view s)
{
    const std::string_view num = leadingNumber(s);
    bool outOfRange = false;
    return num.empty() ? 0.0f : LeadingToFloat(num, outOfRange);
}

float StrToFloatNoCheck(std::string_view s, bool& outOfRange)
{
    const std::string_view num = leadingNumber(s);
    outOfRange = false;
    return num.empty() ? 0.0f : LeadingToFloat(num, outOfRange);
}

float CharsToFloat(const char* s) { return s ? StrToFloatNoCheck(s) : 0.0f; }

double StrToDouble(std::string_view s)
{
    const std::string num(leadingNumber(s));
    return num.empty() ? 0.0 : std::strtod(num.c_str(), nullptr);
}

int StrToInt(std::string_view text)
{
    const std::string_view s = text.substr(0, kBufferChars);
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) // clamp: atoi's overflow is undefined
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

namespace {

using Wide = unsigned __int128;

constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
    std::array<uint64_t, 20> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i)
        t[i] = t[i - 1] * 10;
    return t;
}();

// Short copies of digits: a loop, not a library call, for a few bytes.
char* CopyDigits(char* out, const char* from, int n)
{
    for (int i = 0; i < n; ++i)
        *out++ = from[i];
    return out;
}

Wide PowerOfTen(int k)
{
    static const auto table = [] {
        std::array<Wide, 39> t{};
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    return table[static_cast<std::size_t>(k)];
}

int BitLength(Wide v)
{
    const uint64_t high = static_cast<uint64_t>(v >> 64), low = static_cast<uint64_t>(v);
    return high ? 128 - __builtin_clzll(high) : low ? 64 - __builtin_clzll(low) : 0;
}

// Digits t for the decimal exponent e10, `up` when the rest rounds them up:
// true with q and exponent set when t has the digits [low, high) asks for,
// else e10 moved toward them for another try.
template <class U>
bool SettleDigits(U t, bool up, uint64_t low, uint64_t high, int& e10, uint32_t& q, int& exponent)
{
    if (t >= high) {
        ++e10;
        return false;
    }
    if (t < low) {
        --e10;
        return false;
    }
    if (up)
        ++t;
    if (t == high) {
        t = low;
        ++e10;
    }
    q = static_cast<uint32_t>(t);
    exponent = e10;
    return true;
}

// The value |x| rounded to `precision` significant digits as printf rounds
// it (exactly, ties to even): digits q, 10^(p-1) <= q < 10^p, and decimal
// exponent e, so that |x| ~ q * 10^(e - p + 1). A float is m * 2^e2 with
// a 24-bit m, so m * 10^s * 2^e2 is a quotient of two 128-bit integers for
// every float of ordinary size; false for the rest (tiny and huge values),
// which printf itself formats.
bool RoundToDigits(float x, int precision, uint32_t& q, int& exponent)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    if (biased == 0)
        return false; // zero and subnormals
    const uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;
    const int e2 = biased - 150;
    // floor(log10(2^b)) is the decimal exponent or one less; a comparison
    // in double settles which nearly always (the loop below corrects the rest).
    const int b = 23 + e2;
    int e10 = (b * 78913) >> 18;
    static const auto powers = [] {
        std::array<double, 84> t{}; // 1e-45 .. 1e38
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = std::pow(10.0, static_cast<double>(i) - 45);
        return t;
    }();
    if (e10 >= -46 && e10 <= 37 && std::fabs(static_cast<double>(x)) >= powers[static_cast<std::size_t>(e10 + 46)])
        ++e10;
    const uint64_t low = kPowersOfTen[static_cast<std::size_t>(precision - 1)],
                   high = kPowersOfTen[static_cast<std::size_t>(precision)];
    for (int tries = 0; tries < 3; ++tries) {
        const int s = precision - 1 - e10;
        if (s > 30 || s < -38)
            return false;
        if (s >= 0 && s <= 12 && e2 < 0 && e2 > -64) {
            // Ordinary values (about 1e-4 to 1e8): m * 10^s fits in 64 bits.
            const uint64_t n = m * kPowersOfTen[static_cast<std::size_t>(s)];
            const int shift = -e2;
            uint64_t t = n >> shift;
            const uint64_t r = n - (t << shift), half = uint64_t(1) << (shift - 1);
            if (SettleDigits(t, r > half || (r == half && (t & 1) != 0), low, high, e10, q, exponent))
                return true;
            continue;
        }
        Wide num = m, den = 1;
        if (s >= 0)
            num *= PowerOfTen(s);
        else
            den = PowerOfTen(-s);
        if (e2 >= 0) {
            if (BitLength(num) + e2 > 127)
                return false;
            num <<= e2;
        } else {
            if (BitLength(den) - e2 > 127)
                return false;
            den <<= -e2;
        }
        Wide t, r;
        if (s >= 0) { // den is a power of two
            const int shift = e2 < 0 ? -e2 : 0;
            t = num >> shift;
            r = num - (t << shift);
        } else {
            t = num / den;
            r = num - t * den;
        }
        if (SettleDigits(t, r > den - r || (r == den - r && (t & 1) != 0), low, high, e10, q, exponent))
            return true;
    }
    return false;
}

// "%g" layout of the digits: fixed for exponents -4 .. precision-1, else
// d.ddde+XX; trailing zeros of the fraction and a bare point dropped.
char* LayOutGeneral(char* out, uint32_t q, int precision, int exponent, bool upperCase)
{
    // Digits two at a time from the back, and the trailing zeros dropped
    // before they are written.
    static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    // Trailing zeros dropped four, two and one at a time: "%.8G" of 12.5
    // has six of them, and each division waits for the one before.
    int kept = precision;
    while (kept > 4 && q % 10000 == 0) {
        q /= 10000;
        kept -= 4;
    }
    if (kept > 2 && q % 100 == 0) {
        q /= 100;
        kept -= 2;
    }
    if (kept > 1 && q % 10 == 0) {
        q /= 10;
        --kept;
    }
    char digits[10];
    int i = kept;
    while (i >= 2) {
        const uint32_t pair = q % 100;
        digits[i - 2] = pairs[2 * pair];
        digits[i - 1] = pairs[2 * pair + 1];
        q /= 100;
        i -= 2;
    }
    if (i == 1)
        digits[0] = static_cast<char>('0' + q);
    // Zeros the fixed layout still shows before the point ("1200").
    for (int k = kept; k < precision; ++k)
        digits[k] = '0';
    if (exponent < -4 || exponent >= precision) {
        *out++ = digits[0];
        if (kept > 1) {
            *out++ = '.';
            out = CopyDigits(out, digits + 1, kept - 1);
        }
        *out++ = upperCase ? 'E' : 'e';
        *out++ = exponent < 0 ? '-' : '+';
        int e = exponent < 0 ? -exponent : exponent;
        if (e >= 100) {
            *out++ = static_cast<char>('0' + e / 100);
            e %= 100;
        }
        *out++ = static_cast<char>('0' + e / 10);
        *out++ = static_cast<char>('0' + e % 10);
    } else if (exponent >= 0) {
        out = CopyDigits(out, digits, exponent + 1);
        if (kept > exponent + 1) {
            *out++ = '.';
            out = CopyDigits(out, digits + exponent + 1, kept - exponent - 1);
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            *out++ = '0';
        out = CopyDigits(out, digits, kept);
    }
    return out;
}

} // namespace

char* FormatFloatG(char* buf, float x, int precision, bool upperCase)
{
    uint32_t q = 0;
    int exponent = 0;
    if (precision >= 1 && precision <= 9 && std::isfinite(x)) {
        if (x == 0.0f) {
            if (std::signbit(x))
                *buf++ = '-';
            *buf++ = '0';
            return buf;
        }
        if (RoundToDigits(x, precision, q, exponent)) {
            if (x < 0)
                *buf++ = '-';
            return LayOutGeneral(buf, q, precision, exponent, upperCase);
        }
    }
    const int n = std::snprintf(buf, 32, upperCase ? "%.*G" : "%.*g", precision, static_cast<double>(x));
    return buf + (n > 0 ? std::min(n, 31) : 0);
}

std::string FloatToStr(float x)
{
    char buf[32];
    return std::string(buf, FormatFloatG(buf, x, 8, true));
}

std::string FloatToRoundTripStr(float x)
{
    char buf[32];
    // Nine significant digits always give a float back; "inf" and "nan"
    // read back as nothing and are left at six.
    for (int precision = 6; precision < 9; ++precision) {
        const std::string text(buf, FormatFloatG(buf, x, precision, false));
        float back = 0;
        if (ParseFloat(text, back) != NumberStatus::Ok || back == x)
            return text;
    }
    return std::string(buf, FormatFloatG(buf, x, 9, false));
}

std::string DoubleToStr(double x)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.8G", x);
    return buf;
}

std::string IntToStr(int n) { return std::to_string(n); }

std::string DoubleToStrStream(double x)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << x;
    return os.str();
}
