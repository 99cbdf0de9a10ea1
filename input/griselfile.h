#ifndef INPUT_GRISELFILE_H
#define INPUT_GRISELFILE_H

// "Grisel.dat", the erosion inputs the engine reads from the scenario
// folder: the enrichment flag, field and slope values, the soil erodibility
// and, for up to ten periods of the year, the day each period starts on
// with its C, P and N factors (soil loss ratio, contouring factor,
// Manning's n). Comment lines containing "=" open the file; the writer
// copies them from the old file or from the database's "GRISEL.hdr".
//
// The field's area and slope live in the site record: the file's own area
// line is written from the record and skipped on reading, and the slope is
// kept as its tangent.

#include <array>
#include <string>
#include <vector>

constexpr int kErosionPeriods = 10;
constexpr int kErosionFactors = 3; // C, P, N
constexpr double kRadiansPerDegree = 0.017453292;

struct GriselData {
    bool enrichment = true;
    float clayArea = 20.0f;      // specific surface area of clay particles, m^2/g
    float drainageArea = 0.0f;   // ha
    float slopeLength = 1.0f;    // m
    float slopeDegrees = 0.0f;   // overland flow profile
    float erodibility = 0.005f;  // (tons/ac)/English EI
    // Start day of each period as text; "-1" for a period not in use.
    std::array<std::string, kErosionPeriods> dates{};
    // Factor texts by factor row and period; "" where the file gives none.
    std::array<std::array<std::string, kErosionPeriods>, kErosionFactors> factors{};
    // The periods in use: those before the first "-1" of dates.
    int Periods() const;
};

// The values of a page with no file: one period from day 1 with factors 0.01.
GriselData DefaultGrisel(float slopeDegrees);

// Reads the file's text. false with "file:line: what" in error when a value
// does not convert or the file ends early; `data` then holds what was read.
bool ReadGrisel(const std::string& text, const std::string& fileName, GriselData& data, std::string& error);

// The comment lines at the head of a text: up to the first empty line or
// line without "=".
std::vector<std::string> GriselHeader(const std::string& text);

// The file's text: header lines, then the data lines with `periods`
// periods (dates 2..periods after "001", factors of periods 1..periods;
// with no period the date and factor lines are empty).
std::string FormatGrisel(const GriselData& data, float fieldArea, int periods,
                         const std::vector<std::string>& header);

// The periods written: those with a date (neither "-1" nor "0"), cut to the
// factor columns holding data; `chopped` tells whether a cut was needed
// (fewer factor columns than dates, or a factor row without data).
int WrittenPeriods(int datedPeriods, int factorDataColumns, int factorDataRows, bool& chopped);

inline constexpr const char* kChoppedDatesMessage =
    "Soil Erosion:\n All open rows in the C/P/N Facts must have had supplied data.\n Chopped off invalid CDates.";

#endif
