#ifndef APP_STATUSTEXT_H
#define APP_STATUSTEXT_H

// Texts of the main frame's status bar.

#include <string>

// Pane 0: "PROJECT ==> Field1    SCENARIO ==> Wheat"; each part only when
// its name is not empty.
std::string StatusProjectText(const std::string& projectName, const std::string& scenarioName);

// The clock pane: hour without a leading zero on the 12-hour clock, two
// blanks, then "AM " or "PM " (15:07 -> "3:07  PM ", 00:05 -> "12:05  AM ").
std::string ClockText(int hour, int minute);

#endif
