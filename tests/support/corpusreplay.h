#ifndef TESTS_SUPPORT_CORPUSREPLAY_H
#define TESTS_SUPPORT_CORPUSREPLAY_H

// Replays a kept fuzzing corpus (a folder under tests/data) through the
// check its libFuzzer target runs, so every input the fuzzer found, and
// every fault once fixed, is checked by the ordinary test build too.
//
//   TEST(GridCorpus, ...) { ReplayCorpus("platform/fuzz-grid", platform::CheckGridInput); }

#include <cstddef>
#include <cstdint>
#include <string>

using FuzzCheck = std::string (*)(const uint8_t* data, std::size_t size);

// Expects "" from the check for every file of the folder, and at least one file.
void ReplayCorpus(const std::string& folder, FuzzCheck check);

#endif
