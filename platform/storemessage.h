#ifndef PLATFORM_STOREMESSAGE_H
#define PLATFORM_STOREMESSAGE_H

// The one way a window tells the user that a store image could not be read
// or written: the result's message (the file and the reason) in an error
// box, followed by `next`, what the user can do now. The window then stays
// as it was (a sheet open for another try, a sheet or window not opened):
//
//   if (!StoreOkOrTell(LoadStores(folder, records.masterp, records.masteri), this, kNotOpened))
//       return IDCANCEL;

#include "shared/store.h"

#include <string>

class QWidget;

// Said after a failed load: nothing was opened and nothing written.
inline constexpr const char* kStoreNotOpened =
    "It was not opened, and nothing was changed. Put the file right (or restore it from a copy) and try again.";
// Said after a failed save that the user can try again.
inline constexpr const char* kStoreSaveAgain =
    "Nothing was saved. Free space on the disk (or make the scenario folder writable), then save again.";

// True when r succeeded; otherwise shows the message and returns false.
bool StoreOkOrTell(const StoreResult& r, QWidget* owner = nullptr, const std::string& next = kStoreNotOpened);

#endif
