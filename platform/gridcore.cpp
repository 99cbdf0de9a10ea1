/*
 * Holds a spreadsheet grid in memory and reads and writes it as text. Cell values live in one
 * tab-joined text per row; types, locks, colours and formulas belong to columns, with per-cell
 * exceptions kept as runs of rows. Values set from code pass through kept(), edits and pastes
 * through checkTyped(), and a loaded file's values are stored as written. After a store the row's
 * formulas are computed again and the observer is told. m_dataCols caches the widest row's field
 * count, -1 meaning that it must be counted again.
 */
#include "platform/gridcore.h"

#include "shared/checkednumbers.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "shared/casepool.h"

#include <algorithm>
#include <limits>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <new>
#include <string_view>
#include <optional>

// Grid file, version 1: text, LF line ends (CR LF accepted), fields
// separated by tabs. Texts inside a field escape "\" as "\\", tab as "\t",
// line feed as "\n" and carriage return as "\r". Lines:
//   NIVOR2 grid file 1                       always first
//   size <maxCols> <maxRows>
//   formats                                  only when formats follow (not data-only)
//   col <c> <lock> <colour> <align> <width> <header> <formula> <format...>   c = 0..maxCols
//   rowheader <r> <text>
//   formatrun <c> <r> <hasformat> <format...>  from row r on (to the next run
//   lockrun <c> <r> <lock>                     line of that kind and column)
//   colorrun <c> <r> <colour>                  the cells' own setting
//   row <r> <value c1> <value c2> ...        rows holding values
//   end
// <format...> = kind, maxLength, decimals, min ("" none), max ("" none),
// spin, date form, date min, date max, button caption, combo entries
// (joined by tabs, then escaped). Kinds: text integer float combo date
// check button static. Hasformat 0, lock -1 and colour -1 in a run line =
// the column's own setting; colours are Windows 0x00BBGGRR in decimal.
// Example:
//   NIVOR2 grid file 1
//   size	2	200
//   row	1	01051990	12.50
//   end
namespace {

const char* const kGridFileMagic = "NIVOR2 grid file";
constexpr int kGridFileVersion = 1;

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Indexed by the number of a CellKind in both directions: FormatToFields writes the name at
// int(kind), FieldsToFormat casts the index found back to a CellKind. The order must therefore
// match the enum's, and a changed name makes grid files already saved unreadable.
const char* const kKindNames[] = {"text", "integer", "float", "combo", "date", "check", "button", "static"};

// ---- tab-joined row texts -------------------------------------------------

bool FindField(std::string_view s, int col, size_t& b, size_t& e)
{
    // Finds field col, counted from 1, as the range [b, e) of s. In "a\t\tc" field 2 gives b = e =
    // 2, found but empty, while field 4 gives false. An empty s has no fields, so even field 1 is
    // not found. b and e are written only on success.
    if (s.empty() || col < 1)
        return false;
    size_t pos = 0;
    for (int c = 1; c < col; ++c) {
        size_t t = s.find('\t', pos);
        if (t == std::string::npos)
            return false;
        pos = t + 1;
    }
    size_t t = s.find('\t', pos);
    b = pos;
    e = t == std::string::npos ? s.size() : t;
    return true;
}

// Tabs in s, eight bytes at a time: a row is read whenever one of its cells
// is set, so this is on the path of every cell of a long fill.
int CountTabs(std::string_view s)
{
    constexpr uint64_t kTabs = 0x0909090909090909ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const char* p = s.data();
    size_t n = s.size();
    int count = 0;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        // memcpy reads the eight bytes wherever p points; a cast to uint64_t* would need an
        // aligned address.
        std::memcpy(&w, p, 8);
        // Adding 0x7F to the low seven bits of a byte sets its top bit unless those bits are all
        // zero, and or-ing w in covers a byte whose top bit was set already. After the complement
        // only the bytes that were tabs have their top bit set.
        w ^= kTabs; // a tab byte becomes zero
        // The high bit of each zero byte, exactly (no borrow between bytes).
        const uint64_t zero = ~(((w & kLow7) + kLow7) | w | kLow7);
        // Shifted down by 7, each tab is a 1 in its own byte, and the multiplication adds all
        // eight bytes into the topmost one. The sum is at most 8, so it cannot overflow that byte.
        count += int(((zero >> 7) * 0x0101010101010101ull) >> 56);
    }
    for (; n > 0; ++p, --n)
        count += *p == '\t';
    return count;
}

// One more than the number of tabs: "a\t\tc" gives 3. Empty fields at the end would count as well,
// but row texts are stored without trailing tabs, so for them this is the number of the last
// filled column.
int FieldCount(std::string_view s)
{
    return s.empty() ? 0 : CountTabs(s) + 1;
}

// Brings a row text into its one stored form: "a\t\t" becomes "a", and "\t\t" becomes empty, so
// that a row holding nothing but empty cells tests as empty.
void TrimTrailingTabs(std::string& s)
{
    size_t n = s.size();
    while (n > 0 && s[n - 1] == '\t')
        --n;
    s.resize(n);
}

// The tab-separated fields of s as views into it (one empty field for an
// empty s), reusing `out`.
void TabFields(std::string_view s, std::vector<std::string_view>& out)
{
    // A tab at the end opens one more field: "a\t" gives "a" and an empty one. In a paste that
    // empty field counts as a cell and clears the one it lands on, if that can be edited.
    out.clear();
    for (size_t pos = 0;;) {
        const size_t t = s.find('\t', pos);
        out.push_back(s.substr(pos, t == std::string_view::npos ? std::string_view::npos : t - pos));
        if (t == std::string_view::npos)
            break;
        pos = t + 1;
    }
}

// Differs from TabFields for an empty text, which gives no fields at all here, so that callers can
// recognise an empty line or row by an empty result.
std::vector<std::string> SplitTabs(std::string_view s)
{
    if (s.empty())
        return {};
    std::vector<std::string_view> fields;
    TabFields(s, fields);
    return std::vector<std::string>(fields.begin(), fields.end());
}

// Undoes SplitTabs except that empty fields at the end are lost: {"a", "", ""} gives "a". The
// fields themselves must hold no tab, or the cells after it would shift by one column.
std::string JoinTabs(const std::vector<std::string>& v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i)
            s += '\t';
        s += v[i];
    }
    TrimTrailingTabs(s);
    return s;
}

// ---- numbers --------------------------------------------------------------

using nivor::TrimView;

// The whole trimmed text has to be a finite number: "12x" fails, and so does "inf", which
// from_chars itself would read. The plus sign is removed by hand because from_chars does not take
// one. On false d may have changed all the same ("12x" leaves 12 in it), so it is to be used only
// after true. An exponent such as "1e5" is accepted.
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
    // The largest double has 309 digits before the point, so the buffer leaves room for some 200
    // places; a text that does not fit comes back empty. With two places -0.001 is first written
    // "-0.00", holds no digit from 1 to 9 and so loses its sign.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, std::max(0, decimals));
    if (r.ec != std::errc())
        return {};
    std::string s(buf, r.ptr);
    if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos)
        s.erase(0, 1); // no "-0.00"
    return s;
}

// Gives the shortest text that reads back as the very same double, so limits, column widths and
// formula results pass through text without loss. It may use an exponent, which ParseNumber reads.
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
    // With two decimals "3.50" passes, while "3.5", "03.50" and "+3.50" do not, and "-0.00" is
    // turned away by the last test. With no decimals nothing may follow the digits. A false here
    // does not mean that the text is no number, only that it has to take the longer way.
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
    // A lone "-" or "." has no digit and fails. kept() relies on true meaning that ParseNumber
    // would accept the text as well.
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
    // Worked through with two decimals: "+007.5" loses its sign and two zeros, which leaves whole
    // "7" and frac "5" and writes "7.50". Then digits runs 7, 75, 750 and scale reaches 100, so
    // value is 7.5. "-.25" has no whole part, gets a "0" and becomes "-0.25".
    size_t i = 0;
    const size_t n = t.size();
    bool negative = false;
    if (i < n && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    // A zero is skipped only when another digit follows, so "000" keeps one zero and "0.5" keeps
    // the one before its point.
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
    // More than 8 whole digits are left to checkTyped, which refuses them with a reason. Whole
    // digits and decimals together stay within 15, so the padded integer, below 10^15, is held
    // exactly by a double.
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
    // A point and seven digits already take eight characters, so a shorter text cannot have more
    // than six significant digits.
    if (v.size() < 8 || v.find('.') == std::string::npos || !PlainDecimal(v))
        return v;
    // Significant digits up to the last non-zero one: a text written with
    // fixed places ("366.0000") is no noise and shows as written.
    int significant = 0, upToLastNonZero = 0;
    // Zeros before the first other digit do not count, on either side of the point. "0.00123400"
    // counts 1, 2, 3 and 4; its last two zeros raise significant to 6 but leave upToLastNonZero at
    // 4, so the text is shown as it is.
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
    // "1234567.5" has eight significant digits, but six would give "1.23457e+06", so the text
    // stays.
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

// ---- dates ----------------------------------------------------------------

int DaysInMonth(int m, int y)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

bool ValidDate(int d, int m, int y)
{
    // The month is tested before DaysInMonth is called, which uses it as a table index without a
    // check of its own. 29 February passes in 2000, which divides by 400, and fails in 1900.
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

bool ParseDate(const std::string& text, DateForm form, int& d, int& m, int& y)
{
    // Eight digits are month, day and year whatever `form` says, because this is the form in which
    // dates are stored: "01051990" is 5 January 1990. DateKey and DateDisplay pass a fixed form
    // and depend on this.
    if (text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        m = (text[0] - '0') * 10 + (text[1] - '0');
        d = (text[2] - '0') * 10 + (text[3] - '0');
        y = (text[4] - '0') * 1000 + (text[5] - '0') * 100 + (text[6] - '0') * 10 + (text[7] - '0');
        return ValidDate(d, m, y);
    }
    // The same positions with blanks as padding: " 1 51990" is 5 January 1990 too. A text with a
    // slash goes on to the split below.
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
        // "05/01/1990" gives a = 5 and b = 1: 5 January where the day comes first, 1 May with
        // MonthDayYear.
        d = form == DateForm::MonthDayYear ? b : a;
        m = form == DateForm::MonthDayYear ? a : b;
        return ValidDate(d, m, y);
    }
    std::string t = nivor::Trim(text);
    std::vector<std::string> parts;
    size_t pos = 0;
    for (;;) {
        size_t s = t.find_first_of("/-", pos);
        parts.push_back(nivor::Trim(t.substr(pos, s == std::string::npos ? std::string::npos : s - pos)));
        if (s == std::string::npos)
            break;
        pos = s + 1;
    }
    if (parts.size() != 3 || parts[2].size() != 4 || !AllDigits(parts[2]) || !AllDigits(parts[0]))
        return false;
    if (ParseInt(parts[2], y) != NumberStatus::Ok)
        return false;
    // With a month in letters the first part is the day in every form, so `form` is not asked:
    // "5/jan/1990" is 5 January. Only the three-letter names in kMonths match; for another word m
    // stays 0 and the date is refused.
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

// Turns a stored date into a number that orders by year, month and day: "01051990" gives 19900105.
// Anything that is no date, an empty text included, gives -1 and so lies below every real date.
long DateKey(const std::string& value)
{
    int d, m, y;
    if (!ParseDate(value, DateForm::DayMonthYear, d, m, y))
        return -1;
    return long(y) * 10000 + m * 100 + d;
}

// ---- escaping for grid files ------------------------------------------------

std::string Escape(const std::string& s)
{
    // No raw tab or line end is left in the result, which lets a grid file be cut into lines and
    // fields before anything is unescaped. The backslash is doubled so that a value holding a
    // backslash and an "n" does not read back as a line feed.
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Takes just the four escapes that Escape writes. An unknown one, or a backslash at the very end,
// gives false, and out then holds what was read up to there.
bool Unescape(const std::string& s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

// ---- formulas -------------------------------------------------------------

struct Token {
    char op = 0;        // + - * / ( )  or 0 for an operand
    // Has a meaning only while op and refCol are both 0; factor() tests them in that order.
    double num = 0;
    int refCol = 0;     // > 0: cell reference
    int refRow = 0;     // 0 = the row being computed
};

// The evaluator recurses once per parenthesis and unary minus; a formula
// longer than this is no formula of ours, and would only risk the stack.
constexpr size_t kMaxFormulaLength = 1000;

// Cuts a formula into operators, numbers and cell references without judging its grammar: "1 +"
// passes here and fails later in Evaluator::run(). "B#*2" becomes a reference to column 2, a "*"
// and the number 2. On false, out can hold the tokens read so far, so the caller has to drop them,
// as setFormula does.
bool Tokenise(const std::string& f, std::vector<Token>& out)
{
    out.clear();
    if (f.size() > kMaxFormulaLength)
        return false;
    size_t i = 0;
    while (i < f.size()) {
        unsigned char c = f[i];
        if (std::isspace(c)) {
            ++i;
        } else if (std::strchr("+-*/()", c)) {
            Token t;
            t.op = char(c);
            out.push_back(t);
            ++i;
        } else if (std::isdigit(c) || c == '.') {
            // Digits and points are collected first and then judged as one, so "1.2.3" is refused
            // and not taken for two numbers. A minus is a token of its own, applied in factor().
            size_t j = i;
            while (j < f.size() && (std::isdigit(static_cast<unsigned char>(f[j])) || f[j] == '.'))
                ++j;
            Token t;
            if (!ParseNumber(f.substr(i, j - i), t.num))
                return false;
            out.push_back(t);
            i = j;
        } else if (std::isalpha(c)) {
            size_t j = i;
            while (j < f.size() && std::isalpha(static_cast<unsigned char>(f[j])))
                ++j;
            Token t;
            t.refCol = ColumnFromLetters(f.substr(i, j - i));
            if (t.refCol < 1)
                return false;
            // "#" leaves refRow at 0, the row being computed, so "B#" reads column 2 of each row
            // in turn, whereas "B3" reads row 3 for all of them. Letters with neither "#" nor
            // digits behind them are refused.
            if (j < f.size() && f[j] == '#') {
                ++j;
            } else {
                size_t k = j;
                while (k < f.size() && std::isdigit(static_cast<unsigned char>(f[k])))
                    ++k;
                if (k == j || ParseIntInRange(f.substr(j, k - j), t.refRow, 0, kMaxGridRows) != NumberStatus::Ok)
                    return false;
                j = k;
            }
            out.push_back(t);
            i = j;
        } else {
            return false;
        }
    }
    return !out.empty();
}

// Computes a formula by recursive descent: expr() joins terms by + and -, term() joins factors by
// * and /, factor() reads operands, brackets and a leading minus. The loops group from the left,
// so 8-3-2 is 3. A grammar error, a division by zero or a cell without a number gives nullopt,
// which every level passes up, so the formula as a whole has no result. The tokens are held by
// reference and must outlive the evaluator.
template <class Lookup>
class Evaluator {
public:
    Evaluator(const std::vector<Token>& t, Lookup look) : m_t(t), m_look(look) {}
    std::optional<double> run()
    {
        auto v = expr();
        // Tokens left over, as in "2 3" or "1)", make the formula invalid even though its
        // beginning had a value.
        if (!v || m_i != m_t.size())
            return std::nullopt;
        return v;
    }

private:
    std::optional<double> expr()
    {
        auto v = term();
        while (v && m_i < m_t.size() && (m_t[m_i].op == '+' || m_t[m_i].op == '-')) {
            char op = m_t[m_i++].op;
            auto r = term();
            if (!r)
                return std::nullopt;
            v = op == '+' ? *v + *r : *v - *r;
        }
        return v;
    }
    std::optional<double> term()
    {
        auto v = factor();
        while (v && m_i < m_t.size() && (m_t[m_i].op == '*' || m_t[m_i].op == '/')) {
            char op = m_t[m_i++].op;
            auto r = factor();
            if (!r || (op == '/' && *r == 0))
                return std::nullopt;
            v = op == '*' ? *v * *r : *v / *r;
        }
        return v;
    }
    std::optional<double> factor()
    {
        if (m_i >= m_t.size())
            return std::nullopt;
        const Token& t = m_t[m_i++];
        // The minus binds tighter than * and /, and it may repeat: "--2" is 2.
        if (t.op == '-') {
            auto v = factor();
            return v ? std::optional<double>(-*v) : std::nullopt;
        }
        if (t.op == '(') {
            auto v = expr();
            if (!v || m_i >= m_t.size() || m_t[m_i].op != ')')
                return std::nullopt;
            ++m_i;
            return v;
        }
        // An operator that gets here stands where an operand is due: a closing bracket, or a +, *
        // or / with nothing before it.
        if (t.op)
            return std::nullopt;
        if (t.refCol > 0)
            return m_look(t.refCol, t.refRow);
        return t.num;
    }

    const std::vector<Token>& m_t;
    Lookup m_look;
    size_t m_i = 0;
};

// Finds a combo entry by its number, counted from 0, or by its text, trying the other way when the
// first fails; -1 when neither fits. The order matters where entries are numbers themselves: with
// the list 10, 2, 5 the text "2" means index 2 when preferIndex is set and index 1, the entry "2",
// when it is not. kept() prefers the index, which is what gets stored; checkTyped prefers the
// text, which is what the user sees.
int ComboIndex(const CellFormat& f, const std::string& text, bool preferIndex)
{
    std::string t = nivor::Trim(text);
    auto byIndex = [&]() -> int {
        int i = -1;
        if (!AllDigits(t) || t.size() > 6 || ParseInt(t, i) != NumberStatus::Ok)
            return -1;
        // With an empty list there is nothing to compare with, so every number of up to six digits
        // is taken.
        return (f.items.empty() || i < int(f.items.size())) ? i : -1;
    };
    auto byText = [&]() -> int {
        std::string lt = Lower(t);
        for (size_t i = 0; i < f.items.size(); ++i)
            if (Lower(nivor::Trim(f.items[i])) == lt)
                return int(i);
        return -1;
    };
    int i = preferIndex ? byIndex() : byText();
    if (i < 0)
        i = preferIndex ? byText() : byIndex();
    return i;
}

// Replaces tabs by blanks; a tab inside a value would cut it into two cells once it is part of a
// row text.
std::string Sanitise(const std::string& s)
{
    std::string t = s;
    std::replace(t.begin(), t.end(), '\t', ' ');
    return t;
}

// Writes the eleven fields that FieldsToFormat reads back by position; a change in their number or
// order touches both functions and kFormatFields. An absent limit is written as an empty field,
// which keeps it apart from a limit of 0.
std::string FormatToFields(const CellFormat& f)
{
    std::string items;
    for (size_t i = 0; i < f.items.size(); ++i)
        items += (i ? "\t" : "") + f.items[i];
    return std::string(kKindNames[int(f.kind)]) + '\t' + std::to_string(f.maxLength) + '\t' +
           std::to_string(f.decimals) + '\t' + (f.hasMin ? FormatShortest(f.min) : "") + '\t' +
           (f.hasMax ? FormatShortest(f.max) : "") + '\t' + (f.spin ? "1" : "0") + '\t' +
           std::to_string(int(f.dateForm)) + '\t' + f.dateMin + '\t' + f.dateMax + '\t' +
           Escape(f.buttonText) + '\t' + Escape(items);
}

constexpr size_t kFormatFields = 11;

// `at` is the index of the kind field: 8 in a "col" line, 4 in a "formatrun" line. The first test
// makes sure that all eleven fields exist, so the reads up to at + 10 need no further check. On
// false `why` holds the reason and f may be half filled, so it must not be used.
bool FieldsToFormat(const std::vector<std::string>& v, size_t at, CellFormat& f, std::string& why)
{
    if (v.size() < at + kFormatFields) {
        why = "missing format fields";
        return false;
    }
    f = CellFormat();
    int kind = -1;
    for (int k = 0; k < 8; ++k)
        if (v[at] == kKindNames[k])
            kind = k;
    if (kind < 0) {
        why = "unknown cell type \"" + v[at] + "\"";
        return false;
    }
    f.kind = CellKind(kind);
    int form = 0;
    if (ParseIntInRange(v[at + 1], f.maxLength, 0, kMaxGridTextLength) != NumberStatus::Ok ||
        ParseIntInRange(v[at + 2], f.decimals, 0, kMaxGridDecimals) != NumberStatus::Ok ||
        ParseInt(v[at + 6], form) != NumberStatus::Ok) {
        why = "bad number in format";
        return false;
    }
    f.hasMin = !v[at + 3].empty();
    f.hasMax = !v[at + 4].empty();
    if ((f.hasMin && !ParseNumber(v[at + 3], f.min)) || (f.hasMax && !ParseNumber(v[at + 4], f.max))) {
        why = "bad limit in format";
        return false;
    }
    f.spin = v[at + 5] == "1";
    if (form < 0 || form > 2) {
        why = "bad date form";
        return false;
    }
    f.dateForm = DateForm(form);
    f.dateMin = v[at + 7];
    f.dateMax = v[at + 8];
    std::string items;
    if (!Unescape(v[at + 9], f.buttonText) || !Unescape(v[at + 10], items)) {
        why = "bad escape in format";
        return false;
    }
    if (!items.empty() || f.kind == CellKind::Combo)
        f.items = SplitTabs(items);
    return true;
}

} // namespace

// Reads letters as a number in base 26 whose digits run from 1 to 26: "A" is 1, "Z" is 26, and
// "AB" works out as 1 * 26 + 2 = 28. The result 0 means no column: no letters, another character,
// or more than kMaxGridCols. Leaving the loop as soon as that limit is passed also keeps col from
// overflowing on a long word.
int ColumnFromLetters(const std::string& letters)
{
    int col = 0;
    for (char c : letters) {
        const int u = std::toupper(static_cast<unsigned char>(c));
        if (u < 'A' || u > 'Z')
            return 0;
        col = col * 26 + (u - 'A' + 1);
        if (col > kMaxGridCols)
            return 0;
    }
    return col;
}

// ---- CellFormat ----------------------------------------------------------------

CellFormat CellFormat::Text(int maxLength)
{
    // A maxLength of 0 sets no limit, since checkTyped compares only when it is above 0. The limit
    // concerns typed and pasted text; kept() leaves a text set from code at its full length.
    CellFormat f;
    f.maxLength = maxLength;
    return f;
}

CellFormat CellFormat::Integer(double min, double max, bool spin)
{
    // min and max are tested by checkTyped alone, so a value set from code or computed by a
    // formula may lie outside them.
    CellFormat f;
    f.kind = CellKind::Integer;
    f.hasMin = f.hasMax = true;
    f.min = min;
    f.max = max;
    f.spin = spin;
    return f;
}

CellFormat CellFormat::IntegerNoLimits()
{
    CellFormat f;
    f.kind = CellKind::Integer;
    return f;
}

CellFormat CellFormat::Float(int decimals, double min, double max)
{
    CellFormat f;
    f.kind = CellKind::Float;
    f.decimals = decimals;
    f.hasMin = f.hasMax = true;
    f.min = min;
    f.max = max;
    return f;
}

CellFormat CellFormat::FloatNoLimits(int decimals)
{
    CellFormat f;
    f.kind = CellKind::Float;
    f.decimals = decimals;
    return f;
}

CellFormat CellFormat::Combo(const std::string& list)
{
    CellFormat f;
    f.kind = CellKind::Combo;
    // "a\tb\t" splits into "a", "b" and an empty field, and that last one is dropped below. The
    // entry's position in this list is what a cell stores, so reordering the list changes what
    // stored cells show.
    f.items = SplitTabs(list);
    if (!list.empty() && list.back() == '\t')
        f.items.pop_back(); // a trailing tab ends the list
    return f;
}

CellFormat CellFormat::Date(const std::string& minV, const std::string& maxV, DateForm form)
{
    CellFormat f;
    f.kind = CellKind::Date;
    // The limits are written in the given form and kept as stored dates: "05/01/1990" with
    // DayMonthYear becomes "01051990". A text that is no date, an empty one included, becomes an
    // empty limit, which checkTyped takes as none.
    f.dateMin = GridCore::DateValue(minV, form);
    f.dateMax = GridCore::DateValue(maxV, form);
    f.dateForm = form;
    return f;
}

CellFormat CellFormat::Check()
{
    CellFormat f;
    f.kind = CellKind::Check;
    return f;
}

CellFormat CellFormat::Button(const std::string& caption)
{
    CellFormat f;
    f.kind = CellKind::Button;
    f.buttonText = caption;
    return f;
}

CellFormat CellFormat::Static()
{
    CellFormat f;
    f.kind = CellKind::Static;
    return f;
}

// Every member takes part. One added to CellFormat belongs here too, or setFormat would take two
// different formats for equal and let new cells join the run above them.
bool CellFormat::operator==(const CellFormat& o) const
{
    return kind == o.kind && maxLength == o.maxLength && decimals == o.decimals && hasMin == o.hasMin &&
           hasMax == o.hasMax && min == o.min && max == o.max && spin == o.spin && items == o.items &&
           dateMin == o.dateMin && dateMax == o.dateMax && dateForm == o.dateForm &&
           buttonText == o.buttonText;
}

// ---- storage ---------------------------------------------------------------------

namespace {

// Per-cell settings of one column as runs of rows: a key is the first row
// of a run, whose value holds up to the next key. Setting a whole range,
// or every row one by one to the same value, keeps one run, so marking
// all 2,000,000 rows of a column costs one entry. `none` = no per-cell
// setting (the column's own applies).
template <class T>
class RunMap {
public:
    bool empty() const { return m_runs.empty(); }
    const std::map<int, T>& runs() const { return m_runs; }

    // The run that holds a row starts at the last key not above it, one step before upper_bound.
    // With the keys 5 = x and 9 = none, rows 5 to 8 give x and all others none.
    T get(int row, const T& none) const
    {
        auto it = m_runs.upper_bound(row);
        if (it == m_runs.begin())
            return none;
        return std::prev(it)->second;
    }

    // Rows r1..r2 (r2 below INT_MAX) take v.
    void set(int r1, int r2, const T& v, const T& none)
    {
        if (r1 > r2 || (m_runs.empty() && v == none))
            return;
        // The value behind the range must be read before the keys are erased, because its run may
        // have begun inside the range or above it. Setting rows 3 to 4 to y in {1 = x, 10 = none}
        // reads x for row 5 and leaves {1 = x, 3 = y, 5 = x, 10 = none}.
        const T after = get(r2 + 1, none);
        m_runs.erase(m_runs.lower_bound(r1), m_runs.upper_bound(r2 + 1));
        m_runs[r1] = v;
        m_runs[r2 + 1] = after;
        fix(r2 + 1, none);
        fix(r1, none);
    }

    // Empty rows inserted before `row`; runs pushed past maxRows end there.
    void insertRows(int row, int n, int maxRows, const T& none)
    {
        if (m_runs.empty())
            return;
        // The setting of the first row to be moved is needed when its run began further up, since
        // then no key moves along with it. Two rows inserted before row 5 in {1 = x, 10 = none}
        // give {1 = x, 5 = none, 7 = x, 12 = none}: the run is parted and the new rows have no
        // setting of their own.
        const T at = get(row, none);
        std::map<int, T> out;
        for (auto& [k, v] : m_runs) {
            if (k < row)
                out.emplace(k, v);
            else if (k + n <= maxRows)
                out.emplace(k + n, v);
        }
        m_runs.swap(out);
        if (row + n <= maxRows && !m_runs.count(row + n))
            m_runs[row + n] = at;
        m_runs[row] = none;
        fix(row, none);
        fix(row + n, none);
    }

    // Rows r1..r2 removed; the rows below move up.
    void deleteRows(int r1, int r2, const T& none)
    {
        if (m_runs.empty())
            return;
        const int n = r2 - r1 + 1;
        // When the run of the first row below the gap began inside the deleted rows, its key goes
        // with them and is written again at r1. Deleting rows 4 to 6 from {1 = x, 5 = y, 10 =
        // none} leaves {1 = x, 4 = y, 7 = none}.
        const T after = get(r2 + 1, none);
        std::map<int, T> out;
        for (auto& [k, v] : m_runs) {
            if (k < r1)
                out.emplace(k, v);
            else if (k > r2)
                out[k - n] = v;
        }
        m_runs.swap(out);
        if (!m_runs.count(r1))
            m_runs[r1] = after;
        auto next = m_runs.upper_bound(r1);
        const int nextKey = next == m_runs.end() ? -1 : next->first;
        fix(r1, none);
        if (nextKey > 0)
            fix(nextKey, none);
    }

    void truncate(int maxRows, const T& none)
    {
        m_runs.erase(m_runs.upper_bound(maxRows), m_runs.end());
        (void)none;
    }

private:
    // Drops the key when it repeats the value before it.
    void fix(int key, const T& none)
    {
        auto it = m_runs.find(key);
        if (it == m_runs.end())
            return;
        // Before the first key counts as none, so a first run of none is dropped as well, and a
        // column whose cells have all lost their settings ends with an empty map. For formats this
        // compares pointers and not what they point to.
        const T& before = it == m_runs.begin() ? none : std::prev(it)->second;
        if (it->second == before)
            m_runs.erase(it);
    }

    std::map<int, T> m_runs;
};

using FormatPtr = std::shared_ptr<const CellFormat>;
// Lock runs hold 0, 1 or this; colours hold 0 to 0xFFFFFF or -1. The value for no setting must lie
// outside the real ones, which is why both types are signed.
constexpr int8_t kNoLock = -1;
constexpr int64_t kNoColor = -1;

// A row's values joined by tabs, in one heap block of exactly their size
// (a 4-byte length, then the characters): a row record stays 16 bytes, so
// 2,000,000 filled rows cost little beyond their text.
class RowText {
public:
    RowText() = default;
    RowText(RowText&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    RowText& operator=(RowText&& o) noexcept
    {
        if (this != &o) {
            std::free(m_p);
            m_p = o.m_p;
            o.m_p = nullptr;
        }
        return *this;
    }
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;
    ~RowText() { std::free(m_p); }

    // A null block is the one form of an empty text: assign() and resize() keep no block for zero
    // characters.
    bool empty() const { return m_p == nullptr; }
    std::string_view view() const
    {
        if (!m_p)
            return {};
        uint32_t n;
        std::memcpy(&n, m_p, 4);
        return {m_p + 4, n};
    }
    void assign(std::string_view s)
    {
        // The new block is complete before the old one is freed, so s may be a view into this very
        // text, and a failed allocation leaves the row as it was.
        char* p = nullptr;
        if (!s.empty()) {
            p = static_cast<char*>(std::malloc(s.size() + 4));
            if (!p)
                throw std::bad_alloc();
            const uint32_t n = uint32_t(s.size());
            std::memcpy(p, &n, 4);
            std::memcpy(p + 4, s.data(), s.size());
        }
        std::free(m_p);
        m_p = p;
    }
    void clear() { assign({}); }

    // Sets field `col` (1-based) to v in place, with one reallocation of the
    // block: a cell set from code costs what its own bytes cost, not a copy
    // of the row. Emptying the last field drops the empty fields before it,
    // so the text never ends in a tab. Gives the field counts before and after.
    void setField(int col, std::string_view v, int& fieldsBefore, int& fieldsAfter)
    {
        const std::string_view s = view();
        const size_t len = s.size();
        const int fields = FieldCount(s);
        // Where field col lies, when the row has it (a fill appends instead).
        size_t b = 0, e = 0;
        const bool found = col >= 1 && col <= fields;
        if (found) {
            for (int f = 1;; ++f) {
                // b moves from field to field behind each tab; the last field has no tab after it
                // and ends at len. After the loop [b, e) is field col, which may be empty.
                const void* tab = std::memchr(s.data() + b, '\t', len - b);
                e = tab ? size_t(static_cast<const char*>(tab) - s.data()) : len;
                if (f == col)
                    break;
                b = e + 1;
            }
        }
        fieldsBefore = fieldsAfter = fields;
        if (!found) {
            if (v.empty() || col < 1)
                return;
            // The row ends before column col, so tabs fill the gap: "a" with col 4 has one field
            // and needs three tabs. An empty row counts as one field here, so col 3 needs two. v
            // must not be a view into this row, because resize() can free the block before v is
            // copied.
            const size_t tabs = size_t(col - std::max(fields, 1));
            char* p = resize(len + tabs + v.size());
            std::memset(p + len, '\t', tabs);
            std::memcpy(p + len + tabs, v.data(), v.size());
            fieldsAfter = col;
            return;
        }
        if (v.empty() && e == len) {
            // Emptying the last field takes the empty ones before it along. For "a\t\tc" and col
            // 3, b is 3; the loop steps back over both tabs to n = 1, which leaves "a" with one
            // field.
            size_t n = b;
            while (n > 0 && s[n - 1] == '\t')
                --n;
            fieldsAfter = n == 0 ? 0 : int(std::count(s.begin(), s.begin() + long(n), '\t')) + 1;
            resize(n);
            return;
        }
        // Replaces a field that has others behind it, or the last one by a text that is not empty.
        // The tabs on both sides stay, so an empty v leaves an empty cell and the later cells keep
        // their columns.
        const size_t newLen = len - (e - b) + v.size();
        char* p = m_p + 4;
        if (newLen > len)
            p = resize(newLen); // grow first, then move the tail right
        std::memmove(p + b + v.size(), p + e, len - e);
        std::memcpy(p + b, v.data(), v.size());
        if (newLen < len)
            resize(newLen); // moved left first, then shrink
    }

private:
    // Sets the text's length to n (0 frees the block), keeping the first
    // min(n, old length) characters; returns the characters.
    char* resize(size_t n)
    {
        // Freeing the block instead of keeping a zero length is what lets empty() test the pointer
        // alone.
        if (n == 0) {
            std::free(m_p);
            m_p = nullptr;
            return nullptr;
        }
        // The block's chunk often has room already (the allocator rounds
        // sizes up): then only the length changes, and a cell appended to
        // a row being filled costs no allocation. A block left much larger
        // than its text is given back.
        const size_t usable = m_p ? malloc_usable_size(m_p) : 0;
        char* p = m_p;
        if (n + 4 > usable) {
            // A fresh block and a copy: cheaper than realloc for a row's few bytes.
            p = static_cast<char*>(std::malloc(n + 4));
            if (!p)
                throw std::bad_alloc();
            if (m_p) {
                uint32_t old;
                std::memcpy(&old, m_p, 4);
                std::memcpy(p + 4, m_p + 4, std::min<size_t>(old, n));
                std::free(m_p);
            }
        } else if (usable - (n + 4) >= 32) {
            p = static_cast<char*>(std::realloc(m_p, n + 4));
            if (!p)
                throw std::bad_alloc();
        }
        m_p = p;
        const uint32_t len = uint32_t(n);
        std::memcpy(p, &len, 4);
        return p + 4;
    }

    char* m_p = nullptr;
};

} // namespace

struct GridCore::Row {
    RowText text; // values joined by tabs, no trailing empty cells
    bool empty() const { return text.empty(); }
};

struct GridCore::Column {
    // Several columns and runs can share one format object, so a format is replaced by a new
    // pointer and not edited in place.
    FormatPtr format = std::make_shared<CellFormat>();
    bool lock = false;
    WinColor color = kWhite;
    std::string header;
    CellAlign align = CellAlign::Default;
    double width = 0;
    std::string formula;
    // Empty when there is no formula or its text could not be read. These tokens, not the text in
    // `formula`, decide whether the column is computed and counts as locked.
    std::vector<Token> tokens;
    // Per-cell settings that differ from the column's.
    RunMap<FormatPtr> formats;
    RunMap<int8_t> locks;
    RunMap<int64_t> colors;
};

// One Column more than maxCols, because cells count from 1; index 0 has settings such as a header
// and a width but holds no values. No rows are made yet: a row exists in m_rows only once it, or
// one below it, got a value.
GridCore::GridCore(int maxCols, int maxRows)
    : m_maxCols(std::max(0, maxCols)), m_maxRows(std::max(0, maxRows)), m_cols(size_t(m_maxCols) + 1)
{
}

GridCore::~GridCore() = default;

void GridCore::setMaxCols(int n)
{
    m_dataCols = -1;
    n = std::max(0, n);
    if (n == m_maxCols)
        return;
    if (n < m_maxCols) {
        // Cuts every row in front of the first column that goes. For "a\tb\tc" and two columns
        // left, field 3 starts at 4, so the first three characters, "a\tb", stay without the tab
        // that followed them.
        for (auto& r : m_rows) {
            size_t b, e;
            if (FindField(r.text.view(), n + 1, b, e)) {
                std::string t(r.text.view().substr(0, b > 0 ? b - 1 : 0));
                TrimTrailingTabs(t);
                r.text.assign(t);
            }
        }
        trimRows();
    }
    m_cols.resize(size_t(n) + 1);
    m_maxCols = n;
    // The only formula may have been in a column that is now gone.
    m_hasFormula = std::any_of(m_cols.begin(), m_cols.end(), [](const Column& c) { return !c.tokens.empty(); });
    ++m_generation;
    if (m_observer)
        m_observer->gridReset();
}

void GridCore::setMaxRows(int n)
{
    m_dataCols = -1;
    n = std::max(0, n);
    if (n == m_maxRows)
        return;
    int old = m_maxRows;
    m_maxRows = n;
    if (int(m_rows.size()) > n) {
        m_rows.resize(size_t(n));
        trimRows();
    }
    for (Column& c : m_cols) {
        c.formats.truncate(n, nullptr);
        c.locks.truncate(n, kNoLock);
        c.colors.truncate(n, kNoColor);
    }
    ++m_generation;
    // The observer is called after rows and runs fit the new size, so it sees the grid as it now
    // is. Growing from 10 to 15 rows reports five rows inserted at row 11; shrinking back reports
    // five removed from there.
    if (m_observer) {
        if (n < old)
            m_observer->gridRowsRemoved(n + 1, old - n);
        else
            m_observer->gridRowsInserted(old + 1, n - old);
    }
}

// Null for a row past the stored ones, which the callers treat as a row of empty cells. The
// pointer holds only until m_rows grows or shrinks.
GridCore::Row* GridCore::rowAt(int row)
{
    return row >= 1 && row <= int(m_rows.size()) ? &m_rows[size_t(row - 1)] : nullptr;
}

const GridCore::Row* GridCore::rowAt(int row) const
{
    return row >= 1 && row <= int(m_rows.size()) ? &m_rows[size_t(row - 1)] : nullptr;
}

// Makes every row up to this one exist. The row must be at least 1 and is not compared with
// m_maxRows here. Growing can move all rows, so pointers from an earlier rowAt() are no longer
// valid.
GridCore::Row& GridCore::ensureRow(int row)
{
    if (row > int(m_rows.size()))
        m_rows.resize(size_t(row));
    return m_rows[size_t(row - 1)];
}



// Drops empty rows at the end only. Empty rows in between have to stay, since a row's number is
// its position in m_rows.
void GridCore::trimRows()
{
    while (!m_rows.empty() && m_rows.back().empty())
        m_rows.pop_back();
}

void GridCore::changed(int c1, int r1, int c2, int r2)
{
    ++m_generation;
    if (m_observer)
        m_observer->gridCellsChanged(c1, r1, c2, r2);
}

// Turns a block into inclusive ranges from 1 that lie within the grid. A first row or column below
// 1 means all of them, so {3, -1, 3, -1} is the whole of column 3; a second one below 1 means up
// to the last. Swapped corners are put in order and the far ends cut at the grid's size. False
// means that nothing is left, as for columns 12 to 15 of a grid with ten.
bool GridCore::resolve(const GridBlock& b, int& c1, int& r1, int& c2, int& r2) const
{
    c1 = b.col1 < 1 ? 1 : b.col1;
    c2 = b.col1 < 1 || b.col2 < 1 ? m_maxCols : b.col2;
    r1 = b.row1 < 1 ? 1 : b.row1;
    r2 = b.row1 < 1 || b.row2 < 1 ? m_maxRows : b.row2;
    if (c1 > c2)
        std::swap(c1, c2);
    if (r1 > r2)
        std::swap(r1, r2);
    c2 = std::min(c2, m_maxCols);
    r2 = std::min(r2, m_maxRows);
    return c1 <= c2 && r1 <= r2;
}

// ---- values ----------------------------------------------------------------------

std::string GridCore::value(int col, int row) const
{
    // An empty result stands alike for an empty cell, a row not stored and a place outside the
    // grid.
    const Row* r = rowAt(row);
    size_t b, e;
    if (!r || col < 1 || col > m_maxCols || !FindField(r->text.view(), col, b, e))
        return {};
    return std::string(r->text.view().substr(b, e - b));
}

void GridCore::rowValues(int row, std::vector<std::string>& out) const
{
    const Row* r = rowAt(row);
    const std::string_view text = r ? r->text.view() : std::string_view();
    out.resize(size_t(m_maxCols));
    size_t pos = 0;
    for (int c = 0; c < m_maxCols; ++c) {
        // After the last field pos is one past the end of the text, which marks the fields as used
        // up: "a" in three columns sets the first and clears the other two. The strings in out are
        // assigned in place, so a caller reading many rows reuses their memory.
        if (pos > text.size()) {
            out[size_t(c)].clear();
            continue;
        }
        size_t t = text.find('\t', pos);
        if (t == std::string_view::npos)
            t = text.size();
        out[size_t(c)].assign(text.substr(pos, t - pos));
        pos = t + 1;
    }
}

void GridCore::rowFields(int row, std::vector<std::string_view>& out) const
{
    // Gives the same fields as rowValues, but as views into the stored row: they hold only until
    // that row is changed or m_rows is resized. Columns past the row's last field get an empty
    // view.
    const Row* r = rowAt(row);
    const std::string_view text = r ? r->text.view() : std::string_view();
    out.assign(size_t(m_maxCols), std::string_view());
    // One pass over the row's few bytes, cell by cell.
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* start = p;
    size_t c = 0;
    for (; p < end && c < out.size(); ++p) {
        if (*p == '\t') {
            out[c++] = std::string_view(start, size_t(p - start));
            start = p + 1;
        }
    }
    // The last field has no tab behind it to end it in the loop, so it is set here.
    if (c < out.size() && !text.empty())
        out[c] = std::string_view(start, size_t(end - start));
}

// Turns the stored value into what the user sees. A combo stores an index and shows its entry, or
// nothing when the index is past the list; a date is written in the cell's own form. Numbers set
// from code are stored as given, so "3.14159" in a cell with two decimals shows "3.14" while
// value() still gives every digit. What cannot be read as a number is shown as it is.
std::string GridCore::displayText(int col, int row) const
{
    std::string v = value(col, row);
    const CellFormat& f = format(col, row);
    switch (f.kind) {
    case CellKind::Date:
        return DateDisplay(v, f.dateForm);
    case CellKind::Combo: {
        int i = -1;
        if (!AllDigits(v) || ParseInt(v, i) != NumberStatus::Ok)
            return {};
        return size_t(i) < f.items.size() ? f.items[size_t(i)] : std::string();
    }
    case CellKind::Button:
        return f.buttonText;
    case CellKind::Integer: {
        double d;
        // Beyond about 9.22e18 llround has no long long to return, so such a value is shown as
        // stored. Below that, halves are rounded away from zero: "2.5" shows "3".
        if (v.empty() || CanonicalNumber(v, 0) || !ParseNumber(v, d) || std::fabs(d) > 9.2e18)
            return v;
        return std::to_string(std::llround(d));
    }
    case CellKind::Float: {
        double d;
        if (v.empty() || CanonicalNumber(v, f.decimals) || !ParseNumber(v, d))
            return v;
        return FormatFixed(d, f.decimals);
    }
    case CellKind::Text:
    case CellKind::Static:
        return SixDigits(v);
    default:
        return v;
    }
}

// Gives what a cell stores for a value set from code. A number stays as written, without rounding,
// and what is no number becomes empty; a combo keeps the entry's index, a date its eight digits, a
// check box "1" for any number but 0. Locks, limits and lengths are not looked at, which is the
// difference from checkTyped().
std::string GridCore::kept(const CellFormat& f, const std::string& text) const
{
    // Texts without tabs, nearly all, are read where they are.
    if (text.find('\t') != std::string::npos)
        return kept(f, Sanitise(text));
    const std::string& t = text;
    double d;
    switch (f.kind) {
    case CellKind::Text:
    case CellKind::Static:
    case CellKind::Button:
        return t;
    case CellKind::Integer:
    case CellKind::Float:
        return PlainDecimal(t) || ParseNumber(t, d) ? t : std::string();
    case CellKind::Combo: {
        int i = ComboIndex(f, t, true);
        return i < 0 ? std::string() : std::to_string(i);
    }
    case CellKind::Date:
        return DateValue(t, f.dateForm);
    case CellKind::Check:
        if (!ParseNumber(t, d))
            return {};
        return d != 0 ? "1" : "0";
    }
    return t;
}

// Gives the stored form of a whole number typed or of a formula's result. Unlike kept() it rounds
// to the cell: "2.5" becomes "3" in an Integer cell and "1" becomes "1.00" in a Float cell with
// two decimals. The other types go through kept().
std::string GridCore::typed(const CellFormat& f, const std::string& text) const
{
    double d;
    switch (f.kind) {
    case CellKind::Integer:
        if (CanonicalNumber(text, 0))
            return text;
        if (!ParseNumber(text, d) || std::fabs(d) > 9.2e18)
            return {};
        return std::to_string(std::llround(d));
    case CellKind::Float:
        if (CanonicalNumber(text, f.decimals))
            return text;
        return ParseNumber(text, d) ? FormatFixed(d, f.decimals) : std::string();
    default:
        return kept(f, text);
    }
}

// Writes a value that is already in its stored form, without tabs. It checks nothing, computes no
// formulas and tells no observer; that is left to the callers. An empty value for a row that is
// not stored creates no row.
void GridCore::storeValue(int col, int row, const std::string& v)
{
    Row* r = rowAt(row);
    if (!r) {
        if (v.empty())
            return;
        r = &ensureRow(row);
    }
    int before = 0, after = 0;
    r->text.setField(col, v, before, after);
    noteRowWidth(before, after);
    // Only the last stored row can be dropped when it becomes empty; trimRows() then also takes
    // the empty rows in front of it.
    if (r->empty() && row == int(m_rows.size()))
        trimRows();
}

// Keeps m_dataCols right without reading all rows again. With 5 cached, a row going from 3 to 7
// fields makes it 7, and one going from 4 to 2 changes nothing. One going from 5 to 2 makes it
// unknown, because another row may or may not still have 5.
void GridCore::noteRowWidth(int before, int after)
{
    if (m_dataCols < 0)
        return;
    if (after >= m_dataCols)
        m_dataCols = after;
    else if (before >= m_dataCols)
        m_dataCols = -1; // the widest row may have shrunk: count again when asked
}

void GridCore::setValue(int col, int row, const std::string& text)
{
    if (col < 1 || col > m_maxCols || row < 1 || row > m_maxRows)
        return;
    // A lock does not stop a value set from code: checkEdit, pasteText and clear ask isLocked(),
    // this does not. A value put into a formula column is overwritten at once by the recalculation
    // below.
    storeValue(col, row, kept(format(col, row), text));
    if (m_hasFormula)
        recalcRow(row);
    changed(col, row, m_hasFormula ? m_maxCols : col, row);
}

void GridCore::setRowValues(int row, const std::vector<std::string>& values)
{
    if (row < 1 || row > m_maxRows)
        return;
    const size_t n = std::min(values.size(), size_t(m_maxCols));
    Row* r = rowAt(row);
    // One buffer for every row of a fill: a long grid is filled row by row.
    static thread_local std::string text;
    text.clear();
    if (!r || r->text.empty()) {
        keptRowText(row, values, text);
    } else {
        // Values beyond the given ones stay.
        std::vector<std::string> all = SplitTabs(r->text.view());
        if (all.size() < n)
            all.resize(n);
        // Each given value replaces its cell, an empty one too: in text columns "a\tb\tc" given
        // {"x", ""} becomes "x\t\tc". Values past the grid's last column are ignored.
        for (size_t i = 0; i < n; ++i)
            all[i] = kept(format(int(i) + 1, row), values[i]);
        text = JoinTabs(all);
    }
    if (!r && text.empty())
        return;
    if (!r)
        r = &ensureRow(row);
    // The width is noted before the text is replaced, while the old fields can still be counted.
    noteRowWidth(FieldCount(r->text.view()), FieldCount(text));
    r->text.assign(text);
    if (r->empty())
        trimRows();
    if (m_hasFormula)
        recalcRow(row);
    changed(1, row, m_maxCols, row);
}

void GridCore::keptRowText(int row, const std::vector<std::string>& values, std::string& text) const
{
    // Built at once; a plain decimal in a number cell is kept as given, as
    // kept() keeps it, without a copy of its own.
    text.clear();
    // Reads the columns' settings and writes to `text` alone, which is what lets the chunks of
    // fillRows call it side by side.
    const size_t n = std::min(values.size(), size_t(m_maxCols));
    for (size_t i = 0; i < n; ++i) {
        if (i)
            text += '\t';
        const CellFormat& f = format(int(i) + 1, row);
        const std::string& v = values[i];
        if ((f.kind == CellKind::Float || f.kind == CellKind::Integer) && PlainDecimal(v))
            text += v;
        else
            text += kept(f, v);
    }
    TrimTrailingTabs(text);
}

void GridCore::fillRows(int firstRow, int count, const RowMaker& make)
{
    // make receives the offset from firstRow and not the row number. When firstRow is -1, row 1 is
    // the first one filled and asks for offset 2, so the source stays in step with the rows.
    const int first = std::max(firstRow, 1);
    const int last = std::min(firstRow + count - 1, m_maxRows);
    if (first > last)
        return;
    std::vector<std::string> values;
    if (m_hasFormula) {
        // Formulas recalculate row by row as the rows come.
        for (int row = first; row <= last; ++row) {
            make(row - firstRow, values);
            setRowValues(row, values);
        }
        return;
    }
    // All rows are made before the chunks start; growing m_rows among them would move rows that
    // others are writing.
    if (int(m_rows.size()) < last)
        m_rows.resize(size_t(last));
    // Rows that hold values already are set one by one afterwards, since
    // the values beyond the given ones stay.
    std::mutex held;
    std::vector<int> occupied;
    int widest = 0;
    nivor::ForEachChunk(size_t(last - first + 1), 2048, [&](size_t b, size_t e) {
        std::vector<std::string> v;
        std::string text;
        std::vector<int> mine;
        int fields = 0;
        for (size_t i = b; i < e; ++i) {
            const int row = first + int(i);
            Row& r = m_rows[size_t(row - 1)];
            if (!r.text.empty()) {
                mine.push_back(row);
                continue;
            }
            // Rows are asked for chunk by chunk, and the occupied ones only afterwards, so make
            // must not count on being called in row order.
            make(row - firstRow, v);
            keptRowText(row, v, text);
            r.text.assign(text);
            fields = std::max(fields, FieldCount(text));
        }
        // Each chunk writes only rows of its own range, so the lock is needed just for the shared
        // results and is taken once per chunk.
        const std::lock_guard<std::mutex> lock(held);
        occupied.insert(occupied.end(), mine.begin(), mine.end());
        widest = std::max(widest, fields);
    });
    // The rows filled so far were empty, so they can only have widened the grid; 0 stands for
    // their old width.
    noteRowWidth(0, widest);
    trimRows();
    // Chunks add their rows in the order they finish; sorting brings the remaining calls back into
    // row order.
    std::sort(occupied.begin(), occupied.end());
    for (int row : occupied) {
        make(row - firstRow, values);
        setRowValues(row, values);
    }
    changed(1, first, m_maxCols, last);
}

// Tells whether the user may put this text into the cell, and stores nothing in the grid. `stored`
// receives the value to keep only on true, `reason` the refusal only on false; both may be null.
bool GridCore::checkEdit(int col, int row, const std::string& text, std::string* stored,
                         std::string* reason) const
{
    if (col < 1 || col > m_maxCols || row < 1 || row > m_maxRows) {
        if (reason)
            *reason = "outside the grid";
        return false;
    }
    if (isLocked(col, row)) {
        if (reason)
            *reason = "the cell is locked";
        return false;
    }
    std::string out;
    if (!checkTyped(format(col, row), text, out, reason))
        return false;
    if (stored)
        *stored = std::move(out);
    return true;
}

// Reads a typed or pasted text by the rules of the cell's type. A blank text passes for numbers,
// combos, dates and check boxes and leaves out empty, which clears the cell. On false out may
// already hold something, for instance a number that then turned out to be beyond the limits, so
// callers use it only after true.
bool GridCore::checkTyped(const CellFormat& f, std::string_view text, std::string& out, std::string* reason) const
{
    // A tab cannot be part of a value (it separates cells): typed, it is a blank.
    if (text.find('\t') != std::string_view::npos)
        return checkTyped(f, Sanitise(std::string(text)), out, reason);
    auto refuse = [&](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const std::string_view t = text;
    const std::string_view tt = TrimView(t);
    out.clear();
    double d = 0;
    switch (f.kind) {
    case CellKind::Static:
    case CellKind::Button:
        return refuse("the cell cannot be edited");
    case CellKind::Text:
        if (f.maxLength > 0 && int(t.size()) > f.maxLength)
            return refuse(nivor::StrFormat("longer than %d characters", f.maxLength));
        out.assign(t);
        break;
    case CellKind::Integer: {
        if (tt.empty())
            break;
        const std::string_view digits = (tt[0] == '-' || tt[0] == '+') ? tt.substr(1) : tt;
        long long whole = 0;
        // One sign and digits are all that is allowed, so "2.0" and "1e3" are refused here,
        // although kept() would take them from code.
        if (!AllDigits(digits) || digits.size() > 15 || ParseLong(digits, whole) != NumberStatus::Ok)
            return refuse("not a whole number");
        d = double(whole) * (tt[0] == '-' ? -1 : 1); // up to 15 digits: exact
        if ((f.hasMin && d < f.min) || (f.hasMax && d > f.max))
            return refuse("out of range");
        // Drops a plus sign and zeros in front: "+5" is stored as "5" and "007" as "7".
        out = typed(f, std::string(tt));
        break;
    }
    case CellKind::Float: {
        if (tt.empty())
            break;
        if (PaddedDecimal(tt, f.decimals, out, d)) {
            if ((f.hasMin && d < f.min) || (f.hasMax && d > f.max))
                return refuse("out of range");
            break;
        }
        // Comes here when the number has more places than the cell, has too many digits, or is no
        // number. The parts are tested as digits by hand because ParseNumber would also accept
        // "1e5".
        const std::string_view num = (tt[0] == '-' || tt[0] == '+') ? tt.substr(1) : tt;
        const size_t dot = num.find('.');
        const std::string_view ip = num.substr(0, dot);
        const std::string_view fp = dot == std::string_view::npos ? std::string_view() : num.substr(dot + 1);
        if ((ip.empty() && fp.empty()) || (!ip.empty() && !AllDigits(ip)) || (!fp.empty() && !AllDigits(fp)))
            return refuse("not a number");
        // Zeros in front do not count towards the 8 digits: "0012345678" passes, "123456789" does
        // not. A whole part of zeros only, or none at all, skips the test.
        const size_t first = ip.find_first_not_of('0');
        if (first != std::string_view::npos && ip.size() - first > 8)
            return refuse("more than 8 digits before the point");
        if (!ParseNumber(tt, d))
            return refuse("not a number");
        out = FormatFixed(d, f.decimals);
        // The limits are held against the rounded number, since that is what gets stored. With two
        // decimals and a maximum of 10, "10.004" becomes 10.00 and passes, while "10.006" becomes
        // 10.01 and is refused.
        ParseNumber(out, d);
        if ((f.hasMin && d < f.min) || (f.hasMax && d > f.max))
            return refuse("out of range");
        break;
    }
    case CellKind::Combo: {
        if (tt.empty())
            break;
        int i = ComboIndex(f, std::string(tt), false);
        if (i < 0 || (!f.items.empty() && i >= int(f.items.size())))
            return refuse("not an entry of the list");
        out = std::to_string(i);
        break;
    }
    case CellKind::Date: {
        if (tt.empty())
            break;
        out = DateValue(std::string(t), f.dateForm);
        if (out.empty())
            return refuse("not a date");
        // Stored dates start with the month, so comparing the texts would put "12311990" after
        // "01011991"; their keys order by year first.
        long k = DateKey(out);
        if ((!f.dateMin.empty() && k < DateKey(f.dateMin)) || (!f.dateMax.empty() && k > DateKey(f.dateMax)))
            return refuse("outside the accepted dates");
        break;
    }
    case CellKind::Check:
        if (!tt.empty() && tt != "0" && tt != "1")
            return refuse("not a check box state");
        out.assign(tt);
        break;
    }
    return true;
}

// Carries a single user edit through in order: check, store, compute the row's formulas, tell the
// observer. When the check fails nothing in the grid changes.
bool GridCore::commitEdit(int col, int row, const std::string& text, std::string* reason)
{
    std::string v;
    if (!checkEdit(col, row, text, &v, reason))
        return false;
    storeValue(col, row, v);
    if (m_hasFormula)
        recalcRow(row);
    changed(col, row, m_hasFormula ? m_maxCols : col, row);
    return true;
}

// ---- formats, locks, colours --------------------------------------------------------

const CellFormat& GridCore::format(int col, int row) const
{
    // Cells outside the grid get this plain format, so that a reference can be returned in every
    // case. Column 0 is inside: it has a format of its own.
    static const CellFormat text;
    if (col < 0 || col > m_maxCols)
        return text;
    const Column& c = m_cols[size_t(col)];
    if (!c.formats.empty()) {
        // The same search as RunMap::get(), but without copying the shared pointer each time a
        // cell is read. A null pointer in a run stands for the column's own format.
        auto it = c.formats.runs().upper_bound(row);
        if (it != c.formats.runs().begin() && std::prev(it)->second)
            return *std::prev(it)->second;
    }
    return *c.format;
}

void GridCore::setFormat(const GridBlock& b, const CellFormat& f)
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return;
    // A block without a first row sets the columns' own format and drops their per-cell formats.
    // One that names row 1 to the last row only adds runs and leaves the columns' own format
    // alone. setLock and setBackColor make the same distinction.
    const bool wholeColumns = b.row1 < 1;
    // Runs join when their pointers are equal, not the formats behind them. One shared object for
    // the whole block, or the pointer of the run above when that format is equal, is what keeps
    // the runs few.
    FormatPtr shared = std::make_shared<const CellFormat>(f);
    for (int c = c1; c <= c2; ++c) {
        Column& col = m_cols[size_t(c)];
        if (wholeColumns) {
            col.format = shared;
            col.formats = RunMap<FormatPtr>();
            continue;
        }
        // Formats set row by row join the run above when they are equal.
        if (FormatPtr above = col.formats.get(r1 - 1, nullptr); above && *above == f)
            col.formats.set(r1, r2, above, nullptr);
        else if (*col.format == f)
            col.formats.set(r1, r2, nullptr, nullptr);
        else
            col.formats.set(r1, r2, shared, nullptr);
    }
    // Values keep meaning across a change of type only as far as the new
    // type reads them (an integer day number does not become a date).
    int last = std::min(r2, int(m_rows.size()));
    for (int r = r1; r <= last; ++r)
        for (int c = c1; c <= c2; ++c) {
            std::string v = value(c, r);
            // Stored values are read again by the new type: "5" in a cell that becomes a check box
            // turns into "1", and a word in one that becomes a number is lost. Empty cells are
            // passed over, since kept() could turn them into the index of a blank combo entry.
            if (!v.empty())
                storeValue(c, r, kept(format(c, r), v));
        }
    trimRows();
    changed(c1, r1, c2, r2);
}

bool GridCore::isLocked(int col, int row) const
{
    // Places outside the grid count as locked. So does every column with a working formula,
    // whatever its own lock says, because recalculation overwrites its cells. Only then do the
    // cell's and the column's settings decide, in that order.
    if (col < 1 || col > m_maxCols)
        return true;
    const Column& c = m_cols[size_t(col)];
    if (!c.tokens.empty())
        return true;
    const int8_t l = c.locks.get(row, kNoLock);
    return l == kNoLock ? c.lock : l == 1;
}

void GridCore::setLock(const GridBlock& b, bool locked)
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return;
    for (int c = c1; c <= c2; ++c) {
        Column& col = m_cols[size_t(c)];
        if (b.row1 < 1) {
            col.lock = locked;
            col.locks = RunMap<int8_t>();
        } else {
            // A lock equal to the column's own is stored as no setting, so locking cells of a
            // locked column adds no run.
            col.locks.set(r1, r2, locked == col.lock ? kNoLock : int8_t(locked ? 1 : 0), kNoLock);
        }
    }
    changed(c1, r1, c2, r2);
}

WinColor GridCore::backColor(int col, int row) const
{
    if (col < 1 || col > m_maxCols)
        return kWhite;
    const Column& c = m_cols[size_t(col)];
    const int64_t v = c.colors.get(row, kNoColor);
    return v == kNoColor ? c.color : WinColor(v);
}

void GridCore::setBackColor(const GridBlock& b, WinColor color)
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return;
    // Only the low 24 bits are kept; the grid file reader refuses a "colorrun" line with anything
    // above 0xFFFFFF.
    color &= 0xFFFFFF;
    for (int c = c1; c <= c2; ++c) {
        Column& col = m_cols[size_t(c)];
        if (b.row1 < 1) {
            col.color = color;
            col.colors = RunMap<int64_t>();
        } else {
            col.colors.set(r1, r2, color == col.color ? kNoColor : int64_t(color), kNoColor);
        }
    }
    changed(c1, r1, c2, r2);
}

std::string GridCore::header(int col) const
{
    return col >= 0 && col <= m_maxCols ? m_cols[size_t(col)].header : std::string();
}

void GridCore::setHeader(int col, const std::string& text)
{
    if (col >= 0 && col <= m_maxCols)
        m_cols[size_t(col)].header = text;
    // Row 0 in a notice stands for the column titles, just as column 0 stands for the row headers
    // in setRowHeader().
    changed(col, 0, col, 0);
}

std::string GridCore::rowHeader(int row) const
{
    auto it = m_rowHeaders.find(row);
    return it == m_rowHeaders.end() ? std::string() : it->second;
}

void GridCore::setRowHeader(int row, const std::string& text)
{
    if (text.empty())
        m_rowHeaders.erase(row);
    else
        m_rowHeaders[row] = text;
    changed(0, row, 0, row);
}

CellAlign GridCore::align(int col) const
{
    return col >= 0 && col <= m_maxCols ? m_cols[size_t(col)].align : CellAlign::Default;
}

void GridCore::setAlign(int col, CellAlign a)
{
    if (col >= 0 && col <= m_maxCols)
        m_cols[size_t(col)].align = a;
    changed(col, 1, col, std::max(1, int(m_rows.size())));
}

double GridCore::colWidth(int col) const
{
    return col >= 0 && col <= m_maxCols ? m_cols[size_t(col)].width : 0;
}

void GridCore::setColWidth(int col, double chars)
{
    // Unlike setHeader and setAlign, this neither counts up the generation nor calls the observer.
    if (col >= 0 && col <= m_maxCols)
        m_cols[size_t(col)].width = chars;
}

// ---- formulas ----------------------------------------------------------------------

void GridCore::setFormula(int col, const std::string& formula)
{
    if (col < 1 || col > m_maxCols)
        return;
    // The text is kept even when it cannot be read; the column then computes nothing and can be
    // edited like any other. Rows already filled are not computed here: that takes a call of
    // recalc().
    Column& c = m_cols[size_t(col)];
    c.formula = formula;
    if (formula.empty() || !Tokenise(formula, c.tokens))
        c.tokens.clear();
    m_hasFormula = std::any_of(m_cols.begin(), m_cols.end(), [](const Column& k) { return !k.tokens.empty(); });
}

std::string GridCore::formula(int col) const
{
    return col >= 1 && col <= m_maxCols ? m_cols[size_t(col)].formula : std::string();
}

std::vector<int> GridCore::formulaColumns() const
{
    std::vector<int> cols;
    for (int c = 1; c <= m_maxCols; ++c)
        if (!m_cols[size_t(c)].tokens.empty())
            cols.push_back(c);
    return cols;
}

void GridCore::recalcRow(int row) { recalcRow(row, formulaColumns()); }

// Computes the given columns of one row from left to right and stores each result at once. A
// formula therefore sees the new results of formula columns to its left, but still the earlier
// ones of those to its right.
void GridCore::recalcRow(int row, const std::vector<int>& formulaCols)
{
    for (int c : formulaCols) {
        const Column& col = m_cols[size_t(c)];
        auto look = [this, row](int rc, int rr) -> std::optional<double> {
            double d;
            // An empty cell, or one that holds no number, is not taken as 0: it leaves the whole
            // formula without a result, and its cell is emptied.
            if (ParseNumber(value(rc, rr ? rr : row), d))
                return d;
            return std::nullopt;
        };
        auto v = Evaluator<decltype(look)>(col.tokens, look).run();
        // The result is rounded to the format of its cell: 1/3 with two decimals is stored as
        // "0.33". Later formulas that read the cell get the rounded number.
        storeValue(c, row, v ? typed(format(c, row), FormatShortest(*v)) : std::string());
    }
}

void GridCore::recalc()
{
    if (!m_hasFormula)
        return;
    // Only the columns that hold a formula, found once: a tall, wide grid
    // with one formula column costs its rows, not rows times columns.
    const std::vector<int> formulaCols = formulaColumns();
    // Rows past the last filled one are not computed, so a formula without references, such as
    // "1+2", does not fill the grid down to its last row.
    int n = dataRowCount();
    for (int r = 1; r <= n; ++r)
        recalcRow(r, formulaCols);
    trimRows();
    if (n > 0)
        changed(1, 1, m_maxCols, n);
}

// ---- counts ------------------------------------------------------------------------

int GridCore::dataRowCount() const
{
    // Skips empty rows at the end by itself, so the count is right even at a moment when
    // trimRows() has not run yet.
    int n = int(m_rows.size());
    while (n > 0 && m_rows[size_t(n - 1)].text.empty())
        --n;
    return n;
}

int GridCore::dataColCount() const
{
    // All rows are read only after the cached count was dropped; in between, noteRowWidth() keeps
    // it up to date.
    if (m_dataCols < 0) {
        int best = 0;
        for (const Row& r : m_rows)
            best = std::max(best, FieldCount(r.text.view()));
        m_dataCols = best;
    }
    return std::min(m_dataCols, m_maxCols);
}

// ---- rows ----------------------------------------------------------------------------

void GridCore::clear(const GridBlock& b)
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return;
    int last = std::min(r2, int(m_rows.size()));
    for (int r = r1; r <= last; ++r) {
        // Locked cells keep their values. Formula columns are reported as locked too but are
        // emptied all the same, and the recalculation that follows fills them again from what is
        // left in the row.
        for (int c = c1; c <= c2; ++c)
            if (!isLocked(c, r) || !m_cols[size_t(c)].tokens.empty())
                storeValue(c, r, {});
        if (m_hasFormula)
            recalcRow(r);
    }
    trimRows();
    if (last >= r1)
        changed(c1, r1, m_hasFormula ? m_maxCols : c2, last);
}

// Empties every value, those of locked cells included, and leaves formats, locks, titles and
// formulas in place. trimRows() then drops all rows, as each of them is empty.
void GridCore::clearAll()
{
    m_dataCols = -1;
    for (Row& r : m_rows)
        r.text.clear();
    trimRows();
    ++m_generation;
    if (m_observer)
        m_observer->gridReset();
}

// The grid's size stays the same, so rows pushed past the last one are lost. Inserting three rows
// before row 9 of ten cuts count to two, and the old rows 9 and 10 fall out.
void GridCore::insertRows(int row, int count)
{
    if (row < 1 || row > m_maxRows || count < 1)
        return;
    count = std::min(count, m_maxRows - row + 1);
    if (row <= int(m_rows.size())) {
        // The new rows are inserted through move iterators because a Row cannot be copied: its
        // text has a single owner.
        std::vector<Row> fresh(static_cast<size_t>(count));
        m_rows.insert(m_rows.begin() + (row - 1), std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
        if (int(m_rows.size()) > m_maxRows)
            m_rows.resize(size_t(m_maxRows));
        trimRows();
    }
    // Settings move even when the values needed no change, since runs can reach far below the last
    // filled row.
    for (Column& c : m_cols) {
        c.formats.insertRows(row, count, m_maxRows, nullptr);
        c.locks.insertRows(row, count, m_maxRows, kNoLock);
        c.colors.insertRows(row, count, m_maxRows, kNoColor);
    }
    ++m_generation;
    if (m_observer)
        m_observer->gridRowsInserted(row, count);
}

// Removes the rows between the two numbers, given in either order, and moves the ones below up.
// m_maxRows does not change, so as many rows without values or settings of their own come in at
// the end.
void GridCore::deleteRows(int row1, int row2)
{
    m_dataCols = -1;
    if (row1 > row2)
        std::swap(row1, row2);
    row1 = std::max(row1, 1);
    row2 = std::min(row2, m_maxRows);
    if (row1 > row2)
        return;
    if (row1 <= int(m_rows.size())) {
        auto end = m_rows.begin() + std::min(row2, int(m_rows.size()));
        m_rows.erase(m_rows.begin() + (row1 - 1), end);
        trimRows();
    }
    for (Column& c : m_cols) {
        c.formats.deleteRows(row1, row2, nullptr);
        c.locks.deleteRows(row1, row2, kNoLock);
        c.colors.deleteRows(row1, row2, kNoColor);
    }
    ++m_generation;
    if (m_observer)
        m_observer->gridRowsRemoved(row1, row2 - row1 + 1);
}

// ---- sort ------------------------------------------------------------------------------

void GridCore::sort(const GridBlock& b, SortKey key1, SortKey key2)
{
    // Reads every key once into k, orders a list of row indexes by them and moves the rows last,
    // so that no comparison has to parse a text. The sort is stable: rows equal in all keys keep
    // their order, in descending sorts as well.
    m_dataCols = -1;
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2) || key1.col < 1)
        return;
    r2 = std::min(r2, dataRowCount()); // rows past the data are empty and stay last
    if (r2 - r1 < 1)
        return;
    const int n = r2 - r1 + 1;
    struct Key {
        bool empty = true;
        double num = 0;
        std::string text;
    };
    SortKey keys[2] = {key1, key2};
    int nkeys = key2.col >= 1 ? 2 : 1;
    std::vector<Key> k(static_cast<size_t>(n) * static_cast<size_t>(nkeys));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < nkeys; ++j) {
            // The keys lie row after row: with two keys, those of row i are at 2 * i and 2 * i +
            // 1.
            Key& key = k[size_t(i) * size_t(nkeys) + size_t(j)];
            int col = keys[j].col;
            std::string v = value(col, r1 + i);
            if (v.empty())
                continue;
            const CellFormat& f = format(col, r1 + i);
            switch (f.kind) {
            case CellKind::Integer:
            case CellKind::Float:
            case CellKind::Combo:
            case CellKind::Check:
                // A text that is no number in such a cell counts as empty and goes to the end with
                // the empty ones, and so does a bad date below.
                key.empty = !ParseNumber(v, key.num);
                break;
            case CellKind::Date:
                key.num = double(DateKey(v));
                key.empty = key.num < 0;
                break;
            default:
                key.empty = false;
                // With this option texts that are numbers go by value, so "9" comes before "10";
                // the others share infinity and are then ordered by their text. Without it num
                // stays 0 for all texts and the lower-case text alone decides.
                if (m_sortTextsAsNumbers) {
                    if (ParseNumber(v, key.num))
                        break;
                    key.num = std::numeric_limits<double>::infinity(); // after every number
                }
                key.text = Lower(v);
            }
        }
    }
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        idx[size_t(i)] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int bb) {
        for (int j = 0; j < nkeys; ++j) {
            const Key& x = k[size_t(a) * size_t(nkeys) + size_t(j)];
            const Key& y = k[size_t(bb) * size_t(nkeys) + size_t(j)];
            if (x.empty != y.empty)
                return y.empty; // empty cells last, whatever the direction
            if (x.empty)
                continue;
            int cmp = x.num < y.num ? -1 : x.num > y.num ? 1 : x.text.compare(y.text);
            if (cmp != 0)
                return keys[j].ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    // When the block spans all columns, whole rows move and take their formats, locks and colours
    // along. In a narrower block only the values move, and the settings stay where they are.
    if (c1 == 1 && c2 == m_maxCols) {
        ensureRow(r2);
        std::vector<Row> moved(static_cast<size_t>(n));
        // idx[i] is the old place of the row that comes to place i. The rows go through a second
        // vector because writing them straight back would overwrite rows not moved yet.
        for (int i = 0; i < n; ++i)
            moved[size_t(i)] = std::move(m_rows[size_t(r1 - 1 + idx[size_t(i)])]);
        for (int i = 0; i < n; ++i)
            m_rows[size_t(r1 - 1 + i)] = std::move(moved[size_t(i)]);
        auto permute = [&](auto& runs, auto none) {
            if (runs.empty())
                return;
            // All settings are read before the first one is written, as set() changes the runs
            // from which the next would be read.
            std::vector<decltype(none)> vals(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                vals[size_t(i)] = runs.get(r1 + idx[size_t(i)], none);
            for (int i = 0; i < n; ++i)
                runs.set(r1 + i, r1 + i, vals[size_t(i)], none);
        };
        for (Column& c : m_cols) {
            permute(c.formats, FormatPtr());
            permute(c.locks, kNoLock);
            permute(c.colors, kNoColor);
        }
    } else {
        std::vector<std::vector<std::string>> vals(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            for (int c = c1; c <= c2; ++c)
                vals[size_t(i)].push_back(value(c, r1 + i));
        for (int i = 0; i < n; ++i)
            for (int c = c1; c <= c2; ++c)
                storeValue(c, r1 + i, vals[size_t(idx[size_t(i)])][size_t(c - c1)]);
    }
    trimRows();
    m_sortOrder.clear();
    // Only the key columns of the latest sort are remembered, 1 for ascending and 2 for
    // descending; sortOrder() gives 0 for the others.
    for (int j = 0; j < nkeys; ++j)
        m_sortOrder[keys[j].col] = keys[j].ascending ? 1 : 2;
    changed(c1, r1, c2, r2);
}

int GridCore::sortOrder(int col) const
{
    auto it = m_sortOrder.find(col);
    return it == m_sortOrder.end() ? 0 : it->second;
}

// ---- clipboard text ------------------------------------------------------------------

std::string GridCore::copyText(const GridBlock& b) const
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return {};
    // A whole row or column copies only as far as the data goes.
    if (b.row1 < 1 || b.row2 < 1)
        r2 = std::min(r2, dataRowCount());
    // At least the first column of the block is copied, even when the data ends before it.
    if (b.col1 < 1 || b.col2 < 1)
        c2 = std::min(c2, std::max(c1, dataColCount()));
    std::string out;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                out += '\t';
            // Copies what is shown and not what is stored, so a combo gives its entry's text; a
            // paste into a combo looks for that text first. Line ends inside a cell become blanks,
            // as they would start a new row when pasted.
            std::string t = displayText(c, r);
            std::replace(t.begin(), t.end(), '\n', ' ');
            std::replace(t.begin(), t.end(), '\r', ' ');
            out += t;
        }
        out += "\r\n";
    }
    return out;
}

// Puts lines of tab-separated cells into the grid from the given cell on, each judged like an
// edit. A refused cell keeps its old value while the rest of its row is stored. res.rows counts
// every line, those past the last row too, and res.cols the cells of the widest line inside the
// grid's rows, even where they reach past the last column.
GridResult GridCore::pasteText(int col, int row, const std::string& text)
{
    GridResult res;
    col = std::max(col, 1);
    row = std::max(row, 1);
    // Lines as SplitLines gives them, cells as SplitTabs, each row's new text
    // built once and stored once: a paste of two million rows reads its text
    // in place instead of copying every line and cell.
    const std::string_view all(text);
    std::vector<std::string_view> cells, old;
    std::string rowText, v;
    int lastRow = row - 1;
    size_t start = 0;
    int i = 0;
    while (start < all.size()) {
        const size_t nl = all.find('\n', start);
        const size_t end = nl == std::string_view::npos ? all.size() : nl;
        std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = nl == std::string_view::npos ? all.size() : nl + 1;
        const int r = row + i++;
        ++res.rows;
        if (r > m_maxRows)
            continue; // counted, not pasted
        TabFields(line, cells);
        res.cols = std::max(res.cols, int(cells.size()));

        Row* stored = rowAt(r);
        // These views, and those in `old`, point into the stored row, so they must be used up
        // before assign() replaces its text. The new text is built apart in rowText for that
        // reason.
        const std::string_view before = stored ? stored->text.view() : std::string_view();
        old.clear();
        if (!before.empty())
            TabFields(before, old);
        // Two cells pasted at column 3 into a row of five give lastPasted = 4 and fields = 5:
        // columns 1, 2 and 5 keep their text, 3 and 4 are checked and replaced. In a shorter row
        // the columns in between become empty fields.
        const int lastPasted = std::min(m_maxCols, col + int(cells.size()) - 1);
        const int fields = std::max(int(old.size()), lastPasted);
        rowText.clear();
        for (int c = 1; c <= fields; ++c) {
            if (c > 1)
                rowText += '\t';
            const std::string_view kept = c <= int(old.size()) ? old[size_t(c - 1)] : std::string_view();
            if (c < col || c > lastPasted) {
                rowText += kept;
                continue;
            }
            const std::string_view cell = cells[size_t(c - col)];
            if (!isLocked(c, r) && checkTyped(format(c, r), cell, v, nullptr)) {
                rowText += v;
                continue;
            }
            rowText += kept;
            // A refusal counts only when the pasted text differs from what the cell shows, so
            // copying a range and pasting it back over its locked cells reports nothing. The row
            // is still unchanged here, so this compares with what stood there before.
            if (TrimView(cell) != TrimView(displayText(c, r)))
                ++res.refused;
        }
        TrimTrailingTabs(rowText);
        if (stored || !rowText.empty()) {
            if (!stored)
                stored = &ensureRow(r);
            noteRowWidth(int(old.size()), FieldCount(rowText));
            stored->text.assign(rowText);
        }
        // Formulas read their cells from the stored row, so they can be computed only after the
        // new text is in.
        if (m_hasFormula)
            recalcRow(r);
        lastRow = r;
    }
    trimRows();
    if (lastRow >= row)
        changed(col, row, m_hasFormula ? m_maxCols : std::min(m_maxCols, col + res.cols - 1), lastRow);
    return res;
}

// ---- files -----------------------------------------------------------------------------

std::string GridCore::tabText() const
{
    int rows = dataRowCount(), cols = dataColCount();
    std::string out;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (c > 1)
                out += '\t';
            // Gives the shown texts, like copyText, but over the whole filled area, with a line
            // feed alone after each row.
            out += displayText(c, r);
        }
        out += '\n';
    }
    return out;
}

// Writes values as stored, not as shown, so that loadGridFileText brings back the same cells. With
// dataOnly the "formats" line and all settings are left out, and a grid that loads such a text
// keeps its own columns' settings.
std::string GridCore::gridFileText(bool dataOnly) const
{
    std::string out = nivor::StrFormat("%s %d\n", kGridFileMagic, kGridFileVersion);
    out += nivor::StrFormat("size\t%d\t%d\n", m_maxCols, m_maxRows);
    if (!dataOnly) {
        out += "formats\n";
        for (int c = 0; c <= m_maxCols; ++c) {
            const Column& k = m_cols[size_t(c)];
            out += nivor::StrFormat("col\t%d\t%d\t%u\t%d\t", c, k.lock ? 1 : 0, unsigned(k.color), int(k.align)) +
                   FormatShortest(k.width) + '\t' + Escape(k.header) + '\t' + Escape(k.formula) + '\t' +
                   FormatToFields(*k.format) + '\n';
        }
        for (const auto& [r, t] : m_rowHeaders)
            out += nivor::StrFormat("rowheader\t%d\t", r) + Escape(t) + '\n';
        for (int c = 1; c <= m_maxCols; ++c) {
            const Column& k = m_cols[size_t(c)];
            // A run that reaches the last row leaves a closing key at m_maxRows + 1. It is not
            // written, since the reader refuses a row outside the grid, and it comes back by
            // itself when the run is set again on loading.
            for (const auto& [r, f] : k.formats.runs())
                if (r <= m_maxRows)
                    out += nivor::StrFormat("formatrun\t%d\t%d\t%d\t", c, r, f ? 1 : 0) +
                           FormatToFields(f ? *f : CellFormat()) + '\n';
            for (const auto& [r, l] : k.locks.runs())
                if (r <= m_maxRows)
                    out += nivor::StrFormat("lockrun\t%d\t%d\t%d\n", c, r, int(l));
            for (const auto& [r, v] : k.colors.runs())
                if (r <= m_maxRows)
                    out += nivor::StrFormat("colorrun\t%d\t%d\t%lld\n", c, r, (long long)v);
        }
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].text.empty())
            continue;
        out += nivor::StrFormat("row\t%d", int(i) + 1);
        // Each cell is escaped by itself, so the raw tabs of the line are separators and nothing
        // else.
        for (const std::string& v : SplitTabs(m_rows[i].text.view()))
            out += '\t' + Escape(v);
        out += '\n';
    }
    out += "end\n";
    return out;
}

// Reads the whole text into local variables and touches the grid only after the "end" line was
// seen, so a refused file leaves its cells and settings as they were. The error gives the name,
// the line counted from 1 and the reason.
GridResult GridCore::loadGridFileText(const std::string& text, const std::string& name)
{
    m_dataCols = -1;
    GridResult res;
    std::vector<std::string> lines = nivor::SplitLines(text);
    auto fail = [&](size_t line, const std::string& why) {
        res.ok = false;
        res.error = nivor::StrFormat("%s:%zu: ", name.c_str(), line) + why;
        return res;
    };
    const std::string magic = kGridFileMagic;
    // The blank after the name is compared too, so a longer word that merely begins the same does
    // not pass.
    if (lines.empty() || lines[0].compare(0, magic.size() + 1, magic + " ") != 0)
        return fail(1, "not a NIVOR2 grid file");
    long long version = 0;
    std::string vtext = lines[0].substr(magic.size() + 1);
    if (!AllDigits(vtext) || ParseLong(vtext, version) == NumberStatus::NotANumber || version < 1)
        return fail(1, "not a NIVOR2 grid file");
    if (version > kGridFileVersion)
        return fail(1, "grid file version " + vtext.substr(0, 20) + " is newer than this program reads (" +
                           std::to_string(kGridFileVersion) + ")");

    // Integers of the file: an optional minus and digits, nothing else.
    auto toInt = [](const std::string& s, int& v) {
        const std::string t = !s.empty() && s[0] == '-' ? s.substr(1) : s;
        return AllDigits(t) && ParseInt(s, v) == NumberStatus::Ok;
    };
    int cols = -1, rows = -1;
    bool formats = false, ended = false;
    std::vector<Column> newCols;
    std::map<int, std::string> rowHeaders;
    // Runs of per-cell settings: kind (0 format, 1 lock, 2 colour), column, first row.
    struct PendingRun {
        int kind, col, row;
        FormatPtr format;
        int64_t value = 0;
    };
    std::vector<PendingRun> runs;
    std::vector<std::pair<int, std::string>> rowTexts;
    for (size_t li = 1; li < lines.size(); ++li) {
        const size_t ln = li + 1;
        if (ended) {
            if (!lines[li].empty())
                return fail(ln, "text after \"end\"");
            continue;
        }
        // The line is split before anything is unescaped: an escaped tab is still a backslash and
        // a "t" at this point and parts no field. After the test for an empty line, f[0] is sure
        // to exist.
        std::vector<std::string> f = SplitTabs(lines[li]);
        if (f.empty())
            return fail(ln, "empty line");
        const std::string& tag = f[0];
        if (tag == "end") {
            ended = true;
            continue;
        }
        if (tag == "size") {
            // A second size would leave rows already read outside the grid.
            if (cols >= 0)
                return fail(ln, "more than one \"size\" line");
            if (f.size() != 3 || !toInt(f[1], cols) || !toInt(f[2], rows) || cols < 0 || rows < 0)
                return fail(ln, "bad size line");
            if (cols > kMaxGridCols || rows > kMaxGridRows)
                return fail(ln, nivor::StrFormat("a grid of %d columns and %d rows is larger than this program "
                                                 "holds (%d columns, %d rows)",
                                                 cols, rows, kMaxGridCols, kMaxGridRows));
            // Columns that get no "col" line keep the settings of a fresh Column.
            newCols.assign(size_t(cols) + 1, Column());
            continue;
        }
        if (cols < 0)
            return fail(ln, "\"size\" must come first");
        // Only sets the flag. Lines for columns and row headers are checked with or without it,
        // but their contents replace the grid's only when it was seen.
        if (tag == "formats") {
            formats = true;
        } else if (tag == "col") {
            int c, lock, align;
            long long color = 0;
            std::string why;
            CellFormat fmt;
            Column k;
            // The line must have 19 fields, tag included. That holds even when the last one, the
            // combo entries, is empty, because SplitTabs keeps empty fields at the end.
            if (f.size() != 8 + kFormatFields || !toInt(f[1], c) || c < 0 || c > cols || !toInt(f[2], lock) ||
                !toInt(f[4], align) || align < 0 || align > 3 || !AllDigits(f[3]) ||
                ParseLong(f[3], color) != NumberStatus::Ok || color > 0xFFFFFFFFLL || !ParseNumber(f[5], k.width) ||
                k.width < 0 || k.width > kMaxGridColWidth || !Unescape(f[6], k.header) || !Unescape(f[7], k.formula))
                return fail(ln, "bad column line");
            if (!FieldsToFormat(f, 8, fmt, why))
                return fail(ln, why);
            k.lock = lock == 1;
            k.color = WinColor(color);
            k.align = CellAlign(align);
            k.format = std::make_shared<const CellFormat>(fmt);
            if (!k.formula.empty() && !Tokenise(k.formula, k.tokens))
                return fail(ln, "bad formula \"" + k.formula.substr(0, 40) + (k.formula.size() > 40 ? "...\"" : "\""));
            newCols[size_t(c)] = std::move(k);
        } else if (tag == "rowheader") {
            int r;
            std::string t;
            if (f.size() != 3 || !toInt(f[1], r) || !Unescape(f[2], t))
                return fail(ln, "bad row header line");
            rowHeaders[r] = t;
        } else if (tag == "formatrun" || tag == "lockrun" || tag == "colorrun") {
            PendingRun p;
            p.kind = tag == "formatrun" ? 0 : tag == "lockrun" ? 1 : 2;
            const size_t want = p.kind == 0 ? 4 + kFormatFields : 4;
            long long v = 0;
            int has = 0;
            if (f.size() != want || !toInt(f[1], p.col) || !toInt(f[2], p.row) || p.col < 1 || p.col > cols ||
                p.row < 1 || p.row > rows)
                return fail(ln, "bad " + tag + " line");
            if (p.kind == 0) {
                CellFormat fmt;
                std::string why;
                if (!toInt(f[3], has) || has < 0 || has > 1)
                    return fail(ln, "bad " + tag + " line");
                // The format fields are checked even when the run has no format of its own; then
                // they are dropped, and the null pointer left in p.format stands for the column's
                // own.
                if (!FieldsToFormat(f, 4, fmt, why))
                    return fail(ln, why);
                if (has)
                    p.format = std::make_shared<const CellFormat>(fmt);
            } else {
                const std::string& t = f[3];
                const std::string digits = !t.empty() && t[0] == '-' ? t.substr(1) : t;
                if (!AllDigits(digits) || ParseLong(t, v) != NumberStatus::Ok)
                    return fail(ln, "bad " + tag + " line");
                if ((p.kind == 1 && (v < -1 || v > 1)) || (p.kind == 2 && (v < -1 || v > 0xFFFFFF)))
                    return fail(ln, "bad " + tag + " line");
                p.value = v;
            }
            runs.push_back(std::move(p));
        } else if (tag == "row") {
            int r;
            if (f.size() < 2 || !toInt(f[1], r) || r < 1 || r > rows)
                return fail(ln, "bad row line");
            // The tag and the row number are not values: in a grid of three columns a row line may
            // have up to five fields.
            if (f.size() - 2 > size_t(cols))
                return fail(ln, "more values than columns");
            std::vector<std::string> vals;
            for (size_t i = 2; i < f.size(); ++i) {
                std::string v;
                if (!Unescape(f[i], v))
                    return fail(ln, "bad escape in value");
                // A tab that was escaped in the file becomes a blank; joined into the row as it
                // is, it would split the cell in two.
                vals.push_back(Sanitise(v));
            }
            rowTexts.emplace_back(r, JoinTabs(vals));
        } else {
            return fail(ln, "unknown line \"" + tag + "\"");
        }
    }
    if (cols < 0)
        return fail(lines.size(), "no \"size\" line");
    if (!ended)
        return fail(lines.size(), "the file ends early (no \"end\" line)");

    // Everything read: now replace the grid.
    if (formats) {
        m_cols = std::move(newCols);
        m_rowHeaders = std::move(rowHeaders);
        m_rows.clear();
    } else {
        // Without a "formats" line the columns keep their settings and only their number changes;
        // the values are emptied, so rows the file does not name end up empty.
        m_cols.resize(size_t(cols) + 1);
        for (Row& r : m_rows)
            r.text.clear();
        if (int(m_rows.size()) > rows)
            m_rows.resize(size_t(rows));
    }
    m_maxCols = cols;
    m_maxRows = rows;
    // The runs from before go in either case, so the per-cell settings after loading are those of
    // this file alone.
    for (Column& c : m_cols) {
        c.formats = RunMap<FormatPtr>();
        c.locks = RunMap<int8_t>();
        c.colors = RunMap<int64_t>();
    }
    // Each run is set from its first row down to the last row of the grid, so they must be applied
    // from top to bottom: a run at row 5 covers everything below until the one at row 9 cuts it to
    // rows 5 to 8. Applied the other way round, the upper run would wipe out the lower. Of two for
    // the same row, the one later in the file holds.
    std::stable_sort(runs.begin(), runs.end(), [](const PendingRun& x, const PendingRun& y) { return x.row < y.row; });
    for (PendingRun& p : runs) {
        Column& c = m_cols[size_t(p.col)];
        if (p.kind == 0)
            c.formats.set(p.row, m_maxRows, p.format, nullptr);
        else if (p.kind == 1)
            c.locks.set(p.row, m_maxRows, int8_t(p.value), kNoLock);
        else
            c.colors.set(p.row, m_maxRows, p.value, kNoColor);
    }
    // Values go in as written, not through kept(). When two lines name the same row the later one
    // replaces the earlier.
    for (auto& [r, t] : rowTexts)
        ensureRow(r).text.assign(t);
    trimRows();
    m_sortOrder.clear();
    // Nothing is computed on loading: formula columns show the values from the file until their
    // row changes or recalc() is called.
    m_hasFormula = std::any_of(m_cols.begin(), m_cols.end(), [](const Column& c) { return !c.tokens.empty(); });
    ++m_generation;
    if (m_observer)
        m_observer->gridReset();
    return res;
}

// ---- dates -----------------------------------------------------------------------------

std::string GridCore::DateDisplay(const std::string& value, DateForm form)
{
    // Shows a stored date in the cell's form: "01051990" becomes "05/JAN/1990", "05/01/1990" or "
    // 1/ 5/1990", the last padded with blanks. A value that is no date is given back as it is.
    int d, m, y;
    if (value.empty() || !ParseDate(value, DateForm::DayMonthYear, d, m, y))
        return value;
    switch (form) {
    case DateForm::DayMonYear:
        return nivor::StrFormat("%02d/%s/%04d", d, kMonths[m - 1], y);
    case DateForm::DayMonthYear:
        return nivor::StrFormat("%02d/%02d/%04d", d, m, y);
    case DateForm::MonthDayYear:
        return nivor::StrFormat("%2d/%2d/%4d", m, d, y);
    }
    return value;
}

std::string GridCore::DateValue(const std::string& text, DateForm form)
{
    int d, m, y;
    if (!ParseDate(text, form, d, m, y))
        return {};
    // The stored form is month, day, year without separators, whatever form was read: "5/jan/1990"
    // gives "01051990". ParseDate lets no year of more than four digits through, so each division
    // here yields a single digit.
    const char v[8] = {char('0' + m / 10), char('0' + m % 10), char('0' + d / 10),       char('0' + d % 10),
                       char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
    return std::string(v, 8);
}
