#ifndef STANDINS_PEST_FUZZ_PESTFUZZHARNESS_H
#define STANDINS_PEST_FUZZ_PESTFUZZHARNESS_H

// The fuzz check of the suite stand-in's readers: one input, cut at NUL
// bytes, becomes a control file, a template, an instruction file with a
// model output, a par2par input, a Jacobian and a protocol line. Each must
// be read or refused with "file:line: what"; "" when all behaved.

#include <cstddef>
#include <cstdint>
#include <string>

namespace pestfuzz {

std::string CheckPestReaders(const uint8_t* data, std::size_t size);

} // namespace pestfuzz

#endif
