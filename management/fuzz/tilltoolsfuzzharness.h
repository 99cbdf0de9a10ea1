#ifndef MANAGEMENT_FUZZ_TILLTOOLSFUZZHARNESS_H
#define MANAGEMENT_FUZZ_TILLTOOLSFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input: read as
// "TillTools.qvq" it either lists at most 30 implements, each with a depth
// of 0-300 cm and a name of at most 80 characters without a tab, or is
// refused with "TillTools.qvq:line: what"; read as a typed date, a date
// that reads is a day of its year that comes back the same through the
// grid's month-day-year form. Returns "" when all holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace management {

std::string CheckTillToolsReaders(const uint8_t* data, std::size_t size);

} // namespace management

#endif
