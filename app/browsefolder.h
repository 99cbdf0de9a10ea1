#ifndef APP_BROWSEFOLDER_H
#define APP_BROWSEFOLDER_H

// The folder browser of the import and project dialogs: shows the prompter's
// folder chooser with the title and makes the chosen folder current.
// Returns false when the browser was cancelled (the current directory is
// then unchanged) or the chosen folder cannot be made current.

#include <string>

bool BrowseForFolderAndSetCurrent(const std::string& title);

#endif
