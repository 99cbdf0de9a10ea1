#ifndef SHARED_FUZZ_FUZZINPUT_H
#define SHARED_FUZZ_FUZZINPUT_H

// Helpers the fuzz checks share: cutting one input into the texts it feeds
// to several readers, and a private folder for readers that take files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nivor::fuzz {

// The input split at NUL bytes into at most `parts` texts (the last one
// keeps any further NULs); missing parts are empty.
std::vector<std::string> SplitInput(const uint8_t* data, std::size_t size, std::size_t parts);

// A folder of its own in memory (or under the system's temporary folder),
// made on first use, emptied on every call, and removed when the process
// ends.
const std::string& FreshFolder();

// "" when `message` starts with "label:" followed by a line number and ": "
// (or just "label: "), else a description of the fault.
std::string CheckFileLineMessage(const std::string& message, const std::string& label);

} // namespace nivor::fuzz

#endif
