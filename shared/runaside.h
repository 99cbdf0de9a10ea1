#ifndef SHARED_RUNASIDE_H
#define SHARED_RUNASIDE_H

// What a run sets aside before it changes a folder, and puts back when it
// does not complete: a scenario run its outputs, a calibration, runs of
// parameter sets, an uncertainty or Jacobian step the scenario's inputs and
// outputs and the calibration folder's files. It all waits on disk in a
// folder of its own inside the folder, named "inputs-aside." and six
// random characters, so that the open after a kill puts it back as the
// run's own put-back would. One made while another waits in the same folder
// is named "inputs-aside.<depth>." and six characters; the open puts the
// deepest back first, and a put-back never goes while a deeper one waits.
//
//   RunAside inputs, calibration;
//   if (!calibration.SetAside(pest, {{"*"}, AsideHow::Copy, scenarioDir, "", SuiteWrittenNames()}).ok)
//       ... nothing is run
//   (void)inputs.SetAside(scenarioDir, {...}, &calibration);   // one run, two folders
//   ... runs ...
//   complete ? RunAside::DiscardTogether({&inputs, &calibration}) : inputs.PutBack() ...
//
// The put-back removes, of the files that appeared during the run, only
// those its programs write, known by their exact names (AsideSpec::made);
// any other new file (a note, a copied measurement file, a parameter file
// of the user's) is moved into a folder beside the scenario
// (".~<scenario>.added.XXXXXX") and named. Of the files set aside, those the
// run may have written go back; one the run does not write that changed
// meanwhile is kept as changed and named. When what was set aside cannot be
// put back, nothing is removed.
//
// The folder holds, besides what was set aside:
//   ".run"                 the run it belongs to: the folders of one run
//                          share it;
//   ".names-present"       the patterns and the names they matched at the
//                          set-aside, and the names the run writes
//                          (stepjournal.h's NamesPresent);
//   ".move-journal-space"  the mark: the put-back is due (filesteps.h);
//   ".run-complete"        in its place once the run completed: the open
//                          removes every folder of that run, never puts one
//                          back;
//   ".analysis.ana"        the project's "Analysis/<scenario>.ana", moved
//                          here by one rename, or ".analysis-none" when the
//                          scenario had none.
// It is made whole and marked under a hidden name (".making.") and takes
// its own name by one rename, and it leaves that name by one rename
// (".removing.") before anything in it is removed: a folder of the
// set-aside's name is either waiting or a user's (which is left alone), and
// a removal cut short never passes for a put-back still due.

#include "shared/fileio.h"
#include "shared/runwrites.h"
#include "shared/stepjournal.h"

#include <string>
#include <vector>

namespace nivor {

enum class AsideHow {
    Copy, // the runs read the files as well as rewrite them: copies wait
    Move  // the run replaces them: the files themselves wait, by renames
};

struct AsideSpec {
    static std::vector<std::string> anyRunWrites()
    {
        std::vector<std::string> names = EngineWrittenNames();
        for (std::string& name : SuiteWrittenNames())
            names.push_back(std::move(name));
        return names;
    }
    // The files of the folder set aside (Windows patterns, without regard
    // to case); "*" takes them all.
    std::vector<std::string> patterns{"*.dat", "*.cul"};
    AsideHow how = AsideHow::Copy;
    // The scenario the folder belongs to, when the folder is its
    // calibration folder; "" when it is the scenario folder itself.
    std::string scenarioDir;
    // The project's analysis file of the scenario (AnalysisFileOf: the
    // engine writes it into the project), which waits with the rest, moved
    // by a rename; "" for none. Only for the scenario folder itself.
    std::string analysisFile;
    // The files the run's programs write in the folder (exact names, a
    // numbered series "Nutri-*.plt", a case's "main.*"; runwrites.h), without
    // regard to case: the put-back removes those that were not there and
    // puts back those that were.
    // Without one, what any run writes in either folder.
    std::vector<std::string> made = anyRunWrites();
    // Patterns of the files present before the run that it may rewrite (the
    // model inputs): they go back whatever they hold. A file the run
    // neither writes nor rewrites that changed is kept as changed.
    std::vector<std::string> rewrites{"*"};
    // Of the files moved aside, those the run may read before it writes
    // them (a saved state it restarts from): a copy stays in their place.
    std::vector<std::string> copyStays{};
};

// "<project>/Analysis/<scenario>.ana", the scenario's daily analysis file
// that the engine writes (the folder's name found whatever its case).
std::string AnalysisFileOf(const std::string& projectDir, const std::string& scenarioName);

// The first folder set aside that a run which did not finish left in
// `folder` (full path; "" when there is none): the scenario's open puts it
// back, and no run may start over it.
std::string RunAsideLeftIn(const std::string& folder);

// Whether a run of the scenario that did not finish left files set aside
// in its folder or its calibration folder: until its open puts them back,
// its outputs and the project's analysis file of it may be a trial run's,
// and its stamp is not to be believed.
bool RunLeftAsideIn(const std::string& scenarioDir);

// The Told() texts of several put-backs as one message ("" when all are empty).
std::string JoinToldTexts(const std::vector<std::string>& texts);

class RunAside {
public:
    // Sets the files aside. One that cannot be (a full disk) leaves the
    // folder as it was, and the error names the file and the reason.
    // `sameRun`: the set-aside of another folder of the same run, which
    // completes with this one (DiscardTogether).
    [[nodiscard]] FileResult SetAside(const std::string& folder, const AsideSpec& spec,
                                      const RunAside* sameRun = nullptr);
    [[nodiscard]] FileResult SetAside(const std::string& folder) { return SetAside(folder, AsideSpec{}); }

    // Puts back by renames (the analysis file, then the files, all or
    // none), then removes the run's own new files and moves any other new
    // file beside the scenario (Told() names both, and the changed files
    // kept), and the folder goes. When something cannot be put back nothing
    // is removed, the folder is kept with what it holds, and the error names
    // it. Refused, with nothing put back, while a program of the run holds
    // the run lock of the folder or its scenario, or while a later
    // set-aside of the folder waits: the folder waits for the open.
    [[nodiscard]] FileResult PutBack();

    // Keeps what the run made: removes the folder with what it set aside;
    // the analysis file goes back only when the run made none.
    [[nodiscard]] FileResult Discard();
    // The same for every folder a run set aside, in one step: all are
    // marked complete before any is removed, and the open removes what a
    // cut left of a complete run, never putting it back.
    [[nodiscard]] static FileResult DiscardTogether(const std::vector<RunAside*>& asides);

    // The folder that holds what was set aside; "" when none is.
    const std::string& Folder() const { return m_folder; }
    // What the last PutBack removed from the folder or moved out of it, for
    // the user (a count and the first dozen names); "" when nothing.
    const std::string& Told() const { return m_told; }

    // What a workbench that stopped during a run left in `folder` (the
    // scenario folder `scenarioDir` or its calibration folder), dealt with
    // when the scenario opens: a put-back that was due (or cut) is made,
    // then what the run added is dealt with as PutBack does, and the folder
    // goes. Only plain folders named as above are looked at; a link of such
    // a name is named and left alone, and only regular files are put back.
    // A record that would count the scenario's own files (Scenario.qvp, the
    // store images) as added by a run is no record of a run: its folder is
    // kept and named, and nothing is put back or removed. `notes` receives
    // what was done, naming the files; the error names a folder whose files
    // could not be put back (it is kept, and nothing was removed).
    [[nodiscard]] static FileResult PutBackLeftAside(const std::string& folder, const std::string& scenarioDir,
                                                     std::vector<std::string>& notes);

private:
    std::string m_folder;
    std::string m_of;          // the folder whose files wait
    std::string m_scenarioDir; // the scenario it belongs to
    std::string m_analysis;    // the analysis file set aside; "" for none
    AsideHow m_how = AsideHow::Copy;
    std::vector<std::string> m_names; // what waits in m_folder
    // The patterns, every name of them at SetAside (temporaries included),
    // and what the run writes and rewrites.
    NamesPresent m_record;
    std::string m_run; // shared by the folders of one run
    std::string m_told;
};

} // namespace nivor

#endif
