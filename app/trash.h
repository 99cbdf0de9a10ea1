#ifndef APP_TRASH_H
#define APP_TRASH_H

// Moves a file or folder to the desktop's trash (the freedesktop.org trash
// of the user's data folder, $XDG_DATA_HOME/Trash), where it can be
// restored. False, with the reason, when it cannot be moved; then nothing
// is changed.

#include <string>

bool MoveFolderToTrash(const std::string& path, std::string* error = nullptr);

#endif
