#ifndef SHARED_FUZZ_ENGINEINPUTFUZZHARNESS_H
#define SHARED_FUZZ_ENGINEINPUTFUZZHARNESS_H

// One run of the engine-input writer over store images changed by
// arbitrary bytes, shared by the libFuzzer target and the corpus replay.
// The images of the site, management and settings records start zero; the
// input is a list of 8-byte patches: record (byte 0 modulo 3), byte offset
// (bytes 1-3, little-endian, modulo the image size) and four bytes written
// there.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::fuzz {

// "" when the writer either wrote its text or refused with a message that
// names the field ("\"newout.dat\" was not written: ...").
std::string CheckEngineInputWriter(const uint8_t* data, std::size_t size);

} // namespace nivor::fuzz

#endif
