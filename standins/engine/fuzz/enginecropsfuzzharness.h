#ifndef STANDINS_ENGINE_FUZZ_ENGINECROPSFUZZHARNESS_H
#define STANDINS_ENGINE_FUZZ_ENGINECROPSFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input, read as
// each of the stand-in engine's crop files: nothing crashes and every
// refusal names the file and a line. Returns "" when all holds.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::standin {

std::string CheckEngineCropReaders(const uint8_t* data, std::size_t size);

} // namespace nivor::standin

#endif
