#ifndef PLATFORM_UNREADPROMPT_H
#define PLATFORM_UNREADPROMPT_H

// The message boxes of the unread-data rule (shared/unreadrecords.h) for
// every editor of a side file, through the one message-box path.

#include "shared/unreadrecords.h"

class QWidget;

// On opening, when u.any(): what could not be read and what happens to it
// (UnreadNotice), with a warning icon and an OK button.
void ShowUnreadOnOpen(QWidget* owner, const nivor::UnreadRecords& u, bool readOnly);

enum class SaveStep {
    LeaveFile, // nothing edited: close without writing; the file stays byte for byte
    Write,     // write the file as usual
    StayOpen,  // the user answered No to dropping the unread records: keep the editor open
};

// On OK (or Save): decides by DecideSideFileSave and, when the save would
// drop unread records, asks DropUnreadQuestion (Yes/No, No the default).
SaveStep AskBeforeSideFileSave(QWidget* owner, const nivor::UnreadRecords& u, bool edited);

#endif
