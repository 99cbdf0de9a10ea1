#ifndef PLATFORM_BITMAPPICTURE_H
#define PLATFORM_BITMAPPICTURE_H

// A static that shows a bitmap stretched to its own size (splash-like
// pictures on pages and wizard pages).

#include "platform/controls.h"

#include <string>

class CBitmapPicture : public CStatic {
public:
    using CStatic::CStatic;
    // False when the file cannot be read as an image; the control then stays empty.
    bool SetBitmap(const std::string& imagePath);
    bool HasBitmap() const;
};

#endif
