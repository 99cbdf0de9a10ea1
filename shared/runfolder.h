#ifndef SHARED_RUNFOLDER_H
#define SHARED_RUNFOLDER_H

// The folder a run works in. Its programs never write into the user's
// folders: they run in a hidden sibling of the scenario, ".~<scenario>.run."
// and six random letters and digits, which holds a copy of what they read
// (so that "../" still reaches the project's data, as from the scenario).
// The scenario (and the other folders a run writes for: its calibration
// folder, the project's analysis folder) change only when the run has
// completed, by one journaled publish of what the run wrote: the files new
// or changed in the run's folder, known by comparing it with what was
// copied in (identity, size, modification and change times), never by a
// list of names. A cancel, a failure, a kill or a refused lock removes the
// run's folder and changes nothing in the user's folders.
//
//   RunFolder run;
//   if (!run.Make(scenarioDir, {{"*.OUT", "*.plt"}},                // not copied in
//                 {{PestFolder(scenarioDir), "pest"}}).ok) ... nothing runs
//   ... the programs run in run.Path() (the calibration's in run.Path() + "/pest") ...
//   complete ? run.Publish() : run.Discard();   // each result names path and reason
//   published.AllPublished()                     // only then are the results current
//   run.Told();                                  // what the publish put beside, why, and what else to know
//
// The publish, folder by folder:
// - a file new or changed in the run's copy goes to its name in the
//   folder, over the file there when that is the one the run started from
//   (the same identity, size and times: nobody changed it meanwhile) or one
//   the last complete run published and nobody changed since;
// - when the user changed, added or replaced a file of that name while the
//   run went, it is never overwritten: the run's version goes beside it as
//   "<name>.from-run" ("<name>.from-run-2" ...), and Told() names both;
//   so it does when the name is a symbolic link (the publish never writes
//   through one), and when the file is the user's that an earlier publish
//   kept (recorded as "kept") and the run did not read: a later run never
//   replaces the user's kept bytes, it puts its version beside them again,
//   over the earlier run's version there when nobody changed that one;
// - a run whose publish put anything beside, or during which the user
//   changed or removed a file the run read, is published but not current
//   (PublishResult::AllPublished), and Told() says which files and why;
// - a file the last complete run published (".~run-published", kept in the
//   folder) that nobody changed since, and that this run did not leave in
//   its copy, goes (with `replacesLastRun`): the folder then holds the new
//   run's outputs and none of the last one's; so does a version the last run
//   put beside, that nobody changed and this run did not put there again.
//   Nothing else is ever removed: a name that was not copied in is only not
//   copied, never deleted. Each file's state is judged again just before its
//   own rename or removal, by identity, size, modification and change time.
// The publish is written as one journal (stepjournal.h's PublishJournal) in
// the run's folder before its first rename; a crash before it changes
// nothing, and the next open finishes a publish cut after it
// (FinishLeftRunFolders). Only plain names are read and only regular files
// are published; a symbolic link in a folder is copied in as what it
// reaches when that is a regular file (what the run's programs would read
// there), opened without waiting, and nothing else of a link is followed.
//
// The run's folder holds its bookkeeping in ".~run": "mark" (the scenario it
// belongs to, written before anything is copied in) and "publish" (the
// journal, while a publish goes), and the RunFolder holds a lock on ".~run"
// for as long as it works there, which the kernel lets go with the process.
// A folder of a run's name without that mark is the user's and is never
// touched (an empty one, which a crash may leave between its making and its
// mark, is only removed by rmdir).
//
// A run's folder belongs to the scenario folder it was made for, not to its
// name: the scenario keeps a random identity in its own hidden record
// (".~scenario-id", written by its first publish, before the journal), and
// the mark names it. A scenario deleted outside the workbench and made again
// under its name has another (or none), and a run's folder of the old one
// is never published into it. Delete Scenario takes the scenario's run
// folders with it.
//
// The run's folder is private (0700): the next open carries out a journal
// only in a folder the user owns that no one else can write into.
//
// Where the file system cannot lock (some network and FUSE mounts), the run
// goes on unheld (as a scenario opened there goes on unprotected), and its
// mark names the process that made it (the computer's boot, the process
// namespace and number): an open on the same computer takes such a folder
// for a leftover only when that process is gone, and an open elsewhere,
// which cannot tell, leaves it and names it.

#include "shared/fileio.h"
#include "shared/stepjournal.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace nivor {

// A folder, besides the scenario itself, that the run reads or writes.
struct RunTarget {
    // The user's folder (a full path inside the project folder, for
    // instance the calibration folder or the project's analysis folder).
    std::string folder;
    // Where the run's copy of it is, inside the run's folder ("pest").
    std::string inRun;
    // Windows patterns (without regard to case) of files the run need not
    // be given: the last run's big outputs. Never what is removed.
    std::vector<std::string> notCopied{};
    // Whether its files are copied in at all (the analysis folder's are not:
    // the run only writes there).
    bool copyIn = true;
    // Whether the last complete run's files that this run did not write go
    // (outputs), or stay (the analysis folder, where a run that wrote no
    // analysis file leaves the last one).
    bool replacesLastRun = true;
};

// The stem of a run's folder beside `scenarioDir`: ".~<scenario>.run.".
std::string RunFolderStem(const std::string& scenarioDir);

// The run folders beside `scenarioDir` that are a run's own (marked for
// this scenario), for instance for a run that must not start over one.
std::vector<std::string> RunFoldersLeftBeside(const std::string& scenarioDir);

// Whether `dir` is a folder a run of the scenario named `scenarioName` works
// in: a real folder of a run's name for it, the user's own, that carries
// that run's mark. What is put inside such a folder goes with it (its
// Discard, its Publish, or the next open after a crash), as a run's agents'
// copies do.
bool IsRunFolderOf(const std::string& dir, const std::string& scenarioName);

// Removes a run's folder of the scenario named `scenarioName` (one
// IsRunFolderOf): its copies first, the mark last, so that a removal cut
// short leaves a folder the next open still knows. Delete Scenario's way.
[[nodiscard]] FileResult RemoveRunFolderOf(const std::string& dir, const std::string& scenarioName);

// The names of the run folders of every scenario in a project folder,
// listed once: Save Project As finishes every scenario's with one listing,
// so that its cost grows with the scenarios, not with their square.
struct RunFolderNames {
    std::string project;
    std::vector<std::string> names; // sorted
};
RunFolderNames ListRunFolderNames(const std::string& projectDir);

// What a publish did. A publish that was made is told made, whatever its
// clean-up after: a run's folder that could not be removed then is a
// warning, and the scenario's next open removes it.
struct PublishResult {
    bool ok = false;
    std::string error; // !ok: path and reason
    // The run's versions put beside files in the user's folders, each
    // "<put> (beside <file>: <why>)".
    std::vector<std::string> besides;
    // Files the run read that were changed or removed in the user's folders
    // while it went, each "<path> (<what>)".
    std::vector<std::string> inputsChanged;
    // The clean-up after a made publish that failed; "" none.
    std::string warning;
    // Whether the user's folders hold this run's whole set of results, made
    // from inputs as they still are: only then are its results current.
    bool AllPublished() const { return ok && besides.empty() && inputsChanged.empty(); }
};

class RunFolder {
public:
    RunFolder() = default;
    // A run's folder that was neither published nor discarded is removed.
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Makes and marks the run's folder beside the scenario and copies in
    // the regular files of the scenario (but `notCopied`) and of each
    // target's folder. A target's folder that does not exist yet gets an
    // empty copy, and is made by the publish when the run writes into it.
    // A scenario or target folder that is a symbolic link is refused, and
    // said so: the run's folder is made beside the scenario's real place in
    // the project, and the publish never writes through a link.
    // On failure nothing stays: the error names the path and the reason.
    [[nodiscard]] FileResult Make(const std::string& scenarioDir, const std::vector<std::string>& notCopied = {},
                                  const std::vector<RunTarget>& more = {});

    // The run's copy of the scenario; "" when none is made.
    const std::string& Path() const { return m_path; }
    // The run's copy of `folder` (the scenario or a target's folder); ""
    // for a folder the run was not made for.
    std::string PathOf(const std::string& folder) const;

    // Writes the run's own version of an input into its copy of `folder`
    // (a run-file list that names the run's folder in place of the
    // scenario's): counted as copied in, so that it reaches the user's
    // folder only when the run's programs change it.
    [[nodiscard]] FileResult WriteInput(const std::string& folder, const std::string& name, const std::string& bytes);

    // Whether the run wrote `name` in its copy of `folder` (new, or changed
    // since the copy in): a file that merely came in with the copy (a
    // stale output, in any spelling) is not the run's.
    bool Wrote(const std::string& folder, const std::string& name) const;

    // Publishes what the run wrote (above) and removes the run's folder.
    // Refused, with nothing changed and the run's folder kept, while a
    // program holds the run lock of the run's folder (it may still write).
    // Refused, with nothing changed, when the scenario folder is no longer
    // the one the run was made for, or a folder that was there when the run
    // began is gone (renamed or deleted outside the workbench): it is not
    // made again as half a scenario.
    // On a failure after the journal was written, the run's folder is kept
    // with the journal, and the next open finishes the publish.
    [[nodiscard]] PublishResult Publish();
    // For the user, after Publish: what was put beside the user's files and
    // why, which inputs changed while the run went (then the results are not
    // current), and a clean-up that failed; "" when there is nothing to say.
    const std::string& Told() const { return m_told; }

    // The user's `name` in `folder` is no input of the run though it came in
    // with the copy (the scenario's stamp, which the workbench rewrites while
    // the run goes): a change to it is no changed input.
    void NotAnInput(const std::string& folder, const std::string& name);

    // The run's version of `name` in its copy of `folder` is its scratch
    // (an input the run rewrites for itself, as a suite rewrites the model
    // inputs for each trial, or a run-file list that names the run's
    // folder): it is never published, whatever it holds. Neither does the publish take away, nor record as its own, a file of
    // the run's copy of `folder` (new or changed or not): it is as if the
    // run had not written it.
    void KeepFromPublish(const std::string& folder, const std::string& name);

    // The last complete run's files in `folder` stay, whatever this run
    // leaves in its copy, and the publish writes no record of its own there:
    // a run that writes into the scenario without replacing a scenario
    // run's outputs (a calibration's model runs) takes none of them away.
    void KeepLastRunsFiles(const std::string& folder);

    // Removes the run's folder: nothing in the user's folders changes.
    [[nodiscard]] FileResult Discard();

private:
    struct Stamp {
        FileIdentity id;
        long long size = 0, mtimeNs = 0, ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Target {
        RunTarget spec;
        std::vector<std::string> into; // components from the project folder
        std::vector<std::string> from; // components inside the run's folder
        bool existed = false;
        std::map<std::string, Stamp> before; // the folder's files at the start
        std::map<std::string, Stamp> copied; // the copies as they came in
        std::set<std::string> scratch;       // never published (KeepFromPublish)
        std::map<std::string, Stamp> linked;  // a link's file as it was read, by name
        std::set<std::string> notInputs;      // NotAnInput
    };
    void release();
    FileResult ownScenario();

    std::string m_path;
    // The lock on the run's bookkeeping folder while the run's folder is
    // its run's (-1 none): see FinishLeftRunFolders.
    int m_hold = -1;
    std::string m_scenarioDir;
    // The scenario folder the run was made for: its identity then, and the
    // random identity its record held ("" when it had none: the publish
    // writes `m_ownerId`, or takes one another run wrote meanwhile).
    FileIdentity m_scenarioIdentity;
    std::string m_ownerId;
    bool m_ownerIdKept = false;
    bool m_held = false;
    std::vector<Target> m_targets;
    std::string m_told;
};

// What a workbench that stopped during a run left beside `scenarioDir`,
// dealt with at the scenario's open: a publish cut after its journal is
// finished; every run folder that carries its mark for this scenario is
// removed and named in `notes`. A folder whose run still goes (its
// RunFolder, in this workbench or another, holds the lock on its ".~run")
// is left to it and named. A folder of a run's name that carries no
// mark is named and left as it is (only an empty one goes); a link of such
// a name is never followed.
//
// What it trusts: only a folder the user owns that nobody else can write
// into (another is named and left), whose mark names this scenario folder's
// identity (a run of an earlier folder of the name is removed, unpublished).
// A journal found there is carried out only within the scenario: each of
// its folders must be one the scenario's runs write into, taken from the
// scenario (the scenario itself, a folder inside it, the calibration folder
// the only one made when missing, and the analysis folder line 8 of its
// run-file list names as a run reads it, when a run may write there
// (RunFileListAnalysisFolder), into which only that file is put); a file is removed
// only when the folder's own record of the last publish lists it with that
// identity, size and time. A journal that names anything else is named and
// kept, and nothing it names is changed. Where the lock of a run's folder
// cannot be taken, the folder is left, unless its mark shows the process
// that made it gone.
//
// The error names what could not be finished (its folder is kept, with its
// journal). `listed`, when given, is the project folder's listing of run
// folders, made once for many scenarios.
[[nodiscard]] FileResult FinishLeftRunFolders(const std::string& scenarioDir, std::vector<std::string>& notes,
                                              const RunFolderNames* listed = nullptr);

} // namespace nivor

#endif
