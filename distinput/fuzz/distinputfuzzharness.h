#ifndef DISTINPUT_FUZZ_DISTINPUTFUZZHARNESS_H
#define DISTINPUT_FUZZ_DISTINPUTFUZZHARNESS_H

// The fuzz check of the distributed-input readers: the input, cut at NUL bytes, is a RUNLHS
// sample file, a parameter value file, a template, a comparison file and a "nivor.dat". Each
// goes through its reader (the template filled with the value file's values, the comparison
// through the fit tables, "nivor.dat" through the hydraulic check). "" when every refusal
// named its file and line and every accepted text gave well-formed results.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::fuzz {

std::string CheckDistInputInput(const uint8_t* data, std::size_t size);

} // namespace nivor::fuzz

#endif
