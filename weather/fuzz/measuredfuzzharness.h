#ifndef WEATHER_FUZZ_MEASUREDFUZZHARNESS_H
#define WEATHER_FUZZ_MEASUREDFUZZHARNESS_H

// One run of the readers of measured weather over arbitrary bytes, shared
// by the libFuzzer target and the test that replays its corpus: the bytes
// are read as a daily and as an hourly weather file by the breakpoint
// conversions, and pasted into the grids of the creation dialogs.

#include <cstddef>
#include <cstdint>
#include <string>

namespace weatherfuzz {

// "" when the readers kept their promises: a refusal names file and line;
// the storms made read back from the file they are written to; a grid that
// passes its check makes a weather file that reads back with every row.
std::string CheckMeasuredReaders(const uint8_t* data, std::size_t size);

} // namespace weatherfuzz

#endif
