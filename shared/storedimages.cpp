/*
 * Compares the raw bytes of a folder's seven images with a snapshot and reloads just the records
 * whose bytes differ. The snapshot has to be taken before the commands that save run, since a
 * record stays as it is in memory while its image still matches.
 */
#include "shared/storedimages.h"

#include "shared/fileio.h"

#include <memory>

namespace {

std::string ImageBytes(const std::string& folder, int index)
{
    std::string bytes;
    // A failed read and a missing image both give "", so an image unreadable both times counts as
    // unchanged.
    if (!nivor::ReadFileBytes(StorePath(folder, index), bytes).ok)
        bytes.clear();
    return bytes;
}

// A record is replaced only by a load that succeeded.
template <class Record>
void Reload(Record& rec, const std::string& folder, StoreResult& first)
{
    // Loaded aside, so a refused image cannot disturb rec; later records still load after a
    // failure.
    auto loaded = std::make_unique<Record>();
    const StoreResult r = LoadStore(*loaded, folder);
    if (r.ok)
        rec = *loaded;
    else if (first.ok)
        first = r;
}

} // namespace

StoredImages ReadStoredImages(const std::string& folder)
{
    StoredImages images;
    for (int k = 0; k < 7; ++k)
        images.bytes[std::size_t(k)] = ImageBytes(folder, k);
    return images;
}

StoreResult FollowChangedImages(const std::string& folder, const StoredImages& before, ScenarioRecords& records)
{
    StoreResult first;
    const auto changed = [&](int k) { return ImageBytes(folder, k) != before.bytes[std::size_t(k)]; };
    if (changed(0))
        Reload(records.masterp, folder, first);
    if (changed(1))
        Reload(records.masteri, folder, first);
    if (changed(2))
        Reload(records.masterm, folder, first);
    if (changed(3))
        Reload(records.mastero, folder, first);
    if (changed(4))
        Reload(records.masters, folder, first);
    if (changed(5))
        Reload(records.pest, folder, first);
    if (changed(6))
        Reload(records.distInput, folder, first);
    return first;
}
