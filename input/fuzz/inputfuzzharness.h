#ifndef INPUT_FUZZ_INPUTFUZZHARNESS_H
#define INPUT_FUZZ_INPUTFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input, read both
// as a "Grisel.dat" and as a "canopy.dat": every read either succeeds or is
// refused with "file:line: what", and a file that reads is written back to
// a text that reads again to the same periods and rows. Returns "" when all
// holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace inputfuzz {

std::string CheckInputReaders(const uint8_t* data, std::size_t size);

} // namespace inputfuzz

#endif
