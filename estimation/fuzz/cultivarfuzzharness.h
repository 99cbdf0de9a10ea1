#ifndef ESTIMATION_FUZZ_CULTIVARFUZZHARNESS_H
#define ESTIMATION_FUZZ_CULTIVARFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input: the first
// byte chooses the crop model type, the first line is a crop-selection line
// (giving the key and the tab label), the rest is a cultivar file. The reader
// never fails, gives only finite values, reads only the type's coefficients
// and names a problem line inside the file. Returns "" when all holds.

#include <cstddef>
#include <cstdint>
#include <string>

namespace estimation {

std::string CheckCultivarReader(const uint8_t* data, std::size_t size);

} // namespace estimation

#endif
