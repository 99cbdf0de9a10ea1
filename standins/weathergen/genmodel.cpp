/*
 * Simulates a station's weather day by day and writes it out as the text of the daily, breakpoint
 * and snow files. GenerateWeather owns a single random stream seeded from the station and begin
 * year, and MakeStorm draws from the same stream, so adding, dropping or reordering a draw changes
 * the weather that follows. Rain is kept in inches, which the breakpoint text prints as they are
 * and the daily text converts back to millimetres. The text writers only read the days and draw
 * nothing.
 */
#include "standins/weathergen/genmodel.h"

#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using nivor::StrFormat;

namespace weathergen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMmPerInch = 25.4;

// splitmix64: the same numbers on every platform and library.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    double Uniform() // [0, 1)
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits fill a double's precision and the factor is 2 to the power -53, so the
        // result stays below 1.
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t m_state;
};

// Through the January value at mid-January and the July value half a year later.
double Seasonal(double jan, double jul, int dayOfYear)
{
    const double mean = (jan + jul) / 2, amplitude = (jul - jan) / 2;
    // With jan 0 and jul 20 the mean and amplitude are 10: day 15 has cosine 1 and gives 0, half a
    // year later the cosine is -1 and gives 20.
    return mean - amplitude * std::cos(2 * kPi * (dayOfYear - 15) / 365.25);
}

float Round(double v, double step) { return static_cast<float>(std::round(v / step) * step); }

// Every fourth year, as the workbench's weather readers count days of the year.
bool IsLeap(int y) { return y % 4 == 0; }

Storm MakeStorm(float inches, Random& random)
{
    Storm s;
    // For 0.5 inches this gives 2 + 2 = 4 pairs and a duration of 45 + 75 = 120 minutes.
    const int pairs = 2 + std::min(4, static_cast<int>(inches / 0.2f));
    const int duration = std::clamp(static_cast<int>(std::lround(45 + 150 * inches)), 30, 600);
    // Leaves room for the whole duration before minute 1440, so a storm does not cross midnight.
    const int start = static_cast<int>(random.Uniform() * (1440 - duration));
    std::vector<double> cumulative(pairs, 0.0);
    // Each step adds at least 0.2, so the last sum, the divisor below, is above zero.
    for (int j = 1; j < pairs; ++j)
        cumulative[j] = cumulative[j - 1] + 0.2 + random.Uniform();
    for (int j = 0; j < pairs; ++j) {
        // The last pair takes inches as it is, so that the storm ends on exactly the day's rain.
        const float depth = j + 1 == pairs ? inches : Round(inches * cumulative[j] / cumulative[pairs - 1], 0.001);
        s.depths.push_back(depth);
        // Multiplying before the integer division spreads the pairs evenly and hits the end: 120
        // minutes and 4 pairs give offsets 0, 40, 80 and 120.
        s.minutes.push_back(start + duration * j / (pairs - 1));
    }
    return s;
}

std::string Rule(char c, int n, const char* end = "") { return std::string(static_cast<std::size_t>(n), c) + end; }

std::string StationLabel(const StationParams& p) { return StrFormat("%d-%d", p.stateCode, p.id); }

} // namespace

std::vector<GeneratedDay> GenerateWeather(const StationParams& p, int beginYear, int years)
{
    // Identifier and year each have four decimal digits to themselves within the readers' ranges,
    // so different requests get different seeds: state 12, station 345, year 2000 gives
    // 1203452000.
    Random random((static_cast<uint64_t>(p.stateCode) * 10000 + static_cast<uint64_t>(p.id)) * 10000 +
                  static_cast<uint64_t>(beginYear));
    std::vector<GeneratedDay> days;
    bool wet = false;
    for (int year = beginYear; year < beginYear + years; ++year) {
        const int length = IsLeap(year) ? 366 : 365;
        for (int doy = 1; doy <= length; ++doy) {
            GeneratedDay d;
            d.year = year;
            d.dayOfYear = doy;
            // Yesterday's wet picks the probability and is then overwritten with today's. It
            // starts as dry and carries over the turn of a year.
            wet = random.Uniform() < (wet ? p.pWetAfterWet : p.pWetAfterDry);
            if (wet) {
                // Inverts the exponential distribution. Uniform stays below 1, so the logarithm
                // never gets 0; a mean of 10 mm and a draw of 0.5 give 6.93 mm, or 0.273 inches.
                const double mm = -p.wetDayRain * std::log(1.0 - random.Uniform());
                // The lower bound of 0.02 keeps rain above zero on a wet day, so rain and storm
                // are present or absent together.
                d.rainInches = std::clamp(Round(mm / kMmPerInch, 0.001), 0.02f, 3.5f);
                d.storm = MakeStorm(d.rainInches, random);
            }
            const double tmax = Seasonal(p.tmaxJan, p.tmaxJul, doy) + 3 * (2 * random.Uniform() - 1) - (wet ? 2 : 0);
            const double tmin = Seasonal(p.tminJan, p.tminJul, doy) + 2.5 * (2 * random.Uniform() - 1) + (wet ? 1 : 0);
            d.tmin = Round(tmin, 0.1);
            // Noise and the wet-day shifts could bring the maximum below the minimum, so it is
            // held about a degree above it.
            d.tmax = std::max(Round(tmax, 0.1), Round(tmin + 1, 0.1));
            const double rad = Seasonal(p.radJan, p.radJul, doy) * (wet ? 0.55 : 1.0) * (0.9 + 0.2 * random.Uniform());
            d.radiation = Round(std::clamp(rad, 0.5, 40.0), 0.1);
            d.par = Round(d.radiation * 2.0, 0.1);
            d.wind = Round(p.wind * (0.6 + 0.8 * random.Uniform()), 0.1);
            d.humidity = Round(std::clamp(p.humidity + (wet ? 15 : 0) + 10 * (2 * random.Uniform() - 1), 5.0, 100.0), 1);
            days.push_back(d);
        }
    }
    return days;
}

std::string DailyWeatherText(const StationParams& p, const std::vector<GeneratedDay>& days)
{
    std::vector<std::string> lines = {
        Rule('=', 79),
        "=",
        "=                         N I V O R 2",
        "=          Generated daily weather of station " + StationLabel(p),
        "=",
        "= DAILY METEOROLOGICAL DATA",
        "= RECORD 1: beginning date [yyyy mm dd], ending date [yyyy mm dd],",
        "=           indicator flag for daily (=0) or hourly (=1) input",
        Rule('=', 79, "+"),
    };
    // Needs at least one day, as front and back of an empty vector are undefined.
    const GeneratedDay& first = days.front();
    const GeneratedDay& last = days.back();
    int d1 = 0, m1 = 0, d2 = 0, m2 = 0;
    DayOfYearToMonthDay(first.dayOfYear, &d1, &m1, first.year);
    DayOfYearToMonthDay(last.dayOfYear, &d2, &m2, last.year);
    lines.push_back(StrFormat("    %d %d %d    %d %d %d   0", first.year, m1, d1, last.year, m2, d2));
    for (const char* l : {"= RECORD 2...N DAILY DATA: day of the year, year, Tmin [C], Tmax [C],",
                          "=   wind run [km/day], sw rad [MJ/m^2/day], pan evap [cm/day], relative",
                          "=   humidity [%], PAR [moles/m2/day], rainfall [mm]",
                          "= Day Year  Tmin   Tmax    U       Rad   E-pan  RH  PAR  Rain"})
        lines.push_back(l);
    lines.push_back(Rule('=', 78, "+"));
    for (const GeneratedDay& d : days)
        lines.push_back(StrFormat("   %d   %d   %g   %g   %g   %g   %g   %g   %g    %g", d.dayOfYear, d.year,
                                  double(d.tmin), double(d.tmax), double(d.wind), double(d.radiation), 0.0,
                                  double(d.humidity), double(d.par),
                                  double(static_cast<float>(d.rainInches * kMmPerInch))));
    return nivor::JoinLines(lines, nivor::LineEnd::CRLF);
}

std::string BreakpointText(const StationParams& p, const std::vector<GeneratedDay>& days)
{
    std::vector<std::string> lines = {
        Rule('=', 79),
        "=",
        "=                         N I V O R 2",
        "=            Generated breakpoint rainfall of station " + StationLabel(p),
        "=",
        "=",
        "==       B R E A K P O I N T  R A I N F A L L   D A T A",
        "==",
        "== Rec 1: calendar code: =1 - date counted as Julian days",
        "== Rec 2: control info for a breakpoint event:",
        "==        year, date, no. breakpoints, midnight (day spanning, 1=yes)",
        "==        code, total storm depth [in]",
        "== Rec 3: pairs of cum storm dep [in] & clock time [min],",
        "==        5 pairs per rec",
        "== REPEAT Rec 3 to complete data for an event",
        "==",
        "== REPEAT Rec's 2 & 3 for subsequent events",
        "=",
        Rule('=', 79),
        "1",
    };
    for (const GeneratedDay& d : days) {
        if (d.storm.depths.empty())
            continue;
        const std::size_t n = d.storm.depths.size();
        lines.push_back(StrFormat("%9d%9d%9zu%9d%9.3f", d.year, d.dayOfYear, n, 0, double(d.rainInches)));
        std::string row;
        for (std::size_t j = 0; j < n; ++j) {
            row += StrFormat("%9.3f %9d", double(d.storm.depths[j]), d.storm.minutes[j]);
            // Ends a row after five pairs or at the storm's last pair, so 6 pairs make rows of 5
            // and 1, and 5 pairs leave no empty row.
            if (j % 5 == 4 || j + 1 == n) {
                lines.push_back(row);
                row.clear();
            }
        }
    }
    return nivor::JoinLines(lines, nivor::LineEnd::CRLF);
}

std::string SnowText(const StationParams& p)
{
    // Only the station label varies; the values are the same for every station.
    return nivor::JoinLines(
        {
            Rule('=', 79),
            "= NIVOR2 snowpack parameters of generated station " + StationLabel(p) + " (one value a line)",
            Rule('=', 79),
            "0.0      = temperature below which precipitation falls as snow [C]",
            "2.0      = temperature above which precipitation falls as rain [C]",
            "0.25     = degree-day melt factor [cm/C/day]",
            "0.80     = albedo of fresh snow [0..1]",
            "0.30     = density of fresh snow [g/cm3]",
            "0.05     = liquid water holding capacity of the pack [fraction]",
        },
        nivor::LineEnd::CRLF);
}

} // namespace weathergen
