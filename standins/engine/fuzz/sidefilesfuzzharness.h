#ifndef STANDINS_ENGINE_FUZZ_SIDEFILESFUZZHARNESS_H
#define STANDINS_ENGINE_FUZZ_SIDEFILESFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input for the
// engine stand-in's readers of "FORGMOW.DAT" and "yearco2.dat": each read
// succeeds or is refused with "file:line: what", and what it accepts holds
// valid dates. Returns "" when all holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sidefilesfuzz {

std::string CheckSideFileReaders(const uint8_t* data, std::size_t size);

} // namespace sidefilesfuzz

#endif
