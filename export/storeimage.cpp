#include "export/storeimage.h"

#include "shared/store.h"
#include "shared/strformat.h"

namespace nivor {

bool ReadStoreImage(const std::string& folder, int index, std::size_t size, StoreImage& image, std::string& error)
{
    image.bytes.assign(size, 0);
    const std::string path = StorePath(folder, index);
    const StoreResult r = ReadBinaryFile(path, image.bytes.data(), size);
    if (!r.ok) {
        error = r.message;
        return false;
    }
    if (r.count == size)
        return true;
    if (index == 0 && r.count == kOldestSiteImageSize) {
        image.SetF(3772, 1e-6f);  // rich_eps
        image.SetI(3780, 2000);   // maxiter_rich
        image.SetI(3784, 2);      // maxcycle_rich
        image.SetF(3764, 0.5f);   // effwr
        image.SetF(3768, 0.5f);   // effwc
        image.SetI(3776, image.I(3216) == 1 && image.F(2168) > 0 ? 1 : 0); // idrain from itbl and drrad
        return true;
    }
    if (r.count == 0)
        error = StrFormat("\"%s\" is missing.", path.c_str());
    else
        error = StrFormat("\"%s\" holds %zu bytes, fewer than the %zu of its record.", path.c_str(), r.count, size);
    return false;
}

} // namespace nivor
