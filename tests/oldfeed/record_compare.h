#ifndef TESTS_OLDFEED_RECORD_COMPARE_H
#define TESTS_OLDFEED_RECORD_COMPARE_H

// Compares two records word by word and names every 4-byte word that
// differs by its byte offset, as float and as int, so a failure points at
// the field through the record's offset table.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

template <typename Record>
void ExpectSameRecord(const Record& expected, const Record& actual, const char* name)
{
    static_assert(sizeof(Record) % 4 == 0);
    const auto* e = reinterpret_cast<const unsigned char*>(&expected);
    const auto* a = reinterpret_cast<const unsigned char*>(&actual);
    int reported = 0;
    for (std::size_t off = 0; off < sizeof(Record); off += 4) {
        if (std::memcmp(e + off, a + off, 4) == 0)
            continue;
        float ef, af;
        int32_t ei, ai;
        std::memcpy(&ef, e + off, 4);
        std::memcpy(&af, a + off, 4);
        std::memcpy(&ei, e + off, 4);
        std::memcpy(&ai, a + off, 4);
        ADD_FAILURE() << name << " offset " << off << ": expected " << ef << " (int " << ei << "), got " << af
                      << " (int " << ai << ")";
        if (++reported == 40)
            return;
    }
}

#endif
