#ifndef TESTS_SUPPORT_CORPUSREPLAY_H
#define TESTS_SUPPORT_CORPUSREPLAY_H

// Replays a fuzzing corpus kept under tests/data: every file is handed to
// the fuzz target's check, which must answer "" (the test fails with the
// file and the answer otherwise). The corpus must hold at least one file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

using CorpusCheck = std::function<std::string(const uint8_t* data, std::size_t size)>;

void ReplayCorpus(const std::string& relative, const CorpusCheck& check);

#endif
