#ifndef PLATFORM_PAGENOTE_H
#define PLATFORM_PAGENOTE_H

// A page that has nothing to show says so in a note of its own, shown only
// while it has text; a message box is kept for a command the user gave.
//
//   ShowNote(*this, IDC_NOTE, "Could not read " + r.error);  // shown
//   ShowNote(*this, IDC_NOTE, "");                           // hidden

#include <string>

class CControlsHost;

void ShowNote(CControlsHost& host, int id, const std::string& text);

#endif
