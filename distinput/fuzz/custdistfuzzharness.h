#ifndef DISTINPUT_FUZZ_CUSTDISTFUZZHARNESS_H
#define DISTINPUT_FUZZ_CUSTDISTFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input: the first
// byte chooses the property, the rest is a "QVCustomDistribution.dat". The
// reader never fails and no value it reads holds the section mark "=";
// writing the sets it read back into their section reads back as the same
// sets; the banner written on first use holds no sets, and sets written into
// it read back as written.
// Returns "" when all holds.

#include <cstddef>
#include <cstdint>
#include <string>

namespace distinput {

std::string CheckCustomDistribution(const uint8_t* data, std::size_t size);

} // namespace distinput

#endif
