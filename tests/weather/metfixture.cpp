/*
 * Builds weather records by plain arithmetic on year, day and hour, so the same arguments give the
 * same values on each run. The record makers walk years, days and, for hourly data, hours in
 * ascending order. The text makers hand those records to the weather module's builders, with a
 * first record running from 1 January of the first year to 31 December of the last.
 */
#include "metfixture.h"

#include "weather/metfile.h"

std::vector<DailyMetRecord> MakeDailyRecords(int firstYear, int years)
{
    std::vector<DailyMetRecord> out;
    for (int y = firstYear; y < firstYear + years; ++y) {
        const int length = y % 4 == 0 ? 366 : 365;
        for (int d = 1; d <= length; ++d) {
            DailyMetRecord r;
            r.day = d;
            r.year = y;
            // Ranges 0 to 39, so tempMin runs from -10.0 to 9.5 in half degrees; halving whole
            // numbers leaves one exact decimal.
            const int season = (d * 7 + y) % 40;
            r.tempMin = static_cast<float>(season - 20) / 2.0f;
            r.tempMax = r.tempMin + static_cast<float>(3 + d % 9);
            r.windRun = static_cast<float>(100 + (d * 13) % 200);
            r.radiation = static_cast<float>(5 + season % 20) / 2.0f;
            r.humidity = static_cast<float>(40 + (d * 3) % 55);
            r.rain = d % 6 == 0 ? static_cast<float>((d + y) % 30) / 2.0f : 0.0f;
            out.push_back(r);
        }
    }
    return out;
}

std::string MakeDailyMetText(int firstYear, int years)
{
    // Inclusive: 2001 with 2 years ends in 2002.
    const int lastYear = firstYear + years - 1;
    return BuildDailyMetText(nullptr, Record1FromDates(1, 1, firstYear, 31, 12, lastYear, 0),
                             MakeDailyRecords(firstYear, years));
}

std::vector<HourlyMetRecord> MakeHourlyRecords(int firstYear, int years)
{
    std::vector<HourlyMetRecord> out;
    for (int y = firstYear; y < firstYear + years; ++y) {
        const int length = y % 4 == 0 ? 366 : 365;
        for (int d = 1; d <= length; ++d) {
            for (int h = 0; h < 24; ++h) {
                HourlyMetRecord r;
                r.day = d;
                r.year = y;
                r.hour = h;
                const bool light = h >= 6 && h <= 18;
                r.airTemp = static_cast<float>((d * 7 + y + h * 3) % 60 - 20) / 2.0f;
                r.wind = static_cast<float>((d + h) % 90) / 10.0f;
                r.radiation = light ? static_cast<float>(100 + (d * 11 + h * 37) % 800) / 2.0f : 0.0f;
                r.humidity = static_cast<float>(40 + (d * 3 + h) % 55);
                r.par = light ? static_cast<float>((d * 5 + h * 13) % 1800) : 0.0f;
                // Rain falls on each sixth day, in hours 14 to 16 alone, at 0.0 to 2.9.
                r.rain = d % 6 == 0 && h >= 14 && h <= 16 ? static_cast<float>((d + y) % 30) / 10.0f : 0.0f;
                out.push_back(r);
            }
        }
    }
    return out;
}

std::string MakeHourlyMetText(int firstYear, int years)
{
    const int lastYear = firstYear + years - 1;
    return BuildHourlyMetText(nullptr, Record1FromDates(1, 1, firstYear, 31, 12, lastYear, 1),
                              MakeHourlyRecords(firstYear, years));
}
