/*
 * Writes and reads single plot columns, as packed floats or as tab-ended texts. Neither form
 * stores a row count, so the reader passes the count it expects. Floats pass through toLittle in
 * both directions on big-endian machines, which keeps the files the same everywhere.
 */
#include "runs/plotcolumnfile.h"

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(sizeof(float) == 4, "column files hold 32-bit floats");

namespace {
// Swapping twice gives the value back, so the one function serves writing and reading.
uint32_t toLittle(uint32_t v)
{
    if constexpr (std::endian::native == std::endian::little)
        return v;
    return __builtin_bswap32(v);
}
} // namespace

nivor::FileResult WritePlotColumnFloats(const std::string& path, const std::vector<float>& values)
{
    if constexpr (std::endian::native == std::endian::little) {
        // The view borrows the vector's memory, already in file order, and saves a copy.
        const std::string_view bytes(reinterpret_cast<const char*>(values.data()), values.size() * 4);
        return nivor::WriteFileAtomic(path, bytes, nivor::FileSync::NoSync);
    }
    std::string bytes(values.size() * 4, '\0');
    for (size_t i = 0; i < values.size(); ++i) {
        const uint32_t v = toLittle(std::bit_cast<uint32_t>(values[i]));
        std::memcpy(bytes.data() + 4 * i, &v, 4);
    }
    return nivor::WriteFileAtomic(path, bytes, nivor::FileSync::NoSync);
}

nivor::FileResult WritePlotColumnTexts(const std::string& path, const std::vector<std::string>& texts)
{
    size_t size = 0;
    for (const std::string& t : texts)
        size += t.size() + 1;
    std::string bytes;
    bytes.reserve(size);
    // The tab is the only separator: a text holding one itself would come back as two rows.
    for (const std::string& t : texts) {
        bytes += t;
        bytes += '\t';
    }
    return nivor::WriteFileAtomic(path, bytes, nivor::FileSync::NoSync);
}

nivor::FileResult ReadPlotColumnFloats(const std::string& path, int count, float fill,
                                       std::vector<float>& values)
{
    // Filled before the read, so a failed read also leaves `count` rows of `fill`; a negative
    // count gives none.
    values.assign(count > 0 ? count : 0, fill);
    std::string bytes;
    nivor::FileResult r = nivor::ReadFileBytes(path, bytes);
    if (!r.ok)
        return r;
    // Only whole floats count: 10 bytes give 2 values, and rows beyond `count` are ignored.
    const size_t n = std::min(values.size(), bytes.size() / 4);
    for (size_t i = 0; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + 4 * i, 4);
        values[i] = std::bit_cast<float>(toLittle(v));
    }
    return r;
}

nivor::FileResult ReadPlotColumnTexts(const std::string& path, int count, std::vector<std::string>& texts)
{
    texts.clear();
    std::string bytes;
    nivor::FileResult r = nivor::ReadFileBytes(path, bytes);
    if (!r.ok)
        return r;
    size_t start = 0;
    while (start < bytes.size() && (count < 0 || static_cast<int>(texts.size()) < count)) {
        size_t tab = bytes.find('\t', start);
        // A last text without its tab is still taken, while a tab at the very end starts no
        // further, empty row.
        if (tab == std::string::npos)
            tab = bytes.size();
        texts.push_back(bytes.substr(start, tab - start));
        start = tab + 1;
    }
    return r;
}
