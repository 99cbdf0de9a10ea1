/*
 * Cuts the input into a fixed head of numbers and a text, and holds the conversion and calendar
 * functions to rules that can be tested without knowing the right answer beforehand. The rules are
 * of three kinds: a result lies in its range, a refusal leaves the output as it was, and two
 * readers of the same input agree, often with the C library as the second. CheckConversions runs
 * the date checks, then the float-to-int checks, then the text checks, and the first problem found
 * ends the run. Notifications are silenced meanwhile.
 */
#include "shared/fuzz/conversionsfuzzharness.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/notify.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace nivor::fuzz {

namespace {

constexpr std::size_t kNumbers = 8;
// Eight 4-byte ints at bytes 0 to 31 and a double at bytes 32 to 39, so the text starts at byte
// 40.
constexpr std::size_t kHead = kNumbers * 4 + 8;

// The day is held to 31 whatever the month, so 31 February counts as a date here, and the
// functions checked against this must accept it too.
bool IsDate(int d, int m, int y) { return IsYearInRange(y) && m >= 1 && m <= 12 && d >= 1 && d <= 31; }

std::string CheckDates(const int (&v)[kNumbers])
{
    const int d = v[0], m = v[1], y = v[2], j = v[3], n = v[4];
    const int doy = DayOfYear(d, m, y);
    // The first half fails when the function refuses a date or accepts something else. The upper
    // bound is loose because a day may run past the end of its month.
    if ((doy == -1) == IsDate(d, m, y) || (doy != -1 && (doy < 1 || doy > 366 + 31)))
        return "DayOfYear(" + std::to_string(d) + ", " + std::to_string(m) + ", " + std::to_string(y) +
               ") = " + std::to_string(doy);
    const int jd = JulianDayNumber(d, m, y);
    if ((jd == -1) == IsDate(d, m, y) || (jd != -1 && (jd < kMinJulianDay - 2 || jd > kMaxJulianDay + 31)))
        return "JulianDayNumber gave " + std::to_string(jd);
    // Starting from -1 shows that a refusal really writes zeros: outputs left untouched would fail
    // the check for a date left behind.
    int dd = -1, mm = -1, yy = -1;
    const bool onCalendar = JulianDayToDate(j, &dd, &mm, &yy);
    if (onCalendar != (j >= kMinJulianDay && j <= kMaxJulianDay))
        return "JulianDayToDate(" + std::to_string(j) + ") took a day off the calendar or refused one on it";
    if (onCalendar && !IsDate(dd, mm, yy))
        return "JulianDayToDate(" + std::to_string(j) + ") gave no date";
    if (!onCalendar && (dd != 0 || mm != 0 || yy != 0))
        return "a refused day number left a date behind";
    // No day number counts as refused here: the month must be within 1 to 12 even for a negative
    // or huge n. The day is not checked.
    DayOfYearToMonthDay(n, &dd, &mm, y);
    if (mm < 1 || mm > 12)
        return "DayOfYearToMonthDay gave month " + std::to_string(mm);
    if (NormalizeDayOfYear(n, &dd, &mm, &yy, y) && (!IsYearInRange(yy) || mm < 1 || mm > 12 || dd < 1 || dd > 31))
        return "NormalizeDayOfYear(" + std::to_string(n) + ", " + std::to_string(y) + ") gave no date";
    // The result is not looked at; the call only has to come back for arbitrary dates.
    DaysBetweenDates(d, m, y, v[5], v[6], v[7]);
    return {};
}

// A value is to be taken exactly when it is finite and its whole part lies within the bounds: with
// hi = 5, 5.9 is taken as 5 and 6.0 is refused.
std::string CheckFloatToInt(double x, int lo, int hi)
{
    // The bounds come from raw input bytes and may arrive in either order.
    if (lo > hi)
        std::swap(lo, hi);
    // A marker value: after a refusal it must still be there.
    int out = 12345;
    const bool ok = CheckedFloatToInt(x, out, lo, hi);
    if (ok != (std::isfinite(x) && std::trunc(x) >= lo && std::trunc(x) <= hi))
        return "CheckedFloatToInt misjudged a value";
    if (ok ? (out < lo || out > hi || out != std::trunc(x)) : out != 12345)
        return "CheckedFloatToInt stored a wrong value";
    out = 12345;
    // Rounding is held to less than truncation: a stored value lies within the bounds and a
    // refusal stores nothing, but which values are taken is not judged.
    if (CheckedRoundToInt(x, out, lo, hi) ? (out < lo || out > hi) : out != 12345)
        return "CheckedRoundToInt stored a wrong value";
    return {};
}

// Feeds one text to the parsers and compares them with each other and with the C library. The
// outputs start at 7 so that a write by a refusing parser shows. Later calls reuse i, f and d, so
// the checks for an unchanged output must come before them.
std::string CheckText(const std::string& text)
{
    int i = 7;
    long long l = 7;
    float f = 7;
    double d = 7;
    const NumberStatus si = ParseInt(text, i), sl = ParseLong(text, l), sf = ParseFloat(text, f),
                       sd = ParseDouble(text, d);
    if (si == NumberStatus::Ok && (sl != NumberStatus::Ok || l != i))
        return "ParseInt took a number ParseLong did not";
    // The converse of the check above: together they make ParseInt accept just those numbers of
    // ParseLong that fit an int.
    if (sl == NumberStatus::Ok && l >= std::numeric_limits<int>::min() && l <= std::numeric_limits<int>::max() &&
        si != NumberStatus::Ok)
        return "ParseInt refused a number in range";
    if ((si != NumberStatus::Ok && i != 7) || (sl != NumberStatus::Ok && l != 7))
        return "a refused integer changed its output";
    if ((sf == NumberStatus::Ok && !std::isfinite(f)) || (sd == NumberStatus::Ok && !std::isfinite(d)))
        return "a parsed real is not finite";
    if ((sf != NumberStatus::Ok && f != 7) || (sd != NumberStatus::Ok && d != 7))
        return "a refused real changed its output";
    if (sl == NumberStatus::Ok && sd != NumberStatus::Ok)
        return "ParseDouble refused an integer";
    // Accepting the non-finite words changes nothing else, and takes them
    // only where strtod reads the whole text as NaN or an infinity.
    {
        double dn = 7;
        float fn = 7;
        const NumberStatus sdn = ParseDouble(text, dn, NonFinite::Accept), sfn = ParseFloat(text, fn, NonFinite::Accept);
        // Bytes are compared instead of values because -0.0 == 0.0 would hide a lost sign.
        if (sd == NumberStatus::Ok && (sdn != NumberStatus::Ok || std::memcmp(&dn, &d, sizeof d) != 0))
            return "ParseDouble accepting non-finite words read a number otherwise";
        if (sf == NumberStatus::Ok && (sfn != NumberStatus::Ok || std::memcmp(&fn, &f, sizeof f) != 0))
            return "ParseFloat accepting non-finite words read a number otherwise";
        // Only where the strict readers agree: "1e300" is a finite double but no finite float, so
        // there the two may rightly differ.
        if ((sdn == NumberStatus::Ok) != (sfn == NumberStatus::Ok) && sd == sf)
            return "the float and double readers differ on a non-finite word";
        if (sdn == NumberStatus::Ok && sd != NumberStatus::Ok) {
            // strtod stops at a NUL, so a text holding one could not be compared as a whole below.
            if (std::isfinite(dn) || text.find('\0') != std::string::npos)
                return "a word taken as non-finite that is not";
            char* end = nullptr;
            const double want = std::strtod(text.c_str(), &end);
            // strtod skips leading white space itself but stops before any that trails, so that is
            // passed over before asking whether the whole text was read.
            while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r' || *end == '\v' || *end == '\f')
                ++end;
            // NaN compares unequal even to itself, so being NaN and the sign are compared instead
            // of the values.
            if (*end != '\0' || std::isnan(want) != std::isnan(dn) || std::signbit(want) != std::signbit(dn))
                return "a non-finite word read otherwise than strtod reads it";
        }
    }
    std::size_t used = 0;
    if (ParseLeadingInt(text, i, &used) == NumberStatus::Ok && used > text.size())
        return "ParseLeadingInt used more than the text";
    used = 0;
    if (ParseLeadingFloat(text, f, &used) == NumberStatus::Ok && (used > text.size() || !std::isfinite(f)))
        return "ParseLeadingFloat used more than the text or gave no finite value";
    used = 0;
    if (ParseLeadingDouble(text, d, &used) == NumberStatus::Ok && (used > text.size() || !std::isfinite(d)))
        return "ParseLeadingDouble used more than the text or gave no finite value";
    // A short decimal read on the quick path is strtof's float, bit for bit.
    {
        float quick = 0;
        std::size_t taken = 0;
        // A false return only means that the quick path declined the text, which is no fault.
        if (ShortDecimalToFloat(text, quick, taken)) {
            // strtof gets just the characters taken, or it might read on: had 3 characters of
            // "1.5e3" been taken, it must see "1.5" and not 1500.
            const std::string prefix = text.substr(0, taken);
            const float want = std::strtof(prefix.c_str(), nullptr);
            if (taken == 0 || taken > text.size() || std::memcmp(&quick, &want, sizeof want) != 0)
                return "ShortDecimalToFloat differs from strtof";
        }
    }
    if (ParseIntInRange(text, i, -5, 5) == NumberStatus::Ok && (i < -5 || i > 5))
        return "ParseIntInRange gave a value out of range";
    // Written as a negated range so that NaN, for which both comparisons are false, fails as well.
    if (ParseFloatInRange(text, f, -5.0f, 5.0f) == NumberStatus::Ok && !(f >= -5.0f && f <= 5.0f))
        return "ParseFloatInRange gave a value out of range";
    // The limit holds for a text of any length, so a long input cannot be quoted whole in the
    // description.
    if (DescribeNumberProblem(si, text).size() > 80)
        return "a number problem described at length";
    // The lenient conversions of the older readers must at least not fail.
    StrToInt(text);
    StrToFloat(text);
    StrToDouble(text);
    // And their floats are strtof's, read from the first 259 characters (a
    // range error gives 0 in the checked one); hexadecimal, infinity and
    // NaN, which they do not take, are left out.
    if (text.find_first_of("xXiInN") == std::string::npos) {
        const std::string cut = text.substr(0, 259);
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so an old ERANGE
        // would be taken for this call's.
        errno = 0;
        float want = std::strtof(cut.c_str(), &end);
        const bool range = errno == ERANGE;
        if (end == cut.c_str())
            want = 0.0f;
        const float unchecked = StrToFloatNoCheck(text), checked = StrToFloat(text);
        // For "1e99" strtof gives infinity and ERANGE: the unchecked conversion must return that
        // infinity, the checked one 0.
        const float wantChecked = range ? 0.0f : want;
        if (std::memcmp(&unchecked, &want, sizeof want) != 0)
            return "StrToFloatNoCheck differs from strtof";
        if (std::memcmp(&checked, &wantChecked, sizeof want) != 0)
            return "StrToFloat differs from strtof";
        // The overload with a flag must serve for both conversions: its value is the unchecked
        // one, and putting 0 where the flag is set gives the checked one.
        bool outOfRange = false;
        const float both = StrToFloatNoCheck(std::string_view(text), outOfRange);
        const float bothChecked = outOfRange ? 0.0f : both;
        if (std::memcmp(&both, &unchecked, sizeof want) != 0 || std::memcmp(&bothChecked, &checked, sizeof want) != 0)
            return "StrToFloatNoCheck with its range flag differs from the two conversions";
    }
    // FloatToStr is printf's "%.8G" for any float.
    if (text.size() >= sizeof(float)) {
        float f = 0;
        // The first four bytes are taken as a float's bits, not as digits, which also reaches NaN,
        // infinities and denormals.
        std::memcpy(&f, text.data(), sizeof f);
        char want[64];
        std::snprintf(want, sizeof want, "%.8G", static_cast<double>(f));
        if (FloatToStr(f) != want)
            return "FloatToStr differs from printf";
        // And the general form at every precision, as the weather writers use it.
        for (int precision = 1; precision <= 9; ++precision)
            for (bool upper : {false, true}) {
                // Nine digits need at most 15 characters, as in "-1.23456789E-38", so 32 leave
                // room.
                char buf[32];
                std::snprintf(want, sizeof want, upper ? "%.*G" : "%.*g", precision, static_cast<double>(f));
                if (std::string(buf, FormatFloatG(buf, f, precision, upper)) != want)
                    return "FormatFloatG differs from printf";
            }
    }
    return {};
}

} // namespace

std::string CheckConversions(const uint8_t* data, std::size_t size)
{
    // A negative year is reported as well as refused; the report is not checked here.
    struct Quiet {
        // Held in an object so that its destructor puts the previous sink back on leaving the
        // function.
        nivor::NotifySink previous = nivor::SetNotifySink([](const nivor::Notification&) {});
        ~Quiet() { nivor::SetNotifySink(previous); }
    } quiet;
    uint8_t head[kHead] = {};
    // An input shorter than the head leaves the remaining bytes zero, so the numbers are defined
    // for any size.
    std::memcpy(head, data, size < kHead ? size : kHead);
    int v[kNumbers];
    std::memcpy(v, head, sizeof v);
    double x;
    std::memcpy(&x, head + kNumbers * 4, sizeof x);
    std::string problem = CheckDates(v);
    if (problem.empty())
        problem = CheckFloatToInt(x, v[0], v[1]);
    // The same double again with narrow bounds that do not depend on the input.
    if (problem.empty())
        problem = CheckFloatToInt(x, -100, 100);
    // An input of 40 bytes or fewer has no text, and the parsers are not run.
    if (problem.empty() && size > kHead)
        problem = CheckText(std::string(reinterpret_cast<const char*>(data) + kHead, size - kHead));
    return problem;
}

} // namespace nivor::fuzz
