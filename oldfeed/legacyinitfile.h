#ifndef OLDFEED_LEGACYINITFILE_H
#define OLDFEED_LEGACYINITFILE_H

// The legacy initial-state file "qvinit.dat": per horizon the initial water
// and temperature, soil chemistry with its three salt-solid flags and eight
// ion concentrations, the fourteen organic-matter and nutrient pools with up
// to four phosphorus values, then the residual pesticides. Read into CMasteri.
//
// Example of a chemistry line (pH, flags, CO2 pressure, CEC, the five
// exchangeable fractions, adjustment factor), followed by the ions:
//   6.5 T F T 0.0003 12.0 0.6 0.05 0.2 0.05 0.1 0.25
//   10.0 2.0 3.0 4.0 5.0
//   6.0 7.0 8.0

struct CMasteri;

namespace oldfeed {

class LegacyText;

// Reads the whole file into i, which is zeroed first. nhor and npest are the
// horizon and pesticide counts of "nivor.dat" (0..10 and 0..3). Throws
// std::runtime_error "file:line: part: what" as ReadLegacyMainFile does.
void ReadLegacyInitFile(LegacyText& text, int nhor, int npest, CMasteri& i);

} // namespace oldfeed

#endif
