#ifndef OBSERVED_FUZZ_EXPDATAFUZZHARNESS_H
#define OBSERVED_FUZZ_EXPDATAFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input read as
// "expdata.dat": the strict reader either accepts it or refuses it with
// "expdata.dat:line: what"; an accepted file written again by the writer
// reads back to the same flags, depths and sections; the editor's
// forgiving finders read any input without failing and find every layer
// section the strict reader found; every measurement page reads the input
// as its section, and what it writes from that reads back to the same text. Returns "" when all holds, else what
// failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace observed {

std::string CheckExpDataReaders(const uint8_t* data, std::size_t size);

} // namespace observed

#endif
