#ifndef DISTINPUT_FUZZ_FITTABLEFUZZHARNESS_H
#define DISTINPUT_FUZZ_FITTABLEFUZZHARNESS_H

// The check of the fit-table reader shared by its libFuzzer target and the
// test that replays the kept corpus: "" when the reader kept its promises.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::fuzz {

std::string CheckFitTableInput(const uint8_t* data, std::size_t size);

} // namespace nivor::fuzz

#endif
