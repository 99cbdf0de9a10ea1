#ifndef SHARED_FUZZ_STEPJOURNALFUZZHARNESS_H
#define SHARED_FUZZ_STEPJOURNALFUZZHARNESS_H

// One run of the step journals' readers over arbitrary bytes, shared by the
// libFuzzer target and the corpus replay.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::fuzz {

// "" when the readers kept their promise: a journal (or a record of the
// names present, a run folder's mark, a scenario folder's identity) they
// accept names plain entries only and is written back to a text they read
// as the same; a run-file list's analysis line reads to one resolved path.
std::string CheckStepJournals(const uint8_t* data, std::size_t size);

} // namespace nivor::fuzz

#endif
