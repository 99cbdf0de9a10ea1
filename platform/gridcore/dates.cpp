// Date texts of the grid's date cells: the stored "MMDDYYYY", the typed and
// shown forms, and the key dates sort by.

#include "platform/gridcore/gridhelpers.h"
#include "shared/checkednumbers.h"
#include "shared/dates.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gridcore {

namespace {

// Reads dates in several written forms, checks them against the calendar and stores them as
// MMDDYYYY. The reading goes through ParseDate: DateValue writes its result as the stored text,
// DateDisplay turns a stored text into the form shown, and DateKey makes a number of it for
// sorting. Eight digits are read as month, day, year whatever form is asked for, so stored values
// and typed ones can share the parser.
const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

int DaysInMonth(int m, int y)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February 2000 has 29 days because 400 divides the year; 1900 has 28.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

bool ValidDate(int d, int m, int y)
{
    // The month must be checked before DaysInMonth, which uses it as a table index.
    return IsYearInRange(y) && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(m, y);
}

// A number field of a fixed-position date: blanks pad, digits only.
bool FixedNumber(const std::string& s, int& v)
{
    std::string t = nivor::Trim(s);
    return AllDigits(t) && ParseInt(t, v) == NumberStatus::Ok;
}

// Day and month fields of a typed or pasted date: one or two digits.
bool DayOrMonth(const std::string& s, int& v)
{
    return AllDigits(s) && s.size() <= 2 && ParseInt(s, v) == NumberStatus::Ok;
}

// Tries the fixed-position forms first and splits at the separators last. d, m and y may have been
// written even when it returns false, so callers use them only on success.
bool ParseDate(const std::string& text, DateForm form, int& d, int& m, int& y)
{
    if (text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        m = (text[0] - '0') * 10 + (text[1] - '0');
        d = (text[2] - '0') * 10 + (text[3] - '0');
        y = (text[4] - '0') * 1000 + (text[5] - '0') * 100 + (text[6] - '0') * 10 + (text[7] - '0');
        return ValidDate(d, m, y);
    }
    if (text.size() == 8 && text.find('/') == std::string::npos) {
        return FixedNumber(text.substr(0, 2), m) && FixedNumber(text.substr(2, 2), d) &&
               FixedNumber(text.substr(4, 4), y) && ValidDate(d, m, y);
    }
    // "05/01/1990" (or with "-"), the padded form dates are pasted in: read
    // in place, as the split below reads it.
    auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (text.size() == 10 && (text[2] == '/' || text[2] == '-') && (text[5] == '/' || text[5] == '-') &&
        digit(0) && digit(1) && digit(3) && digit(4) && digit(6) && digit(7) && digit(8) && digit(9)) {
        const int a = (text[0] - '0') * 10 + (text[1] - '0'), b = (text[3] - '0') * 10 + (text[4] - '0');
        y = (text[6] - '0') * 1000 + (text[7] - '0') * 100 + (text[8] - '0') * 10 + (text[9] - '0');
        // "05/01/1990" gives a = 5 and b = 1: the first of May for MonthDayYear, the fifth of
        // January for the other forms.
        d = form == DateForm::MonthDayYear ? b : a;
        m = form == DateForm::MonthDayYear ? a : b;
        return ValidDate(d, m, y);
    }
    std::string t = nivor::Trim(text);
    std::vector<std::string> parts;
    size_t pos = 0;
    for (;;) {
        // Slashes and dashes may be mixed. The text after the last separator is always pushed, so
        // "1/5/1990/" gives four parts and fails the count below.
        size_t s = t.find_first_of("/-", pos);
        parts.push_back(nivor::Trim(t.substr(pos, s == std::string::npos ? std::string::npos : s - pos)));
        if (s == std::string::npos)
            break;
        pos = s + 1;
    }
    // The year needs exactly four digits; a two-digit year is refused rather than guessed.
    if (parts.size() != 3 || parts[2].size() != 4 || !AllDigits(parts[2]) || !AllDigits(parts[0]))
        return false;
    if (ParseInt(parts[2], y) != NumberStatus::Ok)
        return false;
    // A month written as a name stands in the middle, with the day first whatever the form:
    // "1-May-1990". Upper and lower case are alike, but only the three-letter names match.
    if (!AllDigits(parts[1])) {
        std::string mon = nivor::ToUpperAscii(parts[1]);
        m = 0;
        for (int i = 0; i < 12; ++i)
            if (mon == kMonths[i])
                m = i + 1;
        return m > 0 && DayOrMonth(parts[0], d) && ValidDate(d, m, y);
    }
    int a = 0, b = 0;
    if (!DayOrMonth(parts[0], a) || !DayOrMonth(parts[1], b))
        return false;
    if (form == DateForm::MonthDayYear) {
        m = a;
        d = b;
    } else {
        d = a;
        m = b;
    }
    return ValidDate(d, m, y);
}

} // namespace

// 05011990 becomes 19900501, so comparing keys compares dates. A text that is no date gives -1,
// which is below the key of a real one.
long DateKey(const std::string& value)
{
    int d, m, y;
    if (!ParseDate(value, DateForm::DayMonthYear, d, m, y))
        return -1;
    return long(y) * 10000 + m * 100 + d;
}

} // namespace gridcore

using namespace gridcore;

// A text that is no date comes back unchanged, so what the cell holds stays visible. The form only
// governs the output, since a stored value has one fixed order.
std::string GridCore::DateDisplay(const std::string& value, DateForm form)
{
    int d, m, y;
    if (value.empty() || !ParseDate(value, DateForm::DayMonthYear, d, m, y))
        return value;
    switch (form) {
    case DateForm::DayMonYear:
        return nivor::StrFormat("%02d/%s/%04d", d, kMonths[m - 1], y);
    case DateForm::DayMonthYear:
        return nivor::StrFormat("%02d/%02d/%04d", d, m, y);
    case DateForm::MonthDayYear:
        return nivor::StrFormat("%02d/%02d/%04d", m, d, y);
    }
    return value;
}

std::string GridCore::DateValue(const std::string& text, DateForm form)
{
    int d, m, y;
    if (!ParseDate(text, form, d, m, y))
        return {};
    // The parsed year comes from four digits, so y / 1000 is a single digit. The array has no
    // ending zero, which is why its length is passed to the string.
    const char v[8] = {char('0' + m / 10), char('0' + m % 10), char('0' + d / 10),       char('0' + d % 10),
                       char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
    return std::string(v, 8);
}
