#ifndef TESTS_SHARED_IMAGE_BUILDER_H
#define TESTS_SHARED_IMAGE_BUILDER_H

// Store images built by hand, value by value at their byte offsets, so the
// tests check the records against the documented layouts rather than
// against the record declarations themselves.

#include <cstdint>
#include <cstring>
#include <string>

class Image {
public:
    explicit Image(std::size_t size, char fill = 0) : m_bytes(size, fill) {}

    Image& i32(std::size_t off, int32_t v) { return put(off, &v, 4); }
    Image& f32(std::size_t off, float v) { return put(off, &v, 4); }
    Image& f64(std::size_t off, double v) { return put(off, &v, 8); }
    Image& u8(std::size_t off, uint8_t v) { return put(off, &v, 1); }
    Image& text(std::size_t off, const std::string& s) { return put(off, s.data(), s.size()); }

    const std::string& bytes() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

private:
    Image& put(std::size_t off, const void* v, std::size_t n)
    {
        std::memcpy(&m_bytes.at(off + n - 1) - (n - 1), v, n);
        return *this;
    }
    std::string m_bytes;
};

// The raw bytes of a record, and values read from them at byte offsets.
template <typename Record>
std::string BytesOf(const Record& r)
{
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

template <typename T, typename Record>
T At(const Record& r, std::size_t off)
{
    T v;
    std::memcpy(&v, reinterpret_cast<const char*>(&r) + off, sizeof v);
    return v;
}

// Fills a record with a repeatable byte pattern (every byte, padding and
// reserved words included) so that round trips show every byte.
template <typename Record>
void FillPattern(Record& r, unsigned seed)
{
    auto* p = reinterpret_cast<unsigned char*>(&r);
    uint32_t x = seed * 2654435761u + 1;
    for (std::size_t k = 0; k < sizeof r; ++k) {
        x = x * 1664525u + 1013904223u;
        p[k] = static_cast<unsigned char>(x >> 24);
    }
}

#endif
