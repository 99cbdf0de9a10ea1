#ifndef WEATHER_FUZZ_BRKFUZZHARNESS_H
#define WEATHER_FUZZ_BRKFUZZHARNESS_H

// One run of the breakpoint file reader and the storm normaliser over
// arbitrary bytes, shared by the libFuzzer target and the test that replays
// its corpus.

#include <cstddef>
#include <cstdint>
#include <string>

namespace weatherfuzz {

// "" when the reader kept its promises: a refusal names file and line; the
// storms read have at least one pair, years 1-9999 and days 1-366; what the
// editor's writer makes of them reads back to the same text; and the
// normaliser either succeeds or reports malformed data.
std::string CheckBrkReader(const uint8_t* data, std::size_t size);

} // namespace weatherfuzz

#endif
