#ifndef APP_WORKINGBACKUP_H
#define APP_WORKINGBACKUP_H

// The working backup of an open scenario: projectDir/"~" + name keeps the
// scenario folder's content as it was when the window opened or was last
// saved. Input dialogs write straight into the scenario folder; discarding
// the edits puts the backup back. The backup is never listed as a
// scenario and is deleted when the window closes. A backup carries a mark
// the workbench writes into it first (backups of earlier versions are known
// by their journal space): a folder "~" + name without one is never
// removed, moved aside or put back.

#include "shared/fileio.h"
#include "shared/runfolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nivor {

// projectDir/"~" + name.
std::string BackupFolder(const std::string& projectDir, const std::string& name);

// The file patterns copied into the backup, in order.
const std::vector<std::string>& BackupPatterns();

// Remakes the backup: deletes an old one, copies the pattern files and,
// when the scenario's calibration finished ("OPTIMISATION RESULTS" in
// pest/main.rec), its "pest" folder and "comp2exp.out". Every copy is
// checked: a backup that cannot be made whole (a full disk) is removed, and
// the result names the file and the reason; the scenario then has no
// backup and its edits cannot be discarded. So too when something that is
// no backup of the workbench has the backup's name: it stays, and is named.
// The backup is made whole under a hidden unique name beside the scenario
// (".~<name>.making.XXXXXX"), marked, and renamed to "~" + name last.
// Only regular files are copied (a link is never followed, a FIFO never
// opened): `leftOut`, when given, receives the paths of the entries of the
// patterns' names that are not.
[[nodiscard]] FileResult MakeScenarioBackup(const std::string& projectDir, const std::string& name,
                                            std::vector<std::string>* leftOut = nullptr);

// Deletes the backup folder (only a backup the workbench made, named
// "~" + name; a link is removed, never followed), unless it holds a discard that a crash cut
// (FinishInterruptedSteps). The folder is first renamed to a hidden
// removal name beside it (".~<name>.removing.XXXXXX"), so that a removal
// cut by a crash leaves no part of a backup under its name: what stays is
// cleared at the scenario's next open. One that stays does no harm to the
// scenario: its next open remakes it.
[[nodiscard]] FileResult DeleteScenarioBackup(const std::string& projectDir, const std::string& name);

// The folders an open kept aside with a scenario's last saved files
// (".~<name>.saved.XXXXXX" beside it, real folders that carry a backup's
// mark only), full paths.
std::vector<std::string> KeptAsideFolders(const std::string& projectDir, const std::string& name);

// Where a folder kept aside is, in words a file chooser shows: its path,
// that it is hidden, and how to show hidden folders.
std::string KeptAsideWhere(const std::string& kept);

// The folders kept aside whose user has not said yet whether to keep them:
// each is asked about at each open (KeptAsideQuestion) until it is answered
// (AnswerKeptAside: kept, marked and asked about no more; or removed).
std::vector<std::string> KeptAsideToAsk(const std::string& projectDir, const std::string& name);
std::string KeptAsideQuestion(const std::string& name, const std::string& kept);
// The question's buttons: Yes keeps it and marks it asked, No removes it,
// Cancel (and Escape, and a close) leaves it to be asked at the next open.
inline const std::string kKeptAsideKeep = "Keep It";
inline const std::string kKeptAsideRemove = "Remove It";
inline const std::string kKeptAsideAskLater = "Ask Later";
[[nodiscard]] FileResult AnswerKeptAside(const std::string& projectDir, const std::string& name,
                                         const std::string& kept, bool keep);

// Whether the folder is a working backup the workbench made (it carries
// the backup's mark), not a folder of the user's whose name begins with "~".
bool IsWorkbenchBackup(const std::string& folder);

// Whether a project folder's entry is a backup's hidden folder: one being
// made (".~<name>.making.XXXXXX") or a removal cut short
// (".~<name>.removing.XXXXXX"), which no copy of the project takes along.
bool IsHiddenBackupName(const std::string& entry);

// What belongs to the scenario beside its folder, full paths: its working
// backup, the folders kept aside by its opens, the folders its runs'
// put-backs moved files that appeared meanwhile into
// (".~<name>.added.XXXXXX"), backups whose making or removal was cut
// short (the workbench's own only; a link in the backup's
// place is listed, to be removed, never followed), and the folders its runs
// worked in (marked, the user's own), which a crash left: a scenario made
// again under the name must not meet them.
std::vector<std::string> ScenarioSatellites(const std::string& projectDir, const std::string& name);
// Removes them, for Delete Scenario, which names them before it asks; the
// error names the first that stays.
[[nodiscard]] FileResult DeleteScenarioSatellites(const std::string& projectDir, const std::string& name);

// Puts the backup back in the scenario folder: its files and folders are
// moved in, the scenario's pattern files it does not hold are taken out
// (but for the control file "cntrl.dat" of a run made since, which stays
// with that run's outputs),
// and a calibration folder it holds replaces the scenario's whatever its
// spelling. All or nothing: a failure leaves the scenario and the backup as
// they were and names the entry and the reason. What was replaced stays
// inside the backup folder until closing deletes it; the backup cannot be
// restored twice. Sets `stale` when the backup's run time (line 4 of its
// "Scenario.qvp") is more than 15 seconds before the scenario's or later
// than it: the scenario's results then belong to input that is being
// discarded.
[[nodiscard]] FileResult RestoreScenarioBackup(const std::string& projectDir, const std::string& name, bool& stale);

// True when the scenario folder's files of the backup patterns hold what the
// backup holds, name for name and byte for byte: discarding the edits would
// change nothing. "Scenario.qvp" is left out (every results check rewrites
// its stamps), and so is the calibration's "pest" folder, and so are the
// files a look at a page makes from the records when they are missing
// ("Grisel.dat", the irrigation rule grids "IT*.ss2") while the backup has
// none. False when there is no backup to compare with.
bool ScenarioMatchesBackup(const std::string& projectDir, const std::string& name);

// The steps of the scenario that a crash cut, finished: a group of files
// whose write was cut (in the scenario folder and its calibration folder; a
// link in their place is named and never followed), a discard of its edits
// (the scenario gets its saved files back), and model inputs set aside for
// runs that did not finish (put back). What the scenario's open does first,
// and what a command that copies the scenario does before it copies.
// `notes` receives a sentence for each thing done; the error names the
// step that could not be finished (what it needs is kept).
// `runFolders`, when given, is the project folder's run folders listed once
// for many scenarios (Save Project As).
[[nodiscard]] FileResult FinishCutStepsOf(const std::string& projectDir, const std::string& name,
                                          std::vector<std::string>& notes, const RunFolderNames* runFolders = nullptr);

// What a crash left of the scenario's steps, dealt with when it opens
// again, before its records are read: FinishCutStepsOf first; then the
// removals of earlier backups that were cut are cleared (each named), a backup whose
// making was cut is removed (the workbench's own only: marked, or holding
// nothing but its mark's temporaries) and named, and a whole
// backup left by a session that ended with changes unsaved (the folder
// differs from it once every cut step is finished, so that a step
// finished now counts as such a change) is kept aside
// (".~<name>.saved.XXXXXX", or for a name too long for that its
// beginning and a hash) by one rename rather than remade over; once: a
// folder kept aside that holds the same already is the one named. A
// backup of the workbench's that is cut short or holds nothing the folder
// does not is removed and named. A folder kept aside is named (in words a
// file chooser shows) at the open that keeps it; later opens leave it to
// the window to ask about once (KeptAsideToAsk).
// The error names what could not be done. A backup that could not be kept
// aside stays under its name, holding the last saved files, and
// `backupLeftInPlace` is set: no backup may then be made over it.
[[nodiscard]] FileResult FinishInterruptedSteps(const std::string& projectDir, const std::string& name,
                                                std::vector<std::string>& notes,
                                                bool* backupLeftInPlace = nullptr);

// The scenario is saved while its backup that the open could not keep aside
// (FinishInterruptedSteps' `backupLeftInPlace`) stays under its name: that
// folder's files are older than the saved ones now, which a note in it
// records for every later open and for the folder it is kept aside as.
[[nodiscard]] FileResult NoteSaveOverLeftBackup(const std::string& projectDir, const std::string& name);
// Whether a backup, or a folder kept aside, holds files older than a save
// made since (NoteSaveOverLeftBackup).
bool HoldsFilesOlderThanASave(const std::string& folder);

// The 15-second rule on two run times (seconds since 1970).
bool RunTimesMakeStale(int64_t backupRun, int64_t scenarioRun);

} // namespace nivor

#endif
