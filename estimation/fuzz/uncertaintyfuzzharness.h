#ifndef ESTIMATION_FUZZ_UNCERTAINTYFUZZHARNESS_H
#define ESTIMATION_FUZZ_UNCERTAINTYFUZZHARNESS_H

// The fuzz check of the uncertainty readers: the input, cut at NUL bytes,
// is a control file, a matrix or uncertainty file, a sampling input file
// and a sample file. Each goes through its reader (and the sampling),
// then all four through the runs' file steps in a private folder. "" when
// every refusal named its file and line and nothing broke.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::fuzz {

std::string CheckUncertaintyInput(const uint8_t* data, std::size_t size);

} // namespace nivor::fuzz

#endif
