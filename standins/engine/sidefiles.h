#ifndef STANDINS_ENGINE_SIDEFILES_H
#define STANDINS_ENGINE_SIDEFILES_H

// The management side files the engine reads when a scenario has them:
// "FORGMOW.DAT", the cuttings of forage crops (eight lines skipped, then per
// line six numbers: treatment, date as yyyyddd, residual biomass, percent
// left, vegetative reset, residual height), and "yearco2.dat", the CO2
// concentration per year (per line two integers: year, ppm). Blank lines
// are skipped; any other line that is not that is refused.

#include <string>
#include <vector>

namespace nivor::standin {

struct Cutting {
    int treatment = 0, year = 0, dayOfYear = 0, vegetative = 0;
    float biomass = 0, leavePercent = 0, height = 0;
};

struct YearCo2 {
    int year = 0, ppm = 0;
};

// false with "name:line: what".
bool ParseCuttings(const std::string& text, const std::string& name, std::vector<Cutting>& out, std::string& error);
bool ParseYearCo2(const std::string& text, const std::string& name, std::vector<YearCo2>& out, std::string& error);

struct SideFiles {
    std::vector<Cutting> cuttings;
    std::vector<YearCo2> co2;
};

// Reads both files from the current folder, whatever the case of their
// names; a missing file is no error.
bool ReadSideFiles(SideFiles& out, std::string& error);

} // namespace nivor::standin

#endif
