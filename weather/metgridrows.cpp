/*
 * Converts weather records to the texts of a grid row and back, and words the statistics of a
 * column. A row has nine cells: a date as MMDDYYYY, then eight reals for a daily record, or the
 * hour and seven reals for an hourly one. Records hold the day of the year and the year instead,
 * so both directions go through the date functions here. The order of the reals is written out
 * separately for each direction and has to agree.
 */
#include "weather/metgridrows.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>

using nivor::StrFormat;

// Takes the day first but writes the month first: day 5, month 3, year 1990 gives "03051990".
// Numbers too large for their places still come out whole through StrFormat, so year 10000 makes a
// text of nine characters, which ParseMetDateCell refuses.
std::string MetDateCell(int day, int month, int year)
{
    // Digits by hand for the dates of a file: a long file fills a grid
    // column with them.
    if (month < 0 || month > 99 || day < 0 || day > 99 || year < 0 || year > 9999)
        return StrFormat("%02i%02i%04i", month, day, year);
    // Each division and remainder picks out one digit: for 1990 they give 1, 19 % 10 = 9, 199 % 10
    // = 9 and 0. The array has no terminator, which is why the length is passed below.
    const char text[8] = {char('0' + month / 10), char('0' + month % 10), char('0' + day / 10),
                          char('0' + day % 10),   char('0' + year / 1000), char('0' + year / 100 % 10),
                          char('0' + year / 10 % 10), char('0' + year % 10)};
    return std::string(text, 8);
}

std::string MetDateCellFromJulianDay(int julianDay)
{
    int d, m, y;
    JulianDayToDate(julianDay, &d, &m, &y);
    return MetDateCell(d, m, y);
}

// The year decides where leap days fall: day 60 is "03011990" in 1990 but "02291992" in 1992.
std::string MetDateCellOfDay(int dayOfYear, int year)
{
    int d, m;
    DayOfYearToMonthDay(dayOfYear, &d, &m, year);
    return MetDateCell(d, m, year);
}

// Writes day, month and year only on success, so callers may pass uninitialised variables but must
// not read them after false.
bool ParseMetDateCell(std::string_view text, int& day, int& month, int& year)
{
    // The fixed length keeps the indexes and the substr calls below within the text.
    if (text.size() != 8)
        return false;
    int m, d, y;
    // Grid date cells hold eight digits: read them as they stand, with the
    // same limits as below.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // "03051990" gives month 3, day 5 and year 19 * 100 + 90 = 1990.
        m = (text[0] - '0') * 10 + (text[1] - '0');
        d = (text[2] - '0') * 10 + (text[3] - '0');
        y = ((text[4] - '0') * 10 + (text[5] - '0')) * 100 + (text[6] - '0') * 10 + (text[7] - '0');
        if (m < 1 || m > 12 || d < 1 || d > 31 || y < kMinDateYear || y > kMaxDateYear)
            return false;
        day = d;
        month = m;
        year = y;
        return true;
    }
    // Reached only when some character is not a digit; whether such a part still counts as a
    // number is left to ParseIntInRange.
    if (ParseIntInRange(text.substr(0, 2), m, 1, 12) != NumberStatus::Ok ||
        ParseIntInRange(text.substr(2, 2), d, 1, 31) != NumberStatus::Ok ||
        ParseIntInRange(text.substr(4, 4), y, kMinDateYear, kMaxDateYear) != NumberStatus::Ok)
        return false;
    day = d;
    month = m;
    year = y;
    return true;
}

// Returns 0 for a cell that holds no date, so callers have to treat 0 as "none".
int MetDateCellJulianDay(const std::string& text)
{
    int d, m, y;
    return ParseMetDateCell(text, d, m, y) ? JulianDayNumber(d, m, y) : 0;
}

namespace {
// Writes the row's texts into out's strings, which a fill reuses.
template <std::size_t N>
void RowTextsInto(const std::string& date, const std::string* hour, const float (&reals)[N],
                  std::vector<std::string>& out)
{
    // The reals start after the date, or after the hour when there is one. Both kinds of row end
    // up with nine texts: 1 + 8 daily, 2 + 7 hourly.
    const std::size_t first = hour ? 2 : 1;
    out.resize(first + N);
    out[0] = date;
    if (hour)
        out[1] = *hour;
    char buf[32];
    // FormatFloatG returns the end of what it wrote, so buf and that pointer delimit the text and
    // no terminator is needed.
    for (std::size_t k = 0; k < N; ++k)
        out[first + k].assign(buf, FormatFloatG(buf, reals[k], 8, true)); // FloatToStr's "%.8G"
}
} // namespace

void DailyRowTexts(const DailyMetRecord& r, std::vector<std::string>& out)
{
    // Column order, from column 2 on; DailyRecordFromCells must list the same fields in the same
    // order, or values change columns on the way back.
    const float reals[] = {r.tempMin, r.tempMax, r.windRun, r.radiation, r.panEvap, r.humidity, r.par, r.rain};
    RowTextsInto(MetDateCellOfDay(r.day, r.year), nullptr, reals, out);
}

void HourlyRowTexts(const HourlyMetRecord& r, std::vector<std::string>& out)
{
    const float reals[] = {r.airTemp, r.wind, r.radiation, r.panEvap, r.humidity, r.par, r.rain};
    const std::string hour = IntToStr(r.hour);
    RowTextsInto(MetDateCellOfDay(r.day, r.year), &hour, reals, out);
}

std::vector<std::string> DailyRowTexts(const DailyMetRecord& r)
{
    std::vector<std::string> row;
    DailyRowTexts(r, row);
    return row;
}

std::vector<std::string> HourlyRowTexts(const HourlyMetRecord& r)
{
    std::vector<std::string> row;
    HourlyRowTexts(r, row);
    return row;
}

namespace {
// Leaves day and year untouched when the cell holds no date.
bool DayAndYear(std::string_view cell, int32_t& day, int32_t& year)
{
    int d, m, y;
    if (!ParseMetDateCell(cell, d, m, y))
        return false;
    day = DayOfYear(d, m, y);
    year = y;
    return true;
}

// Columns count from 1. A column beyond the end of a short row reads as an empty text instead of
// running past the vector.
std::string_view CellOf(const std::vector<std::string_view>& cells, int col)
{
    return col >= 1 && col <= static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(col - 1)]
                                                             : std::string_view();
}

// The nine cells of a row given one by one, as views into their own strings.
constexpr int kRowColumns = 9;
// The views point into this object's own strings, so they are valid only while it lives, and a
// copy's views would still point into the source.
struct GatheredRow {
    std::string texts[kRowColumns];
    std::vector<std::string_view> views;
    explicit GatheredRow(const MetRowCell& cell)
    {
        for (int c = 1; c <= kRowColumns; ++c)
            texts[c - 1] = cell(c);
        // Taken after all the texts are in place, because assigning to a string can move its
        // characters.
        views.assign(std::begin(texts), std::end(texts));
    }
};
} // namespace

bool DailyRecordFromCells(const std::vector<std::string_view>& cells, DailyMetRecord& r)
{
    // Reset first, so a row without a date leaves a blank record and not the values of an earlier
    // row.
    r = DailyMetRecord{};
    if (!DayAndYear(CellOf(cells, 1), r.day, r.year))
        return false;
    float* reals[] = {&r.tempMin, &r.tempMax, &r.windRun, &r.radiation, &r.panEvap, &r.humidity, &r.par, &r.rain};
    for (int k = 0; k < kDailyRealCount; ++k)
        *reals[k] = StrToFloatNoCheck(CellOf(cells, 2 + k));
    return true;
}

bool HourlyRecordFromCells(const std::vector<std::string_view>& cells, HourlyMetRecord& r)
{
    r = HourlyMetRecord{};
    if (!DayAndYear(CellOf(cells, 1), r.day, r.year))
        return false;
    r.hour = StrToInt(CellOf(cells, 2));
    float* reals[] = {&r.airTemp, &r.wind, &r.radiation, &r.panEvap, &r.humidity, &r.par, &r.rain};
    // The hour takes column 2, so the seven reals are read from columns 3 to 9.
    for (int k = 0; k < kHourlyRealCount; ++k)
        *reals[k] = StrToFloatNoCheck(CellOf(cells, 3 + k));
    return true;
}

bool DailyRecordFromRow(const MetRowCell& cell, DailyMetRecord& r)
{
    // The temporary row lives until the end of this statement, so its views stay valid throughout
    // the call.
    return DailyRecordFromCells(GatheredRow(cell).views, r);
}

bool HourlyRecordFromRow(const MetRowCell& cell, HourlyMetRecord& r)
{
    return HourlyRecordFromCells(GatheredRow(cell).views, r);
}

std::string MetColumnStatisticText(MetStatistic which, int col, const std::vector<double>& values)
{
    // Without this return, an empty column would divide by zero for the average and show the
    // starting value as its minimum or maximum.
    if (values.empty())
        return StrFormat("Col %d holds no values to compute from.", col);
    const double n = static_cast<double>(values.size());
    double result = 0;
    const char* label = "";
    switch (which) {
    case MetStatistic::Minimum:
        label = "Minimum value in Col ";
        result = 999999999;
        for (double v : values)
            if (v < result)
                result = v;
        break;
    case MetStatistic::Maximum:
        label = "Maximum value in Col ";
        result = -999999999;
        for (double v : values)
            if (v > result)
                result = v;
        break;
    case MetStatistic::Average:
    case MetStatistic::StdDev: {
        double sum = 0;
        for (double v : values)
            sum += v;
        const double mean = sum / n;
        result = mean;
        label = "Average value in Col ";
        if (which == MetStatistic::StdDev) {
            double squares = 0;
            for (double v : values)
                squares += (v - mean) * (v - mean);
            // Divides by n, not n - 1: for the values 2 and 4 the mean is 3, the squares add up to
            // 2, and the result is sqrt(2 / 2) = 1.
            result = std::sqrt(squares / n);
            label = "Standard Deviaion of the values in Col ";
        }
        break;
    }
    }
    return StrFormat("%s%d Is equal to %f", label, col, result);
}
