#ifndef WEATHER_METSAVECHOOSER_H
#define WEATHER_METSAVECHOOSER_H

// The save dialog of the tools that make weather and breakpoint files: it
// opens in the meteorology folder, asks before replacing a file, and adds
// the extension when the name has none.

#include <string>

class QWidget;

// The chosen path; "" when the user cancelled. metDir: the project's
// meteorology folder, where the dialog opens.
std::string ChooseMetSavePath(QWidget* owner, const std::string& metDir, const std::string& filter,
                              const std::string& defaultExt, const std::string& proposedName = {});

#endif
