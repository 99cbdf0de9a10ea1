#include "shared/randomseed.h"

#include <chrono>

namespace nivor {

int SeedGenerator::Next()
{
    for (;;) {
        // The classic 32-bit linear congruential step; bits 16..30 are the
        // value, as 15-bit C library generators have long done.
        m_state = m_state * 214013u + 2531011u;
        const int v = static_cast<int>((m_state >> 16) & 0x7FFFu);
        if (v != 0)
            return v;
    }
}

int RandomizeSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    SeedGenerator g(static_cast<uint32_t>(ns ^ (ns >> 32)));
    g.Next();
    return g.Next();
}

} // namespace nivor
