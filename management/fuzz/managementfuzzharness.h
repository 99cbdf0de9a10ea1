#ifndef MANAGEMENT_FUZZ_MANAGEMENTFUZZHARNESS_H
#define MANAGEMENT_FUZZ_MANAGEMENTFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input, read as a
// "FORGMOW.DAT" and as a "yearco2.dat": every read either succeeds or is
// refused with "file:line: what"; cuttings that the dialog accepts are
// written to a file that reads back to the same dates, and a CO2 series is
// written to a file that reads back to the same pairs. Returns "" when all
// holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace managementfuzz {

std::string CheckManagementReaders(const uint8_t* data, std::size_t size);

} // namespace managementfuzz

#endif
