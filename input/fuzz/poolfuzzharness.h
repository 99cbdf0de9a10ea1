#ifndef INPUT_FUZZ_POOLFUZZHARNESS_H
#define INPUT_FUZZ_POOLFUZZHARNESS_H

// One run of the readers of "NEWINI.OUT" and "newint.out" over arbitrary
// bytes, shared by the libFuzzer target and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <string>

namespace poolfuzz {

// "" when the readers kept their promises: a refusal names the file and a
// line and leaves the record untouched; a success leaves finite values and
// the hidden slots at 0.
std::string CheckPoolReaders(const uint8_t* data, std::size_t size);

} // namespace poolfuzz

#endif
