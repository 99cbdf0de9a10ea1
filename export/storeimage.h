#ifndef EXPORT_STOREIMAGE_H
#define EXPORT_STOREIMAGE_H

// A private copy of one store image, read by byte offset. The parameter-set
// keys are defined on the images' layouts, so they are read by offset here;
// an offset outside the image is a programming fault and throws.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace nivor {

struct StoreImage {
    std::vector<unsigned char> bytes;

    int32_t I(std::size_t off) const
    {
        int32_t v;
        std::memcpy(&v, At(off), 4);
        return v;
    }
    float F(std::size_t off) const
    {
        float v;
        std::memcpy(&v, At(off), 4);
        return v;
    }
    void SetI(std::size_t off, int32_t v) { std::memcpy(At(off), &v, 4); }
    void SetF(std::size_t off, float v) { std::memcpy(At(off), &v, 4); }

private:
    const unsigned char* At(std::size_t off) const
    {
        if (off + 4 > bytes.size())
            throw std::out_of_range("store image offset " + std::to_string(off));
        return bytes.data() + off;
    }
    unsigned char* At(std::size_t off)
    {
        if (off + 4 > bytes.size())
            throw std::out_of_range("store image offset " + std::to_string(off));
        return bytes.data() + off;
    }
};

// Reads image `index` (0..4) of `folder` into `image`, through the store's
// own reader: the record's bytes as a load gives them, an older layout
// upgraded, a length no layout has had refused with the store's message,
// and a missing image refused too. The folder's files are left as they are.
bool ReadStoreImage(const std::string& folder, int index, StoreImage& image, std::string& error);

} // namespace nivor

#endif
