#ifndef SHARED_FUZZ_PROCTREEFUZZHARNESS_H
#define SHARED_FUZZ_PROCTREEFUZZHARNESS_H

// One run of the process-tree walk's readers (processtreewalk.h) over
// arbitrary bytes, shared by the libFuzzer target and the corpus replay:
// the bytes as a /proc/<pid>/stat line (whose process name anyone may
// choose) and as a /proc entry's name.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::fuzz {

// "" when the walk read the parent and the pid as a plain reading of the
// same text does: the number after the state that follows the last ')',
// refused (0, -1) when it is not there, not all digits or beyond a pid.
std::string CheckProcessTreeReaders(const uint8_t* data, std::size_t size);

} // namespace nivor::fuzz

#endif
