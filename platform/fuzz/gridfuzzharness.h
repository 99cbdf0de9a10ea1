#ifndef PLATFORM_FUZZ_GRIDFUZZHARNESS_H
#define PLATFORM_FUZZ_GRIDFUZZHARNESS_H

// One run of the grid's readers over arbitrary bytes, shared by the
// libFuzzer target and the corpus replay. The input is split at its first
// NUL byte: the text before is read as a grid file, the text after is
// pasted into that grid (or, when the file was refused, into a grid with a
// column of every cell type) and read as typed dates.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// "" when the grid kept its promises: a refused file names file and line
// and leaves the grid as it was, a read one saves to a text that reads back
// the same, pasted cells hold values of their types.
std::string CheckGridInput(const uint8_t* data, std::size_t size);

} // namespace platform

#endif
