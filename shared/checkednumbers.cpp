/*
 * Turns decimal text into int, long long, float or double, and floating values into int, giving a
 * status or false instead of a bad value. Text passes through layers: the ParseLeading functions
 * skip white space and a sign and read with std::from_chars, Whole adds that nothing but white
 * space may follow, and the ranged and NonFinite forms build on that. ParseInt and
 * ParseLeadingFloat try a quick path for short plain numbers before the general one. Results are
 * stored on success only, so the caller's variable keeps its old value after a refusal.
 */
#include "shared/checkednumbers.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>

namespace {

// White space as the C library's isspace has it in the "C" locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Moves i past leading white space and a plus sign to where from_chars
// starts: it takes a minus sign itself, but no plus sign. False for "+-".
bool SkipToNumber(std::string_view s, std::size_t& i)
{
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    const std::size_t start = i;
    if (i < s.size() && s[i] == '+')
        ++i;
    // A minus right after the plus has to be caught here: from_chars would take it and read "+-5"
    // as -5.
    return !(i > start && i < s.size() && s[i] == '-');
}

// Only decimal text starts a float: a digit or a point after an optional minus.
bool StartsDecimal(std::string_view s, std::size_t i)
{
    if (i < s.size() && s[i] == '-')
        ++i;
    // Keeps "inf" and "nan" from from_chars, which would read them itself. A lone "." passes this
    // test, but from_chars then finds no digits in it and refuses it.
    return i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.');
}

bool OnlySpaceFrom(std::string_view s, std::size_t i)
{
    for (; i < s.size(); ++i)
        if (!IsSpace(s[i]))
            return false;
    return true;
}

// Runs a ParseLeading function and then requires that only white space is left from where it
// stopped: "12 " is a number, "12x" is not. The value waits in v, because leading may succeed on
// text whose tail is refused, and out must stay untouched then.
template <class T, class Leading>
NumberStatus Whole(std::string_view s, T& out, Leading leading)
{
    T v{};
    std::size_t used = 0;
    const NumberStatus status = leading(s, v, &used);
    if (status != NumberStatus::Ok)
        return status;
    if (!OnlySpaceFrom(s, used))
        return NumberStatus::NotANumber;
    out = v;
    return NumberStatus::Ok;
}

bool EqualsNoCase(std::string_view s, std::string_view lower)
{
    if (s.size() != lower.size())
        return false;
    // lower must be all lower-case letters: each is compared as it stands and shifted to upper
    // case, 'n' - 'a' + 'A' being 'N'.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != lower[i] && s[i] != lower[i] - 'a' + 'A')
            return false;
    return true;
}

// "nan", "inf" or "infinity" as strtod reads them, white space around:
// false when the whole text is no such word.
bool NonFiniteWord(std::string_view s, double& out)
{
    std::size_t a = 0, b = s.size();
    while (a < b && IsSpace(s[a]))
        ++a;
    while (b > a && IsSpace(s[b - 1]))
        --b;
    s = s.substr(a, b - a);
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        s.remove_prefix(1);
    if (EqualsNoCase(s, "inf") || EqualsNoCase(s, "infinity")) {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // strtod's "nan(n-char-sequence)": letters, digits and "_" between the parentheses.
    if (s.size() > 3 && s[3] == '(' && s.back() == ')') {
        // "nan(0x1)" has 8 characters, so substr(4, 3) gives "0x1". The length cannot wrap: with
        // '(' at index 3 and ')' at the end there are at least 5 characters, and "nan()" gives an
        // empty tail, which is accepted.
        for (char c : s.substr(4, s.size() - 5))
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
                return false;
        s = s.substr(0, 3);
    }
    if (!EqualsNoCase(s, "nan"))
        return false;
    out = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    return true;
}

} // namespace

NumberStatus ParseLeadingLong(std::string_view s, long long& out, std::size_t* used)
{
    std::size_t i = 0;
    if (!SkipToNumber(s, i))
        return NumberStatus::NotANumber;
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (ec == std::errc::invalid_argument)
        return NumberStatus::NotANumber;
    if (ec == std::errc::result_out_of_range)
        return NumberStatus::OutOfRange;
    out = v;
    // Counted from the start of s, not from i, so that a caller can go on at s[*used]: " +42 x"
    // gives 4.
    if (used)
        *used = static_cast<std::size_t>(ptr - s.data());
    return NumberStatus::Ok;
}

NumberStatus ParseLeadingInt(std::string_view s, int& out, std::size_t* used)
{
    long long v = 0;
    std::size_t n = 0;
    const NumberStatus status = ParseLeadingLong(s, v, &n);
    if (status != NumberStatus::Ok)
        return status;
    // 3000000000 fits a long long and is refused here; text beyond even that range has already
    // returned OutOfRange above.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return NumberStatus::OutOfRange;
    out = static_cast<int>(v);
    if (used)
        *used = n;
    return NumberStatus::Ok;
}

NumberStatus ParseLeadingDouble(std::string_view s, double& out, std::size_t* used)
{
    std::size_t i = 0;
    if (!SkipToNumber(s, i) || !StartsDecimal(s, i))
        return NumberStatus::NotANumber;
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec == std::errc::invalid_argument)
        return NumberStatus::NotANumber;
    if (ec == std::errc::result_out_of_range) {
        // Underflow (a negative exponent) reads as zero, as atof gives it;
        // overflow is refused. ptr ends the pattern from_chars matched.
        const std::string_view matched(first, static_cast<std::size_t>(ptr - first));
        // The error code is the same for both ends of the range, so the sign of the exponent
        // decides: "1e-400" becomes 0, "1e400" is refused.
        const std::size_t e = matched.find_first_of("eE");
        if (e == std::string_view::npos || e + 1 >= matched.size() || matched[e + 1] != '-')
            return NumberStatus::OutOfRange;
        v = 0;
    }
    if (!std::isfinite(v))
        return NumberStatus::OutOfRange;
    out = v;
    if (used)
        *used = static_cast<std::size_t>(ptr - s.data());
    return NumberStatus::Ok;
}

// A float quotient is rounded once, to nearest, only where floats are
// worked in their own precision.
static_assert(FLT_EVAL_METHOD == 0, "ShortDecimalToFloat needs float arithmetic in float precision");

bool ShortDecimalToFloat(std::string_view s, float& out, std::size_t& used)
{
    // Each of these powers is an exact float: 1e10 is 2^10 times 5^10, and 5^10 = 9765625 is below
    // 2^24. 1e11 would be rounded, so the table cannot simply be made longer.
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const std::size_t n = s.size();
    std::size_t i = 0;
    const bool negative = i < n && s[i] == '-';
    if (negative)
        ++i;
    std::uint32_t digits = 0;
    int any = 0, significant = 0, decimals = 0;
    // Nine digits from the first that is not 0 cannot wrap: more go the
    // general way. Each such digit counts, zeros included, since a wrapped
    // value may well be 0 again ("4294967296").
    auto take = [&](char c) {
        digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
        ++any;
        if (significant > 0 || c != '0')
            ++significant;
        return significant <= 9;
    };
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
        if (!take(s[i]))
            return false;
    if (i < n && s[i] == '.')
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++decimals)
            if (!take(s[i]))
                return false;
    // This must stand before the division: decimals is the index into kPowers, and only whole
    // numbers up to 2^24 are all exact as floats. An exponent is left to the general parser, or
    // "1e5" would be read as 1.
    if (any == 0 || decimals > 10 || digits > (1u << 24) || (i < n && (s[i] == 'e' || s[i] == 'E')))
        return false;
    // For "-12.25" digits is 1225 and decimals is 2: 1225 / 100 = 12.25, and the sign is put on
    // last, which also keeps the minus of "-0".
    const float v = static_cast<float>(digits) / kPowers[decimals];
    out = negative ? -v : v;
    used = i;
    return true;
}

NumberStatus ParseLeadingFloat(std::string_view s, float& out, std::size_t* used)
{
    std::size_t i = 0;
    if (!SkipToNumber(s, i) || !StartsDecimal(s, i))
        return NumberStatus::NotANumber;
    // The quick path takes no white space or plus sign, so it gets the text from i on, and its
    // count n has to be added to i.
    if (std::size_t n = 0; ShortDecimalToFloat(s.substr(i), out, n)) {
        if (used)
            *used = i + n;
        return NumberStatus::Ok;
    }
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    float v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec == std::errc::invalid_argument)
        return NumberStatus::NotANumber;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as the nearest float (0 or a denormal), as atof
        // gives it; only overflow is refused.
        double d = 0;
        // Reading the text again as a double tells the two ends apart: "1e39" is at least 1 and so
        // overflowed, while "1e-40" is below 1 and is narrowed to a denormal float.
        const auto r = std::from_chars(first, last, d, std::chars_format::general);
        if (r.ec != std::errc() || !std::isfinite(d) || std::fabs(d) >= 1.0)
            return NumberStatus::OutOfRange;
        v = static_cast<float>(d);
        // The end of the second read goes with the value stored, so *used is taken from it.
        ptr = r.ptr;
    }
    if (!std::isfinite(v))
        return NumberStatus::OutOfRange;
    out = v;
    if (used)
        *used = static_cast<std::size_t>(ptr - s.data());
    return NumberStatus::Ok;
}

NumberStatus ParseInt(std::string_view s, int& out)
{
    // Most words of a file are a few plain digits: read them as they stand
    // (nine digits cannot leave the int range).
    if (!s.empty() && s.size() <= 9) {
        const bool negative = s[0] == '-';
        std::size_t i = negative ? 1 : 0;
        // A lone "-" has nothing after the sign and skips the loop; "+5", " 5" and "5x" stop it
        // early. All of them fall through to Whole, which accepts the first two and refuses the
        // rest.
        if (i < s.size()) {
            int v = 0;
            for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
                v = v * 10 + (s[i] - '0');
            if (i == s.size()) {
                out = negative ? -v : v;
                return NumberStatus::Ok;
            }
        }
    }
    return Whole(s, out, [](std::string_view t, int& v, std::size_t* u) { return ParseLeadingInt(t, v, u); });
}

NumberStatus ParseLong(std::string_view s, long long& out)
{
    return Whole(s, out, [](std::string_view t, long long& v, std::size_t* u) { return ParseLeadingLong(t, v, u); });
}

NumberStatus ParseFloat(std::string_view s, float& out)
{
    return Whole(s, out, [](std::string_view t, float& v, std::size_t* u) { return ParseLeadingFloat(t, v, u); });
}

NumberStatus ParseDouble(std::string_view s, double& out)
{
    return Whole(s, out, [](std::string_view t, double& v, std::size_t* u) { return ParseLeadingDouble(t, v, u); });
}

NumberStatus ParseFloat(std::string_view s, float& out, NonFinite nonFinite)
{
    // The words are tried first, since the plain ParseFloat refuses them; other text, such as
    // "1.5", goes on to it. Infinity and NaN survive the narrowing to float.
    if (double d = 0; nonFinite == NonFinite::Accept && NonFiniteWord(s, d)) {
        out = static_cast<float>(d);
        return NumberStatus::Ok;
    }
    return ParseFloat(s, out);
}

NumberStatus ParseDouble(std::string_view s, double& out, NonFinite nonFinite)
{
    if (double d = 0; nonFinite == NonFinite::Accept && NonFiniteWord(s, d)) {
        out = d;
        return NumberStatus::Ok;
    }
    return ParseDouble(s, out);
}

NumberStatus ParseIntInRange(std::string_view s, int& out, int lo, int hi)
{
    int v = 0;
    const NumberStatus status = ParseInt(s, v);
    if (status != NumberStatus::Ok)
        return status;
    // Both bounds are allowed values. The status does not tell a number outside lo..hi from one
    // too large for an int.
    if (v < lo || v > hi)
        return NumberStatus::OutOfRange;
    out = v;
    return NumberStatus::Ok;
}

NumberStatus ParseFloatInRange(std::string_view s, float& out, float lo, float hi)
{
    float v = 0;
    const NumberStatus status = ParseFloat(s, v);
    if (status != NumberStatus::Ok)
        return status;
    // v is finite here, as ParseFloat refuses anything else; a NaN would slip through, both
    // comparisons being false for it.
    if (v < lo || v > hi)
        return NumberStatus::OutOfRange;
    out = v;
    return NumberStatus::Ok;
}

bool IsFiniteInRange(double value, double lo, double hi)
{
    // An infinite value is refused even when lo or hi is itself infinite.
    return std::isfinite(value) && value >= lo && value <= hi;
}

bool CheckedFloatToInt(double value, int& out, int lo, int hi)
{
    // A NaN would pass both range comparisons below, and casting it to int is undefined behaviour.
    if (!std::isfinite(value))
        return false;
    // Truncation comes before the range check: for 1..366, 366.9 becomes 366 and is accepted, 0.9
    // becomes 0 and is refused. A double holds every 32-bit int exactly, so the bounds are
    // compared without rounding.
    const double t = std::trunc(value);
    if (t < static_cast<double>(lo) || t > static_cast<double>(hi))
        return false;
    out = static_cast<int>(t);
    return true;
}

bool CheckedFloatToInt(double value, int& out)
{
    return CheckedFloatToInt(value, out, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

bool CheckedRoundToInt(double value, int& out, int lo, int hi)
{
    if (!std::isfinite(value))
        return false;
    // std::round takes halves away from zero, 2.5 to 3 and -2.5 to -3, and the range applies to
    // the rounded value: with hi 366, 366.4 is accepted and 366.5 is refused.
    return CheckedFloatToInt(std::round(value), out, lo, hi);
}

std::string DescribeNumberProblem(NumberStatus status, std::string_view word)
{
    // A word of exactly 40 characters is quoted whole; a longer one keeps its first 40 and gets
    // the dots, so a damaged file cannot flood the message.
    std::string w(word.substr(0, 40));
    if (word.size() > 40)
        w += "...";
    const std::string quoted = "\"" + w + "\"";
    if (status == NumberStatus::OutOfRange)
        return "the number " + quoted + " is out of range";
    // Every status but OutOfRange ends here, Ok included, so call this for refusals only.
    return "expected a number, found " + quoted;
}
