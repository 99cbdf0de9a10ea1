#ifndef STANDINS_WEATHERGEN_FUZZ_GENFUZZHARNESS_H
#define STANDINS_WEATHERGEN_FUZZ_GENFUZZHARNESS_H

// One run of the stand-in weather generator's readers over arbitrary bytes,
// shared by the libFuzzer target and the test that replays its corpus. The
// first byte picks the file ('i' "zep90.inp", 'u' "zep90.usr", anything
// else "zepparam.dat"); the rest is its text. Stations that are accepted
// are run for a year.

#include <cstddef>
#include <cstdint>
#include <string>

namespace weathergenfuzz {

// "" when the readers kept their promises: a refusal names file and line,
// what is accepted lies within the documented ranges, and the weather of an
// accepted station keeps Tmax >= Tmin, rain >= 0 and storms that add up to
// their day's rain within the day.
std::string CheckGeneratorReaders(const uint8_t* data, std::size_t size);

} // namespace weathergenfuzz

#endif
