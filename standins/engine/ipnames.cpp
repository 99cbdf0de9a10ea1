/*
 * Turns the text of a run-file list into an Ipnames by line position, checking each part as it is
 * read: names, period, modifiers, then trailing comments. Lines are cut into words, and the number
 * helpers accept a word only if it is used up to its end. The first fault stops the reading with
 * its line in the message, and fields stored before it stay in the result.
 */
#include "standins/engine/ipnames.h"

#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace nivor::standin {

namespace {

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

bool WholeInt(const std::string& w, int& v)
{
    // A successful strtol leaves errno as it was, so an old ERANGE would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long x = std::strtol(w.c_str(), &end, 10);
    // "12x" fails because the end pointer stops at the x; the limit of one million either way
    // keeps the cast to int exact.
    if (w.empty() || *end != '\0' || errno == ERANGE || x < -1000000 || x > 1000000)
        return false;
    v = static_cast<int>(x);
    return true;
}

bool WholeReal(const std::string& w, float& v)
{
    errno = 0;
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    // strtod also reads "nan" and "inf" without a range error, so these are refused here.
    if (w.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(x))
        return false;
    v = static_cast<float>(x);
    return true;
}

bool ValidDate(int d, int m, int y)
{
    return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(m, y);
}

} // namespace

int DaysInMonth(int month, int year)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // Only division by 4 counts, so February 1900 has 29 days.
    return days[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
}

bool ParseIpnames(const std::string& text, const std::string& name, Ipnames& out,
                  std::string& error)
{
    out = Ipnames{};
    const std::vector<std::string> lines = SplitLines(text);
    auto fail = [&](size_t line, const std::string& what) {
        error = StrFormat("%s:%zu: %s", name.c_str(), line, what.c_str());
        return false;
    };
    // Must precede the fixed indexes below, which reach up to lines[16].
    if (lines.size() < 17)
        return fail(lines.size(), StrFormat("ends after %zu lines; 17 lines are needed",
                                            lines.size()));
    for (int i = 0; i < 8; ++i) {
        out.files[i] = Trim(lines[i]);
        if (out.files[i].empty())
            return fail(i + 1, "no file name");
    }
    const std::vector<std::string> period = Words(lines[8]);
    int v[6];
    if (period.size() != 6)
        return fail(9, StrFormat("expected six integers (begin and end date), found %zu values",
                                 period.size()));
    for (int i = 0; i < 6; ++i)
        if (!WholeInt(period[i], v[i]))
            return fail(9, "\"" + period[i] + "\" is not an integer");
    out.beginDay = v[0], out.beginMonth = v[1], out.beginYear = v[2];
    out.endDay = v[3], out.endMonth = v[4], out.endYear = v[5];
    if (!ValidDate(v[0], v[1], v[2]))
        return fail(9, StrFormat("begin date %d %d %d is not a date", v[0], v[1], v[2]));
    if (!ValidDate(v[3], v[4], v[5]))
        return fail(9, StrFormat("end date %d %d %d is not a date", v[3], v[4], v[5]));
    // Runs after both dates are known to be valid. Equal dates pass, giving a period of one day.
    if (JulianDayNumber(v[3], v[4], v[5]) < JulianDayNumber(v[0], v[1], v[2]))
        return fail(9, "the end date lies before the begin date");
    for (int r = 0; r < 8; ++r) {
        const std::vector<std::string> w = Words(lines[9 + r]);
        if (w.size() != 12)
            return fail(10 + r, StrFormat("expected 12 monthly modifiers, found %zu", w.size()));
        for (int m = 0; m < 12; ++m)
            if (!WholeReal(w[m], out.metmod[r][m]))
                return fail(10 + r, "\"" + w[m] + "\" is not a number");
    }
    for (size_t i = 17; i < lines.size(); ++i) {
        // Blank lines pass too, and a comment may be indented because the line is trimmed first.
        const std::string t = Trim(lines[i]);
        if (!t.empty() && t[0] != '=')
            return fail(i + 1, "expected a comment line beginning with \"=\"");
    }
    return true;
}

} // namespace nivor::standin
