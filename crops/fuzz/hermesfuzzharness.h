#ifndef CROPS_FUZZ_HERMESFUZZHARNESS_H
#define CROPS_FUZZ_HERMESFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input read as a
// "HERMES.dat": nothing crashes; a refusal names file and line and leaves
// the caller's crops as they were; a text that reads is written (its own
// header groups the template) to a text that reads back to the very same
// crops and writes again to the same text. Returns "" when all holds, else
// what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace crops {

std::string CheckHermesFile(const uint8_t* data, std::size_t size);

} // namespace crops

#endif
