#ifndef SHARED_FUZZ_CONVERSIONSFUZZHARNESS_H
#define SHARED_FUZZ_CONVERSIONSFUZZHARNESS_H

// One run of the checked number conversions and the calendar functions over
// arbitrary bytes, shared by the libFuzzer target and the corpus replay.
// The first 32 bytes are eight ints and a double for the calendar and the
// float-to-int helpers (missing bytes read as zero); the rest is the text
// every parser reads.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::fuzz {

// "" when every conversion kept its promise: a parsed value within its
// type and finite, a refusal leaving the output alone, a date function
// giving a date of the calendar or its refusal.
std::string CheckConversions(const uint8_t* data, std::size_t size);

} // namespace nivor::fuzz

#endif
