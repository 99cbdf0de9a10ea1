#ifndef SHARED_UNREADRECORDS_H
#define SHARED_UNREADRECORDS_H

// What every editor of a side file does when its reader could not read all
// of the file, so that what it could not read is never lost unasked:
//   - On opening it says what it could not read (UnreadNotice) and then
//     either opens read-only or goes on with the records it did read.
//   - Cancel, and OK with no edit, leave the file byte for byte: the editor
//     does not write it at all (DecideSideFileSave gives LeaveFile).
//   - OK after an edit writes fewer records than the file held only once
//     the user has answered Yes to DropUnreadQuestion, which names how many
//     records would be dropped:
//       "3 cuttings could not be read and will be removed from FORGMOW.DAT.
//        Save anyway?"
// The dialogs ask through platform/unreadprompt.h (ShowUnreadOnOpen,
// AskBeforeSideFileSave), which routes this text to the one message-box
// path. Whether the user edited anything is the editor's to judge: it
// compares the records it would write with those it read.
//
// Typical editor:
//   nivor::UnreadRecords m_unread{"FORGMOW.DAT", "cutting", "cuttings"};
//   open:  m_unread.count = <records the reader skipped>; m_unread.error = <its message>;
//          if (m_unread.any()) ShowUnreadOnOpen(this, m_unread, false);
//   OK:    switch (AskBeforeSideFileSave(this, m_unread, records != readRecords)) {
//          case SaveStep::LeaveFile: EndDialog(IDOK); return;  // file untouched
//          case SaveStep::StayOpen: return;                     // user said No
//          case SaveStep::Write: break; }                       // write as usual

#include <cstddef>
#include <string>
#include <vector>

namespace nivor {

// `count` when the file as a whole could not be read (so its records could
// not even be counted) and the editor shows defaults or nothing in its place.
constexpr int kWholeFileUnread = -1;

struct UnreadRecords {
    std::string file;     // the file's name as the user knows it: "FORGMOW.DAT"
    std::string singular; // one record: "cutting"
    std::string plural;   // several: "cuttings"
    int count = 0;        // records the editor could not read; 0 = all read
    std::string error;    // the reader's message, "file:line: what"

    bool any() const { return count != 0; }
};

// Shown on opening: the reader's message, then what could not be read and
// what happens to it, e.g.
//   "FORGMOW.DAT:10: the date: ...\n1 cutting could not be read and is not
//    shown; saving a change asks before removing it from FORGMOW.DAT."
// With readOnly: "... The editor opens read-only; FORGMOW.DAT stays as it is."
std::string UnreadNotice(const UnreadRecords& u, bool readOnly);

// The question before a save that drops the unread records (see above);
// for kWholeFileUnread: "Grisel.dat could not be read and will be replaced
// by what is shown. Save anyway?"
std::string DropUnreadQuestion(const UnreadRecords& u);

enum class SideFileSave {
    LeaveFile, // nothing edited: do not write; the file stays byte for byte
    Write,     // edited, and everything the file held was read: write
    AskFirst,  // edited, and the save would drop unread records: ask first
};
SideFileSave DecideSideFileSave(const UnreadRecords& u, bool edited);

// For line-per-record files: the lines from index `from` (0-based) on that
// hold anything but blanks, i.e. the records left unread when a reader
// stops at line `from`.
int CountRecordLines(const std::vector<std::string>& lines, std::size_t from);

} // namespace nivor

#endif
