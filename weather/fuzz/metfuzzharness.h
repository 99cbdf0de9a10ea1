#ifndef WEATHER_FUZZ_METFUZZHARNESS_H
#define WEATHER_FUZZ_METFUZZHARNESS_H

// One run of the weather file readers over arbitrary bytes, shared by the
// libFuzzer target and the test that replays its corpus. The bytes are read
// as a daily and as an hourly file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace weatherfuzz {

// "" when the readers kept their promises: a refusal names file and line;
// a success holds records of years 1-9999 with days within their year, and
// what the writer makes of them reads back to the same text.
std::string CheckMetReaders(const uint8_t* data, std::size_t size);

} // namespace weatherfuzz

#endif
