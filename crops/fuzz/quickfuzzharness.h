#ifndef CROPS_FUZZ_QUICKFUZZHARNESS_H
#define CROPS_FUZZ_QUICKFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input, read as
// the quick plant and turf files: nothing crashes, every
// refusal and warning names file and line, and what a reader takes is
// written to a text that reads back and writes again to the same text.
// Returns "" when all holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace crops {

std::string CheckQuickReaders(const uint8_t* data, std::size_t size);

} // namespace crops

#endif
