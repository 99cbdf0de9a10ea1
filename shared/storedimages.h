#ifndef SHARED_STOREDIMAGES_H
#define SHARED_STOREDIMAGES_H

// What a scenario folder's seven store images held when a sheet opened, so
// that its records can follow the images the sheet's commands saved as they
// went (an import writes ".000" to ".002", a step saves ".005"), while the
// records no command wrote keep the edits not yet saved that they hold:
//
//   const StoredImages before = ReadStoredImages(folder);
//   ... run the sheet on a copy ...
//   if (const StoreResult r = FollowChangedImages(folder, before, records); !r.ok) show(r.message);

#include "shared/scenariorecords.h"
#include "shared/store.h"

#include <array>
#include <string>

struct StoredImages {
    std::array<std::string, 7> bytes; // "" for an image that is not there or cannot be read
};

StoredImages ReadStoredImages(const std::string& folder);

// Reloads into records each image of folder whose bytes are no longer those
// of `before`; the others are left as they are in memory. A record whose
// image cannot be read keeps what it held; the first such failure is
// returned (path and reason) after the others were read.
StoreResult FollowChangedImages(const std::string& folder, const StoredImages& before, ScenarioRecords& records);

#endif
