#ifndef WEATHER_METSELECT_H
#define WEATHER_METSELECT_H

// The weather-file chooser of the project window's "Edit/Verify
// Meteorology Files": an open-file dialog in the meteorology folder whose
// chosen name (existing or new) is the file to edit.

#include "platform/prompter.h"

#include <string>
#include <vector>

class CMetSelect {
public:
    // An open dialog (openDialog true) in metDir titled "Open
    // Meteorology Datafile" with the OK button reading "Open File"; the
    // chosen file need not exist.
    CMetSelect(bool openDialog, const std::string& metDir, const std::string& defaultExt,
               const std::string& defaultName, const std::string& filter);
    // The chosen paths; empty when cancelled.
    std::vector<std::string> DoModal();

    FileRequest m_request;
};

// The chooser opened in metDir. 1: a name containing ".MET", ".HMT" or
// ".BRK" (case ignored) was chosen; 4: another name was chosen; 2:
// cancelled. `path` receives the chosen path whenever the user confirms and
// is left alone on cancel.
int SelectMetFile(const std::string& metDir, std::string& path);

#endif
