#include "shared/convert.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string_view>

CConvertTools g_ConvertTools;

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

float StrToFloat(const std::string& s)
{
    const std::string_view num = leadingNumber(s);
    if (num.empty())
        return 0.0f;
    bool outOfRange = false;
    const float v = LeadingToFloat(num, outOfRange);
    return outOfRange ? 0.0f : v;
}

float StrToFloatNoCheck(const std::string& s)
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

double StrToDouble(const std::string& s)
{
    const std::string num(leadingNumber(s));
    return num.empty() ? 0.0 : std::strtod(num.c_str(), nullptr);
}

int StrToInt(const std::string& text)
{
    const std::string_view s = std::string_view(text).substr(0, kBufferChars);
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

std::string FloatToStr(float x)
{
    char buf[64];
    if (std::isfinite(x)) {
        // printf's "%.8G" text, without printf: the weather editors turn
        // hundreds of thousands of values into cells at a time.
        char* end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 8).ptr;
        for (char* p = buf; p < end; ++p)
            if (*p == 'e')
                *p = 'E';
        return std::string(buf, end);
    }
    std::snprintf(buf, sizeof buf, "%.8G", static_cast<double>(x));
    return buf;
}

std::string DoubleToStr(double x)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.8G", x);
    return buf;
}

std::string IntToStr(int n) { return std::to_string(n); }

std::string CConvertTools::DoubleToStrStream(double x) const
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << x;
    return os.str();
}
