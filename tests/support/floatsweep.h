#ifndef TESTS_FLOATSWEEP_H
#define TESTS_FLOATSWEEP_H

// Floats for comparing a formatter with printf: the given values, then bit
// patterns a fixed odd step apart across every exponent, signs, subnormals
// and the largest values included.

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<float> FloatSweep(std::vector<float> values)
{
    for (uint32_t bits = 0x00000001u; bits < 0xFF000000u; bits += 0x00F3A5C7u) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(f);
    }
    return values;
}

#endif
