#ifndef OLDFEED_LEGACYMAINFILE_H
#define OLDFEED_LEGACYMAINFILE_H

// The legacy main input file "nivor.dat": 37 sections, each introduced by
// comment lines beginning with "=", read into the site record (CMasterp) and
// the management record (CMasterm). Site, soil horizons, water, heat and
// energy, residue, chemistry, pesticides and nutrient pools come first; then
// the rotation crops, plantings, manure, fertiliser, best management
// practices, pesticide applications, tillage, tile head gate and irrigation.
//
// Example of the first section (area, elevation, aspect, latitude, slope,
// longitude, climate zone, CO2):
//   =  SITE DESCRIPTION
//   1.000  300.0  0.0  0.7330383  0.01  1.815142  2  330

#include <string>
#include <vector>

struct CMasterp;
struct CMasterm;

namespace oldfeed {

class LegacyText;

// What the reading leaves besides the two records.
struct LegacyMainInfo {
    // The pesticide count as the pesticide section gives it; the clean-up
    // may set npest to 0, but the initial-state file is read with this one.
    int pesticideCountRead = 0;
    // Grid files of irrigation schedules that the import removes from the
    // scenario folder once the images are written ("ITDeficit.ss2", ...).
    std::vector<std::string> gridFilesToRemove;
};

// Reads the whole file into p and m, which are zeroed first. Throws
// std::runtime_error "file:line: part: what" when the file ends early, a count
// is out of range or a value is not a number.
void ReadLegacyMainFile(LegacyText& text, CMasterp& p, CMasterm& m, LegacyMainInfo& info);

} // namespace oldfeed

#endif
