#ifndef SHARED_FILESTEPS_H
#define SHARED_FILESTEPS_H

// Steps that change several files and that a crash can cut (a group write,
// a discard of a scenario's edits, a copy put in place), and what the next
// open does about one that was cut. Every rename of such a step goes
// through StepRename or StepExchange, so that the tests' seams (fileio.h's
// RenameFaults, and SetCrashAtStepForTests here) reach every one.

#include "shared/fileio.h"

#include <string>
#include <vector>

namespace nivor {

// rename(2); false with errno set.
bool StepRename(const std::string& from, const std::string& to);
// Trades the names of two existing entries (files or folders) in one step;
// false where the file system cannot (or an entry is missing).
bool StepExchange(const std::string& a, const std::string& b);
// A second name for an existing file (a hard link); false where the file
// system has none.
bool StepLink(const std::string& existing, const std::string& newName);

// For tests: the process ends (_exit(kCrashSeamExit)) just before step k,
// counting every StepRename and StepExchange (and WriteFilesAtomic's renames
// and swaps) since the call: a forked child stands for a workbench killed
// there. 0 turns it off.
inline constexpr int kCrashSeamExit = 86;
void SetCrashAtStepForTests(int k);
// A step for that count that is no rename of a group (a single file's copy
// put in place, which RenameFaults' failures leave alone).
void CountStepForTests();

// What a crash may have left in a folder, dealt with at the next open: a
// group write (WriteFilesAtomic) that was cut is finished, every file of the
// group getting its new bytes, which were all on disk before its first
// rename; the write temporaries ("*.tmpXXXXXX") no write still needs are
// removed. `notes` receives a sentence for each thing done, naming the
// file; the result names what could not be done.
[[nodiscard]] FileResult FinishInterruptedWrites(const std::string& folder, std::vector<std::string>& notes);

// MoveEntriesIn (fileops.h) never leaves a replaced entry absent from its
// target folder (the two names are swapped, or the file is linked aside
// before the new one is renamed over it), and journals its moves in the
// folder it moves from, under this name, before the first one.
inline constexpr const char* kMoveJournalName = ".move-in-progress";
// Space for that journal, taken while the disk has some (when the folder to
// move from is made), so that the moves, which need none, can be
// journalled on a full disk too. Without it the journal is written where
// space allows, and the moves go ahead unjournalled where none does.
inline constexpr const char* kMoveJournalSpace = ".move-journal-space";
[[nodiscard]] FileResult ReserveMoveJournal(const std::string& fromFolder);
// Whether a MoveEntriesIn out of this folder was cut by a crash.
bool HasMoveJournal(const std::string& fromFolder);
// Finishes it: every entry still to move is moved (what it replaces goes
// aside), and the journal goes. Safe to repeat after another crash.
[[nodiscard]] FileResult FinishMoveEntriesIn(const std::string& fromFolder);

} // namespace nivor

#endif
