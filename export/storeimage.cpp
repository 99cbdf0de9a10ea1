/*
 * Maps an index from 0 to 4 to a record type and loads that record from a folder into a flat byte
 * vector. The switch picks the type, and a shared template runs the store's reader and copies the
 * bytes out. The copy comes last, after both checks, so a refused read leaves the image as it was.
 */
#include "export/storeimage.h"

#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/store.h"
#include "shared/strformat.h"

#include <memory>

namespace nivor {

namespace {

template <class Record, class Read>
bool ReadRecordImage(const std::string& folder, int index, Read read, StoreImage& image, std::string& error)
{
    // The management record is too large for the stack.
    auto rec = std::make_unique<Record>();
    const StoreResult r = read(*rec, folder);
    if (!r.ok) {
        error = r.message;
        return false;
    }
    // A read can succeed and still find no record, so the count needs its own test and message.
    if (r.count == 0) {
        error = StrFormat("\"%s\" is missing.", StorePath(folder, index).c_str());
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(rec.get());
    image.bytes.assign(bytes, bytes + sizeof(Record));
    return true;
}

template <class Record>
bool LoadImage(const std::string& folder, int index, StoreImage& image, std::string& error)
{
    return ReadRecordImage<Record>(
        folder, index, [](Record& rec, const std::string& f) { return LoadStore(rec, f); }, image, error);
}

} // namespace

bool ReadStoreImage(const std::string& folder, int index, StoreImage& image, std::string& error)
{
    switch (index) {
    case 0: return LoadImage<CMasterp>(folder, index, image, error);
    case 1: return LoadImage<CMasteri>(folder, index, image, error);
    case 2:
        return ReadRecordImage<CMasterm>(
            folder, index, [](CMasterm& rec, const std::string& f) { return ReadStoreOnly(rec, f); }, image, error);
    case 3: return LoadImage<CMastero>(folder, index, image, error);
    case 4: return LoadImage<CMasters>(folder, index, image, error);
    // A bad index is a caller's mistake, so it throws instead of returning false with a message.
    default: throw std::out_of_range("store image " + std::to_string(index));
    }
}

} // namespace nivor
