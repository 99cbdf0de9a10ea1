#ifndef SHARED_STEPJOURNAL_H
#define SHARED_STEPJOURNAL_H

// The two journals of steps a crash can cut, as text: a group write's
// (WriteFilesAtomic: each file, its temporary and the temporary's inode,
// which the file has once it is in place) and a move's (MoveEntriesIn: the
// target and aside folders, the entries to drop and the entries to put,
// each with its inode). The next open reads them to finish the step.
//
//   NIVOR2 group write        NIVOR2 move in
//   /s/qvzzzz.000             /p/Field
//   /s/qvzzzz.000.tmpA1b2C3   /p/~Field/.replaced.x1Y2z3
//   2049 131077               drop new.cul
//                             put 2049 131080 qvzzzz.000

#include <string>
#include <vector>

namespace nivor {

struct FileIdentity {
    unsigned long long dev = 0, ino = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct GroupJournalEntry {
    std::string path, tmp;
    FileIdentity id;
    bool operator==(const GroupJournalEntry&) const = default;
};
std::string GroupJournalText(const std::vector<GroupJournalEntry>& entries);
// False for a text that is not such a journal (a cut or damaged one).
bool ParseGroupJournal(const std::string& text, std::vector<GroupJournalEntry>& entries);

struct MoveJournal {
    std::string to, aside;
    std::vector<std::string> drops;
    struct Put {
        std::string name;
        FileIdentity id;
        bool operator==(const Put&) const = default;
    };
    std::vector<Put> puts;
    bool operator==(const MoveJournal&) const = default;
};
std::string MoveJournalText(const MoveJournal& journal);
bool ParseMoveJournal(const std::string& text, MoveJournal& journal);

} // namespace nivor

#endif
