#ifndef SHARED_RANDOMSEED_H
#define SHARED_RANDOMSEED_H

// The "Randomize Seed" buttons of the sampling pages: a start seed for the
// sampling programs, 1 to 32767. The C library's rand() runs to 2^31-1 here
// and a seed of 0 is no seed to those programs, so the draws come from a
// 15-bit generator of our own that skips 0.

#include <cstdint>

namespace nivor {

class SeedGenerator {
public:
    explicit SeedGenerator(uint32_t seed) : m_state(seed) {}
    // Next value, 1..32767.
    int Next();

private:
    uint32_t m_state;
};

// A seed drawn from a generator started on the current time: the first draw
// is discarded, the second returned (1..32767).
int RandomizeSeed();

} // namespace nivor

#endif
