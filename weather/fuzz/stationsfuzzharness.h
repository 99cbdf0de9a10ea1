#ifndef WEATHER_FUZZ_STATIONSFUZZHARNESS_H
#define WEATHER_FUZZ_STATIONSFUZZHARNESS_H

// One run of the weather generator's station list reader over arbitrary
// bytes, shared by the libFuzzer target and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <string>

namespace weatherfuzz {

// "" when the reader kept its promises: a refusal names file and line; every
// station kept has a name of at most 37 characters, a state code of at most
// two digits and an identifier of at most four, and comes from a line of the
// text, in order.
std::string CheckStationsReader(const uint8_t* data, std::size_t size);

} // namespace weatherfuzz

#endif
