#ifndef CROPS_FUZZ_CROPLISTSFUZZHARNESS_H
#define CROPS_FUZZ_CROPLISTSFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input, read by the
// crop selection's list loaders as each crop file: nothing crashes, no entry
// holds a tab or a line end (the selected crops are split at tabs), the
// rewrite of old generic id lines changes nothing a second time, and a
// saved selection reads back the same. Returns "" when all holds.

#include <cstddef>
#include <cstdint>
#include <string>

namespace crops {

std::string CheckCropListLoaders(const uint8_t* data, std::size_t size);

} // namespace crops

#endif
