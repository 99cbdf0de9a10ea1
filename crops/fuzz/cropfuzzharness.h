#ifndef CROPS_FUZZ_CROPFUZZHARNESS_H
#define CROPS_FUZZ_CROPFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input, read both
// as a "plgen.dat" and as a "plname.qvq": every read either succeeds or is
// refused with "file:line: what", and a crop file that reads is written
// back to a text that reads again to the same crops and the same text.
// Returns "" when all holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace crops {

std::string CheckCropReaders(const uint8_t* data, std::size_t size);

} // namespace crops

#endif
