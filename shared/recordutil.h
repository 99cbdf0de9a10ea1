#ifndef SHARED_RECORDUTIL_H
#define SHARED_RECORDUTIL_H

// Small helpers for the fixed-layout scenario records: counts read from an
// image may hold any value, and texts are fixed-width NUL-terminated arrays.

#include <cstddef>
#include <cstring>
#include <string>

// n limited to 0..max: a count used as a loop bound over an array of max.
inline int ClampCount(int n, int max)
{
    return n < 0 ? 0 : (n > max ? max : n);
}

// The text of a fixed-width field: up to the first NUL, never past the width
// (an image may hold a field without a terminator).
template <std::size_t N>
std::string RecordText(const char (&field)[N])
{
    const void* nul = std::memchr(field, '\0', N);
    return std::string(field, nul ? static_cast<const char*>(nul) - field : N);
}

// Stores text in a fixed-width field: at most N - 1 characters, the rest of
// the field NUL.
template <std::size_t N>
void SetRecordText(char (&field)[N], const std::string& text)
{
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}

#endif
