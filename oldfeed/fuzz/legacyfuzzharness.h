#ifndef OLDFEED_FUZZ_LEGACYFUZZHARNESS_H
#define OLDFEED_FUZZ_LEGACYFUZZHARNESS_H

// One run of the legacy readers over arbitrary bytes, shared by the libFuzzer
// target and the test that replays its corpus. The input is split at its
// first NUL byte: the text before is read as "nivor.dat", the text after as
// "qvinit.dat" (with the counts the first gave, or counts taken from the
// input's size when it failed).

#include <cstddef>
#include <cstdint>
#include <string>

namespace oldfeed {

// "" when the readers kept their promises on this input: a failure carries a
// "file:line: ..." message, a success leaves every count within its record.
std::string CheckLegacyReaders(const uint8_t* data, std::size_t size);

} // namespace oldfeed

#endif
