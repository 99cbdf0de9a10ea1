#ifndef POOLINIT_FUZZ_POOLINITFUZZHARNESS_H
#define POOLINIT_FUZZ_POOLINITFUZZHARNESS_H

// One run of "POOLINIT.DAT" through the reader and, when read, the model,
// shared by the libFuzzer target and the corpus replay. The model runs at
// most kFuzzDays days (the run's length is the one thing changed), so that
// every input stays quick.

#include <cstddef>
#include <cstdint>
#include <string>

namespace poolinit {

constexpr int kFuzzDays = 20;

// "" when the input was refused with "POOLINIT.DAT:line: ..." or read and
// run (a stop of the model is a run).
std::string CheckPoolInitInput(const uint8_t* data, std::size_t size);

} // namespace poolinit

#endif
