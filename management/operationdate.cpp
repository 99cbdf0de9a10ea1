/*
 * Translates an operation's timing offset between the record's pair of integers and the text of a
 * grid cell. For a specific date the pair is day of year and year; otherwise its first number is a
 * plain offset. Reading accepts two date layouts and changes the caller's values only after all
 * checks have passed.
 */
#include "management/operationdate.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/strformat.h"

#include <array>

// The position matters as well as the text, since manure records store it plus one.
const char* const kTimingList = "Preplant\tPreemergence\tPostemergence\tLayby\tSpecific Date\t";

namespace {

const std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool ReadPart(const std::string& text, std::size_t pos, std::size_t len, int& out, int lo, int hi)
{
    // The length test comes first, because substr throws when the start lies past the end.
    return pos + len <= text.size() && ParseIntInRange(text.substr(pos, len), out, lo, hi) == NumberStatus::Ok;
}

} // namespace

std::string OffsetCellValue(const int32_t pair[2], bool specificDate)
{
    if (!specificDate)
        return IntToStr(pair[0]);
    const int year = pair[1];
    // Each fourth year counts as leap, with no exception for centuries, matching the February 29
    // test in ReadOperationDate.
    const int length = year % 4 == 0 ? 366 : 365;
    if (!IsYearInRange(year) || pair[0] < 1 || pair[0] > length)
        return {};
    int day = 0, month = 0;
    DayOfYearToMonthDay(pair[0], &day, &month, year);
    // Month, day and year are padded with blanks, not zeros: day 74 of 2001 is March 15 and gives
    // " 3152001".
    return nivor::StrFormat("%2i%2i%4i", month, day, year);
}

bool ReadOperationDate(const std::string& text, int& dayOfYear, int& year)
{
    int day = 0, month = 0, y = 0;
    if (text.find('/') != std::string::npos) {
        // "15/MAR/2001": day first, the year last, the month from the fourth character.
        const std::string t = nivor::TrimRight(text);
        if (t.size() < 10 || !ReadPart(t, 0, 2, day, 1, 31) || !ReadPart(t, t.size() - 4, 4, y, kMinDateYear, kMaxDateYear))
            return false;
        // Matches upper-case English abbreviations exactly; another spelling leaves month at 0 and
        // is refused.
        const std::string name = t.substr(3, 3);
        for (std::size_t m = 0; m < kMonths.size(); ++m)
            if (name == kMonths[m])
                month = int(m) + 1;
        if (month == 0)
            return false;
    } else {
        if (text.size() < 8 || !ReadPart(text, 0, 2, month, 1, 12) || !ReadPart(text, 2, 2, day, 1, 31) ||
            !ReadPart(text, text.size() - 4, 4, y, kMinDateYear, kMaxDateYear))
            return false;
    }
    // 31 April is no date; February 29 follows the records' leap-year rule.
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > kDays[month - 1] || (month == 2 && day == 29 && y % 4 != 0))
        return false;
    const int doy = DayOfYear(day, month, y);
    if (doy < 1)
        return false;
    dayOfYear = doy;
    year = y;
    return true;
}

bool StoreOffsetCell(const std::string& value, bool specificDate, int32_t pair[2])
{
    if (!specificDate) {
        // The second number keeps its old value, as a plain offset has no year.
        pair[0] = StrToInt(value);
        return true;
    }
    int doy = 0, year = 0;
    if (!ReadOperationDate(value, doy, year))
        return false;
    pair[0] = doy;
    pair[1] = year;
    return true;
}
