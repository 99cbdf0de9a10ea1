#ifndef SHARED_FILESTEPS_H
#define SHARED_FILESTEPS_H

// The one room for steps that change several entries of a folder and that a
// crash can cut: a group write (WriteFilesAtomic, with the deletes of its
// group), entries moved into a folder (a discard of a scenario's edits,
// inputs put back), and a folder replaced by another; and the record of a
// file whose old bytes a failed group write could not put back, which
// wait aside under a temporary's name.
// Each step journals itself (stepjournal.h: plain names within the
// journal's folder, never paths) before its first rename, and
// FinishCutSteps, the one recovery call per folder, finishes or undoes
// what a crash left there. What the recovery finds may come from anyone (a
// folder copied, unpacked or shared): a journal naming anything but plain
// entries of its folder, or entries that are not the ones it journalled
// (device and inode), is refused, kept and named, and nothing is touched;
// so is one that is no regular file (a FIFO is never waited on) or larger
// than a journal can be (never read). Links are never followed by a
// clean-up, and a note lists a dozen names at most, counting the rest. Every rename, exchange, link and
// unlink of a step goes through the Step* calls below, so that the tests'
// seams (fileio.h's RenameFaults, and SetCrashAtStepForTests) reach each one.

#include "shared/fileio.h"
#include "shared/stepjournal.h"

#include <string>
#include <sys/stat.h>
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
// unlink(2) of a file a step no longer needs; false with errno set.
bool StepUnlink(const std::string& path);

// For tests: the process ends (_exit(kCrashSeamExit)) just before step k,
// counting every rename, exchange, link and unlink of a step since the
// call: a forked child stands for a workbench killed there. 0 turns it off.
inline constexpr int kCrashSeamExit = 86;
void SetCrashAtStepForTests(int k);
// A step for that count that is no rename of a group (a single file's copy
// put in place, which RenameFaults' failures leave alone).
void CountStepForTests();
// The steps counted since the seam was last set: a table that cannot cut
// at every step of a long run learns how many there are.
int StepsCountedForTests();
// For tests: the StepUnlink calls (counted from 1 since this call, and
// since each SetRenameFaultsForTests) numbered in `numbers` fail as with
// EBUSY, as a file still open on a network share. Reset with {}.
void SetUnlinkFaultsForTests(const std::vector<int>& numbers);

// --- What an entry is, from lstat: a link is never followed -----------------

// Whether anything (a file, a folder, a link) has this name.
bool EntryPresent(const std::string& path);
// A folder of its own, not a link to one elsewhere.
bool IsRealFolder(const std::string& path);
// A symbolic link, wherever it points.
bool IsLink(const std::string& path);
// A regular file of its own, not a link to one.
bool IsRealFile(const std::string& path);

// --- The steps' journals -----------------------------------------------------

// The device and inode of the entry itself (a link is not followed); false
// when there is none.
bool IdentityOf(const std::string& path, FileIdentity& id);
// The same from what lstat gave.
FileIdentity IdentityOf(const struct stat& st);
// Syncs a folder's entries to the disk: a step syncs each folder it changed
// once. A folder that cannot be synced (some file systems refuse) costs
// only that assurance.
void SyncFolder(const std::string& folder);
// Writes the journal into `folder`, durably, before a step's first rename;
// `path` receives its path. Refused (nothing written) when the journal
// would not read back as the same step: a name that is not one plain
// component cannot be journalled, and the step must not start.
[[nodiscard]] FileResult WriteStepJournal(const std::string& folder, const StepJournal& journal, std::string& path);
// The step is done and its folders synced: the journal goes.
void EndStepJournal(const std::string& path);

// --- The steps -----------------------------------------------------------------

// Moves the entries `names` (files or folders, exact names) of `fromFolder`
// into `toFolder`, and takes the entries `drop` out of `toFolder`. Every
// entry of `toFolder` that is replaced or dropped is moved into `asideFolder`
// (not deleted, so the caller decides). All or nothing: when a move fails
// the moves done are undone, last first, and the result names the entry and
// the reason. The three folders are on one file system: each move is a
// rename, which needs no space on a full disk. `toFolder` is the folder
// `fromFolder` is in or one beside it, and `asideFolder` a folder inside
// `fromFolder`: the journal names them so.
[[nodiscard]] FileResult MoveEntriesIn(const std::string& fromFolder, const std::vector<std::string>& names,
                                       const std::string& toFolder, const std::vector<std::string>& drop,
                                       const std::string& asideFolder);

// MoveEntriesIn never leaves a replaced entry absent from its target folder
// (the two names are swapped, or the file is linked aside before the new
// one is renamed over it), and journals its moves in the folder it moves
// from, under this name, before the first one.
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
// `toFolder`, when given, is the target the caller expects: a journal that
// names another is refused. Without it the journal's own (the folder
// `fromFolder` is in, or one beside it) is taken.
[[nodiscard]] FileResult FinishMoveEntriesIn(const std::string& fromFolder, const std::string& toFolder = "");

// The folder `replacement` takes the place of `folder` (both, and `aside`,
// names in one folder), whose old content is removed: one exchange of the
// two names where the file system offers it, else `folder` is renamed to
// `aside` first (and back when the second rename fails). A crash leaves
// `folder` whole: FinishCutSteps of their folder completes a replacement
// that was made, or puts the old one back and removes the new. A folder
// that does not exist yet is simply `replacement` renamed.
[[nodiscard]] FileResult ReplaceFolder(const std::string& folder, const std::string& replacement,
                                       const std::string& aside);

// --- The recovery --------------------------------------------------------------

// What a crash may have left in a folder, dealt with at the next open:
// every journalled step is finished or undone (a group write gets all its
// new bytes, which were on disk before its first rename; a replacement of
// a folder is completed or undone; old bytes a failed group write kept
// aside go back under their name once it is free), then the write
// temporaries ("*.tmpXXXXXX") no step still needs are removed. A move's
// journal is refused and kept: no step moves entries out of a folder
// recovered here, and a move is finished only by FinishMoveEntriesIn,
// from the folder it leaves. `notes` receives a sentence for each thing
// done, naming the files; the result names, one paragraph each, what could
// not be done or was refused (a journal kept, a link not followed), and no
// temporary goes while a journal that could not be read is kept.
// Temporaries::Leave finishes the journalled steps only, for a folder that
// other workbenches write in too (the project folder: only scenarios are
// held), where a temporary may be another's write under way.
enum class Temporaries { Remove, Leave };
[[nodiscard]] FileResult FinishCutSteps(const std::string& folder, std::vector<std::string>& notes,
                                        Temporaries temporaries = Temporaries::Remove);

// The recovery of a folder where its caller makes one step of its own and
// no other (the project folder, where each Project P-Est write replaces its
// folder): only a replacement of `folder` that a crash cut, made from a
// folder and an aside name beginning with `replacementStem` (the names the
// caller makes, for instance ".ProjectPEST-new."), is completed or undone,
// as FinishCutSteps does it. Every other record in the folder `folder` is
// in (a replacement naming another folder, a group write, one that cannot
// be read) is kept as found, nothing it names is changed, and one note
// names them; no temporary is removed. The result names what could not be
// finished of the caller's own step.
[[nodiscard]] FileResult FinishReplaceFolder(const std::string& folder, const std::string& replacementStem,
                                             std::vector<std::string>& notes);

} // namespace nivor

#endif
