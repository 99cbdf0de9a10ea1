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

inline constexpr std::size_t kSiteImageSize = 4160;     // "qvzzzz.000"
inline constexpr std::size_t kOldestSiteImageSize = 2724;
inline constexpr std::size_t kInitialImageSize = 1784;  // "qvzzzz.001"
inline constexpr std::size_t kManagementImageSize = 353020; // "qvzzzz.002"
inline constexpr std::size_t kOutputImageSize = 260;    // "qvzzzz.003"
inline constexpr std::size_t kSettingsImageSize = 1632; // "qvzzzz.004"

// Reads image `index` (0..6) of `folder` into `image` (resized to `size`).
// An image that is missing or shorter than `size` is refused with a message,
// except a "qvzzzz.000" of the oldest layout (2724 bytes), whose later
// fields get the values the store reader gives them.
bool ReadStoreImage(const std::string& folder, int index, std::size_t size, StoreImage& image, std::string& error);

} // namespace nivor

#endif
