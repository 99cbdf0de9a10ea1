#ifndef MANAGEMENT_FUZZ_IRRIGATIONFUZZHARNESS_H
#define MANAGEMENT_FUZZ_IRRIGATIONFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input, read as a
// grid file into the hidden grid of every kind of irrigation rule and of the
// monthly limits: a refused file leaves the grid as it was; the rules then
// converted (every kind in use, per cent and centimetre options) stay
// within the record's counts (200 rules, 20 sets, 10 amounts and events);
// the record's rules rebuild into grids again; the monthly limits never
// exceed the record's 100 years. Returns "" when all holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace management {

std::string CheckIrrigationGrids(const uint8_t* data, std::size_t size);

} // namespace management

#endif
