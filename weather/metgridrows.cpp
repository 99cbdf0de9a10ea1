#include "weather/metgridrows.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/strformat.h"

#include <cmath>

using nivor::StrFormat;

std::string MetDateCell(int day, int month, int year)
{
    // Digits by hand for the dates of a file: a long file fills a grid
    // column with them.
    if (month < 0 || month > 99 || day < 0 || day > 99 || year < 0 || year > 9999)
        return StrFormat("%02i%02i%04i", month, day, year);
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

bool ParseMetDateCell(const std::string& text, int& day, int& month, int& year)
{
    if (text.size() != 8)
        return false;
    int m, d, y;
    if (ParseIntInRange(std::string_view(text).substr(0, 2), m, 1, 12) != NumberStatus::Ok ||
        ParseIntInRange(std::string_view(text).substr(2, 2), d, 1, 31) != NumberStatus::Ok ||
        ParseIntInRange(std::string_view(text).substr(4, 4), y, kMinDateYear, kMaxDateYear) != NumberStatus::Ok)
        return false;
    day = d;
    month = m;
    year = y;
    return true;
}

int MetDateCellJulianDay(const std::string& text)
{
    int d, m, y;
    return ParseMetDateCell(text, d, m, y) ? JulianDayNumber(d, m, y) : 0;
}

std::vector<std::string> DailyRowTexts(const DailyMetRecord& r)
{
    int d, m;
    DayOfYearToMonthDay(r.day, &d, &m, r.year);
    std::vector<std::string> row{MetDateCell(d, m, r.year)};
    for (float v : {r.tempMin, r.tempMax, r.windRun, r.radiation, r.panEvap, r.humidity, r.par, r.rain})
        row.push_back(FloatToStr(v));
    return row;
}

std::vector<std::string> HourlyRowTexts(const HourlyMetRecord& r)
{
    int d, m;
    DayOfYearToMonthDay(r.day, &d, &m, r.year);
    std::vector<std::string> row{MetDateCell(d, m, r.year), IntToStr(r.hour)};
    for (float v : {r.airTemp, r.wind, r.radiation, r.panEvap, r.humidity, r.par, r.rain})
        row.push_back(FloatToStr(v));
    return row;
}

namespace {
bool DayAndYear(const std::string& cell, int32_t& day, int32_t& year)
{
    int d, m, y;
    if (!ParseMetDateCell(cell, d, m, y))
        return false;
    day = DayOfYear(d, m, y);
    year = y;
    return true;
}
} // namespace

bool DailyRecordFromRow(const MetRowCell& cell, DailyMetRecord& r)
{
    r = DailyMetRecord{};
    if (!DayAndYear(cell(1), r.day, r.year))
        return false;
    float* reals[] = {&r.tempMin, &r.tempMax, &r.windRun, &r.radiation, &r.panEvap, &r.humidity, &r.par, &r.rain};
    for (int k = 0; k < kDailyRealCount; ++k)
        *reals[k] = StrToFloatNoCheck(cell(2 + k));
    return true;
}

bool HourlyRecordFromRow(const MetRowCell& cell, HourlyMetRecord& r)
{
    r = HourlyMetRecord{};
    if (!DayAndYear(cell(1), r.day, r.year))
        return false;
    r.hour = StrToInt(cell(2));
    float* reals[] = {&r.airTemp, &r.wind, &r.radiation, &r.panEvap, &r.humidity, &r.par, &r.rain};
    for (int k = 0; k < kHourlyRealCount; ++k)
        *reals[k] = StrToFloatNoCheck(cell(3 + k));
    return true;
}

std::string MetColumnStatisticText(MetStatistic which, int col, const std::vector<double>& values)
{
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
            result = std::sqrt(squares / n);
            label = "Standard Deviaion of the values in Col ";
        }
        break;
    }
    }
    return StrFormat("%s%d Is equal to %f", label, col, result);
}
