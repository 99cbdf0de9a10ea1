#ifndef CROPS_FUZZ_DSSATFUZZHARNESS_H
#define CROPS_FUZZ_DSSATFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input, read as a
// DSSAT cultivar file and as a DSSAT control file: every read either
// succeeds or is refused with "file:line: what"; a cultivar that reads and
// whose coefficients fit is written as a line that reads back to the same
// line; a control file that reads is written to a text that reads back to
// the same values and writes again to the same text. Returns "" when all holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace crops {

std::string CheckDssatReaders(const uint8_t* data, std::size_t size);

} // namespace crops

#endif
